#include "console/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tally {

namespace {

// Breaks `text` into lines of at most `width` characters at blanks (a longer word is cut).
std::string wrapped(std::string_view text, int width) {
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  std::string out;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const std::size_t wordEnd = std::min(text.find(' '), text.size());
    std::string_view word = text.substr(0, std::min(wordEnd, limit));
    text.remove_prefix(word.size());
    if (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
    }
    if (lineLength > 0 && lineLength + 1 + word.size() > limit) {
      out += "\r\n";
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
  }
  return out;
}

}  // namespace

std::string sizeNotice(int columns, int rows) {
  return "tallymate needs a terminal of at least 80 columns and 25 rows; this one is " +
         std::to_string(columns) + "x" + std::to_string(rows) + ". Please enlarge it.";
}

TerminalConsole::TerminalConsole(int inputFd, int outputFd, const std::string& charset)
    : inputFd_(inputFd), outputFd_(outputFd), modes_(inputFd, outputFd) {
  if (!charset.empty()) {
    charset_ = TerminalCharset::open(charset);
  }
  measureTerminal();
}

TerminalConsole::~TerminalConsole() {
  shutdown();
}

void TerminalConsole::beep() {
  bellPending_ = true;
}

std::string TerminalConsole::readKey(bool showCursor) {
  for (;;) {
    handleSignals();
    if (present(showCursor) && !typeAhead_.empty()) {
      std::string key = std::move(typeAhead_.front());
      typeAhead_.pop_front();
      return key;
    }
    waitForInput(decoder_.waiting() ? decoder_.millisecondsUntilTimeout() : -1);
  }
}

void TerminalConsole::pause(double seconds) {
  // Long enough for any pause, short enough for the clock's arithmetic.
  const double bounded = std::clamp(seconds, 0.0, 1.0e6);
  const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                 std::chrono::duration<double>(bounded));
  for (;;) {
    handleSignals();
    present(false);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    if (decoder_.waiting()) {
      timeout = std::min(timeout, decoder_.millisecondsUntilTimeout());
    }
    // Even a pause of no time takes the keys already typed into the type-ahead. An Escape
    // still waiting for its timeout is settled by the next read.
    waitForInput(timeout);
    if (SteadyClock::now() >= deadline) {
      return;
    }
  }
}

void TerminalConsole::shutdown() {
  if (shutDown_) {
    return;
  }
  shutDown_ = true;
  // The program's last frame (a cleared screen) also stands on terminals without an
  // alternate screen, with the cursor where the shell's prompt should come. A program ended
  // by a signal leaves it out: the terminal may not be reading, and only what gives it back
  // is sent, as far as it takes it.
  if (largeEnough() && modes_.stopSignal() == 0) {
    std::string frame = bellPending_ ? "\a" : "";
    frame += presenter_.render(grid_, row(), column(), true);
    send(frame);
  }
  modes_.restore();
  // The session ends on a cleared screen in grey on black, also on the terminal's own screen
  // once the alternate screen is left; the shell's colours are given back for its prompt.
  send("\x1b[0;37;40m\x1b[2J\x1b[H\x1b[0m");
}

bool TerminalConsole::present(bool showCursor) {
  if (!largeEnough()) {
    showSizeNotice();
    return false;
  }
  if (noticeRows_ >= 0) {
    noticeRows_ = noticeColumns_ = -1;
    presenter_.invalidate();
  }
  std::string frame = bellPending_ ? "\a" : "";
  bellPending_ = false;
  frame += presenter_.render(grid_, row(), column(), showCursor);
  if (!frame.empty() && !send(frame)) {
    stopProgram(signalThatEnds());
  }
  return true;
}

void TerminalConsole::showSizeNotice() {
  if (noticeRows_ == terminalRows_ && noticeColumns_ == terminalColumns_) {
    return;
  }
  noticeRows_ = terminalRows_;
  noticeColumns_ = terminalColumns_;
  presenter_.invalidate();
  // Grey on black, cursor hidden, cleared, the words from the top left corner.
  std::string notice = "\x1b[0;37;40m\x1b[?25l\x1b[H\x1b[2J";
  notice += wrapped(sizeNotice(terminalColumns_, terminalRows_), terminalColumns_);
  if (!send(notice)) {
    stopProgram(signalThatEnds());
  }
}

