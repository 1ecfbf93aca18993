#include "files/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/unique_fd.h"
#include "files/disk_file_layer.h"

namespace tally {

namespace {

// The same open as the disk layer's read, so that the answer is the reason it failed.
FileTrouble findTroubleOnDisk(const std::filesystem::path& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    return errno == EACCES || errno == EPERM ? FileTrouble::PermissionDenied
                                             : FileTrouble::CannotBeRead;
  }
  struct stat status {};
  const bool known = ::fstat(fd.get(), &status) == 0;
  if (!known) {
    return FileTrouble::CannotBeRead;
  }
  if (S_ISDIR(status.st_mode)) {
    return FileTrouble::IsAFolder;
  }
  if (!S_ISREG(status.st_mode)) {
    return FileTrouble::NotARegularFile;
  }
  if (static_cast<std::size_t>(status.st_size) > MaxReadableFileSize) {
    return FileTrouble::TooLarge;
  }
  return FileTrouble::CannotBeRead;
}

// Why `name`, which exists, could not be read.
FileTrouble findTrouble(FileLayer& files, const std::string& name) {
  if (const auto* disk = dynamic_cast<const DiskFileLayer*>(&files)) {
    return findTroubleOnDisk(disk->folder() / name);
  }
  return FileTrouble::CannotBeRead;
}

}  // namespace

DataFile readDataFile(FileLayer& files, const std::string& name) {
  DataFile file;
  file.contents = files.read(name);
  // A file that is there but cannot be read is not taken as missing: what it holds is only
  // out of reach, not gone.
  if (!file.contents && files.exists(name)) {
    file.unreadable = UnreadableFile{name, findTrouble(files, name)};
  }
  return file;
}

}  // namespace tally
