// A whole program in memory: the virtual console (which keeps a snapshot of the screen at
// each pause), a working folder in memory, a printer that keeps what it receives, a fixed
// date, and the session over them. Every session test is built on these parts and runs the
// screens through the one loop below.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "console/virtual_console.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "files/file_layer.h"
#include "session/screen.h"
#include "session/session.h"
#include "support/memory_file_layer.h"

namespace tally::test {

// The dispatcher loop of the tests: runs the screens from `first` until the scripted keys run
// out (ScriptEnded) or the program ends, and returns the screen that was running then
// (Screen::Exit when the program ended). `beforeEachScreen`, when given, sees every screen
// just before it runs.
Screen runUntilKeysEnd(Session& session, Console& console, Screen first,
                       const std::function<void(Screen)>& beforeEachScreen = {});

// Everything of the program but its files, and the session over the file layer given. The
// printer writes into `printerSink`, or into the sink given.
struct SessionParts {
  explicit SessionParts(FileLayer& fileLayer);
  SessionParts(FileLayer& fileLayer, PrinterSink& sink);
  SessionParts(const SessionParts&) = delete;
  SessionParts& operator=(const SessionParts&) = delete;

  VirtualConsole console;
  StringPrinterSink printerSink;
  Printer printer;
  FixedClock clock{CalendarDate{2026, 12, 23}};
  Session session;

  // Runs one screen and returns the screen it hands on to.
  Screen runOne(Screen screen);
  // Runs the dispatcher from `first` until the scripted keys run out (or the program ends) and
  // returns the screen that was running then (Screen::Exit when the program ended).
  Screen runUntilKeysEnd(Screen first, const std::function<void(Screen)>& beforeEachScreen = {});
  // Appends an entry to the register as the entry screens do.
  RegisterEntry& addEntry(float docNumber, float accountCode, float amount, std::string payee);

  // Everything the printer received (through printerSink).
  const std::string& printed() const { return printerSink.output(); }
  std::string row(int number) const { return console.rowText(number); }
  // A row with its trailing blanks dropped.
  std::string trimmedRow(int number) const;
};

namespace detail {
// A base of its own, so that the files are made before the session over them.
struct MemoryFiles {
  MemoryFileLayer files;
};
}  // namespace detail

struct SessionFixture : detail::MemoryFiles, SessionParts {
  SessionFixture() : SessionParts(files) {}
};

}  // namespace tally::test
