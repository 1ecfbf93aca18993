// The file layer of a real folder, through the POSIX calls.
#pragma once

#include <cstddef>
#include <filesystem>

#include "files/file_layer.h"

namespace tally {

// Larger files are refused by read(): no data file of the program comes near this size.
inline constexpr std::size_t MaxReadableMegabytes = 16;
inline constexpr std::size_t MaxReadableFileSize = MaxReadableMegabytes * 1024 * 1024;

class DiskFileLayer final : public FileLayer {
 public:
  explicit DiskFileLayer(std::filesystem::path folder = ".");

  // Nothing for a missing file, a file that is not a regular file, a read error or a file
  // over MaxReadableFileSize.
  std::optional<std::string> read(const std::string& name) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  bool exists(const std::string& name) override;
  // Names are taken from the folder; a link to a relative path gives a name relative to the
  // folder too, one to an absolute path an absolute name.
  std::string resolve(const std::string& name) override;
  std::optional<TemporaryFile> createTemporary(const std::string& name) override;
  std::unique_ptr<OutputFile> rewrite(const std::string& name) override;
  int linkCount(const std::string& name) override;
  std::vector<std::string> regularFilesBeside(const std::string& name) override;
  void syncFolderOf(const std::string& name) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }

  std::filesystem::path folder_;
};

}  // namespace tally
