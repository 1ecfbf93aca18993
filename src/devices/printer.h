// The line printer: a character stream of 80 positions a line, with position counting.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tally {

// Where the printer stream goes. A job is opened on its first byte and closed at its end.
// Failures are reported but never stop the printing: the piece that failed is lost. No call
// waits on the printer without a bound.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  [[nodiscard]] virtual bool open() = 0;
  [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
  [[nodiscard]] virtual bool close() = 0;
  // The program ends at once, in the middle of a job: what was sent stays with the printer
  // as it is, with nothing waited for and nothing stopped.
  virtual void abandon() {}
};

class Printer {
 public:
  explicit Printer(PrinterSink& sink) : sink_(sink) {}

  // Sends the characters as they are. Control characters take no position; after a
  // printable character takes position 80 a line end is sent at once.
  void text(std::string_view text);
  void lineEnd();
  // Blanks up to `column`, or a line end first when the line already stands past it.
  // Columns are counted from 1; one outside 1 to 80 is taken as the nearer of the two.
  void tab(int column);
  // The form-feed character followed by a line end.
  void formFeed();
  void doubleStrikeOn();
  void doubleStrikeOff();
  // Ends the current print job (closes the file or the command); harmless without one. The
  // next job starts at position 0. False when some of the job's output was lost: the printer
  // could not be opened, a write failed, or closing failed (a command that exited with a
  // failure or had to be killed).
  [[nodiscard]] bool endJob();

  // The positions taken on the current line.
  int position() const { return position_; }

 private:
  void send(std::string_view bytes);

  PrinterSink& sink_;
  bool jobOpen_ = false;
  bool jobLost_ = false;
  int position_ = 0;
};

}  // namespace tally
