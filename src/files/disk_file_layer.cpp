#include "files/disk_file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/write_all.h"

namespace tally {

namespace {

// Owns one open file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes the descriptor; reports whether the close succeeded.
  bool reset() {
    if (fd_ < 0) {
      return true;
    }
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0;
  }

 private:
  int fd_;
};

class DiskOutputFile final : public OutputFile {
 public:
  explicit DiskOutputFile(int fd) : fd_(fd) {}

  bool write(std::string_view bytes) override {
    return fd_.valid() && writeAll(fd_.get(), bytes);
  }

  bool flush() override { return fd_.valid() && ::fsync(fd_.get()) == 0; }

  bool close() override { return fd_.reset(); }

 private:
  Descriptor fd_;
};

bool readAll(int fd, std::string& contents) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (count == 0) {
      return true;
    }
    // The file may have grown since it was measured.
    if (contents.size() + static_cast<std::size_t>(count) > MaxReadableFileSize) {
      return false;
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

DiskFileLayer::DiskFileLayer(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> DiskFileLayer::read(const std::string& name) {
  // O_NONBLOCK keeps a FIFO of that name from blocking the open; it is refused below.
  Descriptor fd(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > MaxReadableFileSize) {
    return std::nullopt;
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  if (!readAll(fd.get(), contents)) {
    return std::nullopt;
  }
  return contents;
}

std::unique_ptr<OutputFile> DiskFileLayer::openForWriting(const std::string& name, int extraFlags) {
  const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags, 0666);
  if (fd < 0) {
    return nullptr;
  }
  return std::make_unique<DiskOutputFile>(fd);
}

std::unique_ptr<OutputFile> DiskFileLayer::create(const std::string& name) {
  return openForWriting(name, O_TRUNC);
}

std::unique_ptr<OutputFile> DiskFileLayer::append(const std::string& name) {
  return openForWriting(name, O_APPEND);
}

bool DiskFileLayer::rename(const std::string& from, const std::string& to) {
  if (::rename(pathOf(from).c_str(), pathOf(to).c_str()) != 0) {
    return false;
  }
  // The rename is done; a folder that cannot be flushed does not undo it.
  Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) {
    ::fsync(folder.get());
  }
  return true;
}

bool DiskFileLayer::remove(const std::string& name) {
  return ::unlink(pathOf(name).c_str()) == 0;
}

bool DiskFileLayer::exists(const std::string& name) {
  struct stat status {};
  return ::stat(pathOf(name).c_str(), &status) == 0;
}

}  // namespace tally
