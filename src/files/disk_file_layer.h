// The file layer of a real folder, through the POSIX calls.
#pragma once

#include <filesystem>

#include "files/file_layer.h"

namespace tally {

class DiskFileLayer final : public FileLayer {
 public:
  explicit DiskFileLayer(std::filesystem::path folder = ".");

  // A FIFO of that name is refused without blocking.
  FileRead read(const std::string& name) override;
  FileStatus rename(const std::string& from, const std::string& to) override;
  bool remove(const std::string& name) override;
  FileInfo inspect(const std::string& name) override;
  // Names are taken from the folder; a link to a relative path gives a name relative to the
  // folder too, one to an absolute path an absolute name.
  std::string resolve(const std::string& name) override;
  std::optional<TemporaryFile> createTemporary(const std::string& name) override;
  std::unique_ptr<OutputFile> rewrite(const std::string& name) override;
  std::vector<std::string> regularFilesBeside(const std::string& name) override;
  void syncFolderOf(const std::string& name) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }

  std::filesystem::path folder_;
};

}  // namespace tally
