// A printer sink that keeps what it receives in memory, for tests of everything that prints.
#pragma once

#include <string>
#include <vector>

#include "devices/printer.h"

namespace tally {

class StringPrinterSink final : public PrinterSink {
 public:
  bool open() override;
  bool write(std::string_view bytes) override;
  bool close() override;

  // Everything written, all jobs together.
  const std::string& output() const { return output_; }
  // What each job received, in order; the last one may still be open.
  const std::vector<std::string>& jobs() const { return jobs_; }
  int openCount() const { return openCount_; }
  int closeCount() const { return closeCount_; }
  bool isOpen() const { return open_; }

  // Make the next opens or writes fail, as an unplugged printer does.
  void failOpens(bool fail) { failOpens_ = fail; }
  void failWrites(bool fail) { failWrites_ = fail; }

 private:
  std::string output_;
  std::vector<std::string> jobs_;
  int openCount_ = 0;
  int closeCount_ = 0;
  bool open_ = false;
  bool failOpens_ = false;
  bool failWrites_ = false;
};

}  // namespace tally
