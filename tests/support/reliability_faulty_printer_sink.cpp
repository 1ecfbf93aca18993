#include "support/reliability_faulty_printer_sink.h"

namespace tally::test {

bool FaultyPrinterSink::proceed() {
  ++count_;
  return !(failAt_ > 0 && (count_ == failAt_ || (failAfter_ && count_ > failAt_)));
}

bool FaultyPrinterSink::open() {
  if (!proceed()) {
    ++failedOpens_;
    return false;
  }
  open_ = true;
  return true;
}

bool FaultyPrinterSink::write(std::string_view bytes) {
  if (!proceed() || !open_) {
    ++failedWrites_;
    return false;
  }
  pieces_.emplace_back(bytes);
  return true;
}

bool FaultyPrinterSink::close() {
  const bool wasOpen = open_;
  open_ = false;
  return proceed() && wasOpen;
}

std::string FaultyPrinterSink::output() const {
  std::string all;
  for (const std::string& piece : pieces_) {
    all += piece;
  }
  return all;
}

}  // namespace tally::test
