#include "devices/string_printer_sink.h"

namespace tally {

bool StringPrinterSink::open() {
  if (failOpens_) {
    return false;
  }
  ++openCount_;
  open_ = true;
  jobs_.emplace_back();
  return true;
}

bool StringPrinterSink::write(std::string_view bytes) {
  if (!open_ || failWrites_) {
    return false;
  }
  output_ += bytes;
  jobs_.back() += bytes;
  return true;
}

bool StringPrinterSink::close() {
  if (!open_) {
    return false;
  }
  ++closeCount_;
  open_ = false;
  return true;
}

}  // namespace tally