void TerminalConsole::waitForInput(int timeoutMilliseconds) {
  std::array<pollfd, 2> waitFor{{{inputFd_, POLLIN, 0}, {modes_.wakeDescriptor(), POLLIN, 0}}};
  const int ready = ::poll(waitFor.data(), waitFor.size(), timeoutMilliseconds);
  tellDecoderTime();
  if (ready < 0 && errno != EINTR && errno != EAGAIN) {
    // The keyboard cannot be waited for: like a hangup, rather than trying again forever.
    stopProgram(SIGHUP);
  }
  if (ready <= 0) {
    return;  // the time is up, or a signal came (handled by the caller's loop)
  }
  if ((waitFor[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
    readInput();
  }
}

void TerminalConsole::readInput() {
  std::array<unsigned char, 256> bytes{};
  const ssize_t count = ::read(inputFd_, bytes.data(), bytes.size());
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
    return;
  }
  if (count <= 0) {
    // The terminal went away (the end of its input, EIO after a hangup) or cannot be read:
    // like a hangup, rather than waiting on it forever.
    stopProgram(SIGHUP);
  }
  // Keys typed while the notice hides the screen are not kept: the user could not see what
  // they would do. A key typed once the terminal is large again counts.
  bool keep = true;
  if (noticeRows_ >= 0) {
    measureTerminal();
    keep = largeEnough();
  }
  std::string_view typed(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<std::size_t>(count));
  std::string converted;
  if (charset_) {
    converted = charset_->fromTerminal(typed);
    typed = converted;
  }
  for (const char byte : typed) {
    for (std::string& key : decoder_.feed(static_cast<unsigned char>(byte))) {
      if (keep) {
        typeAhead_.push_back(std::move(key));
      }
    }
  }
  decoderTime_ = SteadyClock::now();
}

void TerminalConsole::tellDecoderTime() {
  // Whole milliseconds, and the clock moved on by what was told, so nothing is lost to
  // rounding from one wake-up to the next.
  const auto passed =
      std::chrono::floor<std::chrono::milliseconds>(SteadyClock::now() - decoderTime_);
  decoderTime_ += passed;
  const auto told =
      static_cast<int>(std::min<std::chrono::milliseconds::rep>(passed.count(), 1000));
  for (std::string& key : decoder_.elapsed(told)) {
    typeAhead_.push_back(std::move(key));
  }
}

void TerminalConsole::handleSignals() {
  modes_.clearWake();
  if (const int signal = modes_.stopSignal(); signal != 0) {
    stopProgram(signal);
  }
  // Taking the terminal may stop the program again (SIGTTOU while in the background); it is
  // taken again once more after each stop.
  bool continued = false;
  while (modes_.takeContinued()) {
    modes_.reenter();
    continued = true;
  }
  if (continued) {
    // The shell wrote over the screen while the program was stopped, and the size may have
    // changed; the notice, if it stood, is shown again.
    noticeRows_ = noticeColumns_ = -1;
    measureTerminal();
    presenter_.invalidate();
  }
  if (modes_.takeResized()) {
    measureTerminal();
    presenter_.invalidate();
  }
}

void TerminalConsole::measureTerminal() {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ::ioctl(inputFd_, TIOCGWINSZ, &size) != 0) {
    size = winsize{};
  }
  terminalRows_ = size.ws_row;
  terminalColumns_ = size.ws_col;
}

bool TerminalConsole::largeEnough() const {
  // A size of 0 is a terminal that does not know its size: trust it.
  const bool unknown = terminalRows_ == 0 || terminalColumns_ == 0;
  return unknown || (terminalRows_ >= ScreenRows && terminalColumns_ >= ScreenColumns);
}

int TerminalConsole::signalThatEnds() const {
  const int signal = modes_.stopSignal();
  return signal != 0 ? signal : SIGHUP;
}

void TerminalConsole::stopProgram(int signal) {
  shutdown();
  throw ProgramEnd(128 + signal);
}

bool TerminalConsole::send(std::string_view bytes) {
  std::string converted;
  if (charset_) {
    converted = charset_->toTerminal(bytes);
    bytes = converted;
  }
  return modes_.write(bytes);
}

}  // namespace tally
