// The real disk for tests: a folder of the test's own below the system's temporary folder,
// and reading a file whole.
#pragma once

#include <filesystem>
#include <string>

namespace tally::test {

class TemporaryFolder {
 public:
  // Makes a new, empty folder named `prefix`, a hyphen and six random characters.
  explicit TemporaryFolder(const std::string& prefix);
  // Removes the folder and everything in it.
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes `folder` (and its parents) and copies the example working folder into it.
void copyExamplesTo(const std::filesystem::path& folder);

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace tally::test
