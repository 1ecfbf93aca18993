// The file layer of a real folder, through the POSIX calls.
#pragma once

#include <cstddef>
#include <filesystem>

#include "files/file_layer.h"

namespace tally {

// Larger files are refused by read(): no data file of the program comes near this size.
inline constexpr std::size_t MaxReadableFileSize = 16 * 1024 * 1024;

class DiskFileLayer final : public FileLayer {
 public:
  explicit DiskFileLayer(std::filesystem::path folder = ".");

  // Nothing for a missing file, a file that is not a regular file, a read error or a file
  // over MaxReadableFileSize.
  std::optional<std::string> read(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::unique_ptr<OutputFile> append(const std::string& name) override;
  // Renames and then flushes the folder, so that the new name survives a crash.
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  bool exists(const std::string& name) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }
  std::unique_ptr<OutputFile> openForWriting(const std::string& name, int extraFlags);

  std::filesystem::path folder_;
};

}  // namespace tally
