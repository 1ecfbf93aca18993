#include "support/pty_pair.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace tally::test {

PtyPair::PtyPair(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
}

PtyPair::~PtyPair() {
  ::close(slave_);
  hangUp();
}

void PtyPair::hangUp() {
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
}

void PtyPair::setSize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyPair::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written <= 0) {
      throw std::runtime_error("cannot type into the pseudo-terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string PtyPair::readUntil(const std::function<bool(const std::string&)>& done,
                               int timeoutMilliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  std::string output;
  while (!done(output)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      break;
    }
    pollfd wanted{master_, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(left)) <= 0) {
      continue;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(master_, buffer.data(), buffer.size());
    if (count <= 0) {
      break;
    }
    output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return output;
}

std::string PtyPair::readAvailable() {
  std::string output;
  for (;;) {
    pollfd wanted{master_, POLLIN, 0};
    if (::poll(&wanted, 1, 0) <= 0 || (wanted.revents & POLLIN) == 0) {
      return output;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = ::read(master_, buffer.data(), buffer.size());
    if (count <= 0) {
      return output;
    }
    output.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

}  // namespace tally::test
