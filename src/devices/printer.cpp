#include "devices/printer.h"

#include <algorithm>
#include <string>

namespace tally {

namespace {

constexpr int LineWidth = 80;
constexpr char CarriageReturn = '\r';
constexpr std::string_view LineEndBytes = "\r\n";
constexpr std::string_view FormFeedByte = "\x0c";
constexpr std::string_view DoubleStrikeOnBytes = "\x1bG";
constexpr std::string_view DoubleStrikeOffBytes = "\x1bH";

bool takesPosition(char ch) {
  return static_cast<unsigned char>(ch) >= 32;
}

}  // namespace

void Printer::text(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + LineEndBytes.size());
  for (const char ch : text) {
    bytes += ch;
    if (ch == CarriageReturn) {
      position_ = 0;
    } else if (takesPosition(ch) && ++position_ >= LineWidth) {
      bytes += LineEndBytes;
      position_ = 0;
    }
  }
  send(bytes);
}

void Printer::lineEnd() {
  text(LineEndBytes);
}

void Printer::tab(int column) {
  column = std::clamp(column, 1, LineWidth);
  if (position_ >= column) {
    lineEnd();
  }
  text(std::string(static_cast<std::size_t>(column - 1 - position_), ' '));
}

void Printer::formFeed() {
  text(FormFeedByte);
  lineEnd();
}

void Printer::doubleStrikeOn() {
  text(DoubleStrikeOnBytes);
}

void Printer::doubleStrikeOff() {
  text(DoubleStrikeOffBytes);
}

bool Printer::endJob() {
  bool whole = !jobLost_;
  if (jobOpen_) {
    whole = sink_.close() && whole;
    jobOpen_ = false;
  }
  jobLost_ = false;
  position_ = 0;
  return whole;
}

void Printer::send(std::string_view bytes) {
  if (bytes.empty()) {
    return;
  }
  // A sink that cannot be opened loses this piece; the next piece tries again.
  if (!jobOpen_) {
    jobOpen_ = sink_.open();
  }
  if (!jobOpen_ || !sink_.write(bytes)) {
    jobLost_ = true;
  }
}

}  // namespace tally
