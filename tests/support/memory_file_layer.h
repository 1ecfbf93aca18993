// A working folder in memory: file name to contents.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/file_layer.h"

namespace tally::test {

// Writes go straight into the stored contents; create() empties a file at once, as a real
// one is. Files opened for writing must not outlive the layer.
class MemoryFileLayer final : public FileLayer {
 public:
  std::optional<std::string> read(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::unique_ptr<OutputFile> append(const std::string& name) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  bool exists(const std::string& name) override;

  // Sets the contents of a file, creating it.
  void put(const std::string& name, std::string contents);
  // The contents of a file, or "<missing>" when there is none (for readable assertions).
  std::string contents(const std::string& name) const;
  // All file names, in order.
  std::vector<std::string> names() const;

 private:
  friend class MemoryOutputFile;
  std::map<std::string, std::string> files_;
};

}  // namespace tally::test
