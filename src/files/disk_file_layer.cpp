#include "files/disk_file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "base/unique_fd.h"
#include "base/write_all.h"

namespace tally {

namespace {

// Links followed before a name is taken as it stands, as the kernel does.
constexpr int MaxLinkHops = 40;

class DiskOutputFile final : public OutputFile {
 public:
  explicit DiskOutputFile(int fd) : fd_(fd) {}

  bool write(std::string_view bytes) override { return fd_.valid() && writeAll(fd_.get(), bytes); }

  bool flush() override { return fd_.valid() && ::fsync(fd_.get()) == 0; }

  bool close() override { return fd_.reset(); }

 private:
  UniqueFd fd_;
};

// The rest of the file from `fd`; nothing with `error` set when a read fails, or with
// `tooLarge` set when the file has grown past MaxReadableFileSize since it was measured.
bool readAll(int fd, std::string& contents, int& error, bool& tooLarge) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    if (count == 0) {
      return true;
    }
    if (contents.size() + static_cast<std::size_t>(count) > MaxReadableFileSize) {
      tooLarge = true;
      return false;
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

// Gives a new file the owner, group and mode of the file it is to replace, so that a save
// keeps what the user set up. The owner first: a change of owner clears set-id bits. Where the
// owner cannot be kept (another user's file), the group may still be; the file stays private
// when the old one cannot be read.
void copyOwnerAndMode(int fd, const std::filesystem::path& old) {
  struct stat status {};
  if (::lstat(old.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return;
  }
  if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
    // Where this fails too, the new file keeps the group it was created with. (A cast to void
    // does not quiet glibc's warn_unused_result under _FORTIFY_SOURCE.)
    [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
  }
  static_cast<void>(::fchmod(fd, status.st_mode & 07777));
}

}  // namespace

DiskFileLayer::DiskFileLayer(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileRead DiskFileLayer::read(const std::string& name) {
  // O_NONBLOCK keeps a FIFO of that name from blocking the open, O_NOCTTY a terminal from
  // becoming the program's; both are refused below.
  UniqueFd fd(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    return FileRead::failedWith(errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    return FileRead::refused(FileTrouble::ReadError, errno);
  }
  if (S_ISDIR(status.st_mode)) {
    return FileRead::refused(FileTrouble::IsAFolder);
  }
  if (!S_ISREG(status.st_mode)) {
    return FileRead::refused(FileTrouble::NotARegularFile);
  }
  if (static_cast<std::size_t>(status.st_size) > MaxReadableFileSize) {
    return FileRead::refused(FileTrouble::TooLarge);
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  int error = 0;
  bool tooLarge = false;
  if (!readAll(fd.get(), contents, error, tooLarge)) {
    return tooLarge ? FileRead::refused(FileTrouble::TooLarge)
                    : FileRead::refused(FileTrouble::ReadError, error);
  }
  return FileRead::of(std::move(contents));
}

FileStatus DiskFileLayer::rename(const std::string& from, const std::string& to) {
  return ::rename(pathOf(from).c_str(), pathOf(to).c_str()) == 0 ? FileStatus::done()
                                                                 : FileStatus::failed(errno);
}

bool DiskFileLayer::remove(const std::string& name) {
  return ::unlink(pathOf(name).c_str()) == 0;
}

FileInfo DiskFileLayer::inspect(const std::string& name) {
  struct stat status {};
  FileInfo info;
  if (::lstat(pathOf(name).c_str(), &status) != 0) {
    if (errno != ENOENT) {
      info.kind = FileInfo::Kind::Unknown;
      info.error = errno;
    }
    return info;
  }
  info.kind = S_ISREG(status.st_mode) ? FileInfo::Kind::Regular : FileInfo::Kind::Other;
  info.links = static_cast<int>(status.st_nlink);
  info.owner = static_cast<std::uint32_t>(status.st_uid);
  info.ownedByUser = status.st_uid == ::geteuid();
  info.size = static_cast<std::int64_t>(status.st_size);
  info.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                  static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  info.inode = static_cast<std::uint64_t>(status.st_ino);
  return info;
}

std::string DiskFileLayer::resolve(const std::string& name) {
  std::filesystem::path current = name;
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    struct stat status {};
    if (::lstat(pathOf(current.string()).c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      break;
    }
    std::array<char, PATH_MAX> target{};
    const ssize_t length =
        ::readlink(pathOf(current.string()).c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      break;
    }
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
    // Not normalised: ".." after a linked folder is the kernel's to resolve.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current.string();
}

std::optional<TemporaryFile> DiskFileLayer::createTemporary(const std::string& name) {
  std::string path =
      pathOf(name).string() + std::string(TemporaryMark) + std::string(TemporaryTagLength, 'X');
  // O_CREAT | O_EXCL with mode 0600: a new file or none, never a link or anything planted.
  UniqueFd fd(::mkostemp(path.data(), O_CLOEXEC | O_NOFOLLOW));
  if (!fd.valid()) {
    return std::nullopt;
  }
  copyOwnerAndMode(fd.get(), pathOf(name));
  const std::string tag = path.substr(path.size() - TemporaryTagLength);
  return TemporaryFile{temporaryName(name, tag), std::make_unique<DiskOutputFile>(fd.release())};
}

std::unique_ptr<OutputFile> DiskFileLayer::rewrite(const std::string& name) {
  UniqueFd fd(::open(pathOf(name).c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat status {};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      ::ftruncate(fd.get(), 0) != 0) {
    return nullptr;
  }
  return std::make_unique<DiskOutputFile>(fd.release());
}

std::vector<std::string> DiskFileLayer::regularFilesBeside(const std::string& name) {
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder_ / parent, error), end;
       !error && entry != end; entry.increment(error)) {
    if (entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
      names.push_back((parent / entry->path().filename()).string());
    }
  }
  return names;
}

void DiskFileLayer::syncFolderOf(const std::string& name) {
  const std::filesystem::path folder = pathOf(name).parent_path();
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

}  // namespace tally
