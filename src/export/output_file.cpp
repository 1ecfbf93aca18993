#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/unique_fd.h"
#include "base/write_all.h"
#include "devices/printer_sinks.h"
#include "files/archive_name.h"
#include "files/data_file_names.h"
#include "files/file_commit.h"
#include "files/file_layer.h"
#include "files/folder_lock.h"

namespace tally {

namespace {

constexpr std::string_view NotRegular =
    "is not a regular file; it is not replaced (without -o the export goes to standard output)";
constexpr std::string_view FolderFile =
    "is a file of a register folder or of tallymate itself; it is not written over";

constexpr std::array<std::string_view, 9> FixedNames = {
    RegisterFileName,   BalanceFileName,     AccountNameFileName,
    AutoPayeeFileName,  AccountHelpFileName, AppliedRowsFileName,
    FolderLockFileName, CommitMarkerName,    DefaultPrinterFile};

// NAME.tmp-XXXXXX, whatever NAME is: the temporaries of a save.
bool isTemporaryName(std::string_view name) {
  const std::size_t suffix = TemporaryMark.size() + TemporaryTagLength;
  return name.size() > suffix && isTemporaryOf(name, name.substr(0, name.size() - suffix));
}

std::string failure(std::string_view what, int error) {
  return std::string(what) + " (" + std::strerror(error) + ")";
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name the open file has now, as the kernel tells it; empty when it cannot tell.
std::string openedName(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::array<char, 4096> target{};
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
    return {};
  }
  return std::string(target.data(), static_cast<std::size_t>(length));
}

// Whether the opened file is one of the files the exported folder holds under another name.
bool isAFileOf(const std::filesystem::path& folder, const struct stat& opened) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    struct stat status {};
    if (isRegisterFolderFileName(name) && ::stat(it->path().c_str(), &status) == 0 &&
        sameFile(status, opened)) {
      return true;
    }
  }
  return false;
}

struct OpenedOutput {
  UniqueFd fd;
  bool created = false;
  std::string problem;
};

// Opens an existing file as `>` does, without emptying it, or makes a new one where nothing
// stands. O_NONBLOCK keeps a FIFO nobody reads from holding the export up; O_NOCTTY keeps a
// terminal from becoming the controlling one.
OpenedOutput openOutput(const std::string& path) {
  constexpr int Flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  OpenedOutput opened;
  // Three tries, in case the name comes and goes between the two opens.
  for (int attempt = 0; attempt < 3; ++attempt) {
    opened.fd = UniqueFd(::open(path.c_str(), Flags));
    if (opened.fd.valid()) {
      return opened;
    }
    if (errno != ENOENT) {
      break;
    }
    // O_EXCL never follows a link, not even one that leads nowhere.
    opened.fd = UniqueFd(::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666));
    if (opened.fd.valid()) {
      opened.created = true;
      return opened;
    }
    if (errno != EEXIST) {
      break;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      opened.problem = "is a symbolic link to a file that does not exist; it is not followed";
      return opened;
    }
  }
  const int error = errno;
  opened.problem = error == EISDIR || error == ENXIO ? std::string(NotRegular)
                                                     : failure("cannot be written", error);
  return opened;
}

// Why the opened file must not be written; empty when it may.
std::string refusal(int fd, const std::string& path, const std::filesystem::path& folder) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    return failure("cannot be written", errno);
  }
  if (!S_ISREG(status.st_mode)) {
    return std::string(NotRegular);
  }
  if (status.st_nlink > 1) {
    return "has more than one name (hard links), and one of them may be a data file; it is not "
           "written over";
  }
  const std::string name = openedName(fd);
  if (name.empty()) {
    return "cannot be written (the system does not tell which file it is)";
  }
  if (isRegisterFolderFileName(std::filesystem::path(name).filename().string()) ||
      isAFileOf(folder, status)) {
    std::error_code error;
    const bool link = std::filesystem::is_symlink(path, error);
    return link ? "leads to " + name + ", which " + std::string(FolderFile)
                : std::string(FolderFile);
  }
  return {};
}

// Takes away a file the export made and could not fill, if it is still the one it made.
void removeCreated(const std::string& path, int fd) {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
    ::unlink(path.c_str());
  }
}

}  // namespace

bool isRegisterFolderFileName(std::string_view name) {
  for (const std::string_view fixed : FixedNames) {
    if (name == fixed) {
      return true;
    }
  }
  // The program's version of a file that the user changed before an interrupted save was
  // finished, kept beside it: checkreg.unfinished-save, checkreg.unfinished-save-2.
  const std::size_t kept = name.find(UnfinishedSaveMark);
  const bool keptVersion = kept != std::string_view::npos && kept > 0 &&
                           (kept + UnfinishedSaveMark.size() == name.size() ||
                            name[kept + UnfinishedSaveMark.size()] == '-');
  return isArchiveName(name) || isTemporaryName(name) || keptVersion;
}

OutputFileResult writeOutputFile(const std::string& path, std::string_view text,
                                 const std::filesystem::path& folder) {
  OutputFileResult result;
  if (isRegisterFolderFileName(std::filesystem::path(path).filename().string())) {
    result.problem = FolderFile;
    return result;
  }
  OpenedOutput opened = openOutput(path);
  if (!opened.fd.valid()) {
    result.problem = opened.problem;
    return result;
  }
  result.problem = refusal(opened.fd.get(), path, folder);
  if (!result.problem.empty()) {
    if (opened.created) {
      removeCreated(path, opened.fd.get());
    }
    return result;
  }
  const int fd = opened.fd.get();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    result.problem = failure("cannot be written", errno);
    return result;
  }
  // The room for the new contents first, so that a full disk leaves the file as it was; a file
  // system that cannot reserve room is written all the same.
  if (const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()));
      reserved == ENOSPC || reserved == EFBIG || reserved == EDQUOT) {
    if (opened.created) {
      removeCreated(path, fd);
    }
    result.problem = failure(
        opened.created ? "cannot be written" : "cannot be written; it is left as it was", reserved);
    return result;
  }
  // Written over from the start and then cut to its new length, never emptied first.
  const bool written = writeAll(fd, text, [](std::size_t) { return false; }) &&
                       ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (!written && opened.created) {
    removeCreated(path, fd);
  }
  if (!opened.fd.reset() && written) {
    result.problem = failure("cannot be written", errno);
    return result;
  }
  if (!written) {
    result.problem = opened.created ? failure("cannot be written", error)
                                    : failure("cannot be written; it may now be incomplete", error);
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace tally
