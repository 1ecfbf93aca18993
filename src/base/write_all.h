// The one loop that writes bytes to a file descriptor whole: the disk files, the terminal and
// the printer sinks all write through it. It uses only write() and errno, so a signal handler
// may call it too.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace tally {

// Writes every byte, going on after a partial or interrupted write. When a descriptor that
// does not block has no room, `waitForRoom(bytesLeft)` says whether to go on (having waited
// for room as it sees fit) or to stop there. False when the bytes were not all written: an
// error, a write of nothing, or a wait given up.
template <typename WaitForRoom>
[[nodiscard]] bool writeAll(int fd, std::string_view bytes, WaitForRoom&& waitForRoom) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    const bool noRoom = written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (!noRoom || !waitForRoom(bytes.size())) {
      return false;
    }
  }
  return true;
}

// The same for a descriptor that blocks, or where a full one is a failure.
[[nodiscard]] inline bool writeAll(int fd, std::string_view bytes) {
  return writeAll(fd, bytes, [](std::size_t) { return false; });
}

}  // namespace tally
