// A printer that counts every operation of the stream (open, write, close), makes a chosen
// one fail, or every one from there on, and keeps the pieces that did arrive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.h"

namespace tally::test {

class FaultyPrinterSink final : public PrinterSink {
 public:
  // Operation number `n` (counted from 1) fails; 0 fails none.
  void failOperation(int n) {
    failAt_ = n;
    failAfter_ = false;
  }
  // Operation number `n` and every one after it fail, as a printer unplugged for good.
  void failFromOperation(int n) {
    failAt_ = n;
    failAfter_ = true;
  }

  // A failed open leaves the printer closed; a failed write loses its piece; a failed close
  // still ends the job, as closing a device does whatever it reports.
  bool open() override;
  bool write(std::string_view bytes) override;
  bool close() override;

  int operationCount() const { return count_; }
  int failedOpens() const { return failedOpens_; }
  int failedWrites() const { return failedWrites_; }
  // The pieces written, in order, as they arrived.
  const std::vector<std::string>& pieces() const { return pieces_; }
  std::string output() const;

 private:
  bool proceed();

  int count_ = 0;
  int failAt_ = 0;
  bool failAfter_ = false;
  bool open_ = false;
  int failedOpens_ = 0;
  int failedWrites_ = 0;
  std::vector<std::string> pieces_;
};

}  // namespace tally::test
