// Measures what the terminal console sends and how fast the program runs on the virtual
// console. Run with `make bench`.
#include <benchmark/benchmark.h>

#include <string>

#include "console/presenter.h"
#include "console/virtual_console.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "frame_cost.h"
#include "app/dispatcher.h"
#include "session/session.h"
#include "support/memory_file_layer.h"
#include "support/month_script.h"

namespace tally::bench {
namespace {

struct Program {
  VirtualConsole console;
  test::MemoryFileLayer files;
  StringPrinterSink sink;
  Printer printer{sink};
  FixedClock clock{CalendarDate{2026, 12, 23}};
  Session session{files, printer, clock};

  // Runs from `first` until the scripted keys run out: the program then waits for a key, and
  // the grid holds the frame the terminal would be shown.
  void runUntilWaiting(Screen first) {
    Screen screen = first;
    try {
      while (screen != Screen::Exit) {
        screen = screenFunction(screen)(session, console);
      }
    } catch (const ScriptEnded&) {
    }
  }

  std::string frame(Presenter& presenter, bool showCursor) {
    return presenter.render(console.grid(), console.row(), console.column(), showCursor);
  }
};

void FirstMainMenuFrame(benchmark::State& state) {
  std::size_t bytes = 0;
  std::size_t least = 0;
  for (auto _ : state) {
    Program program;
    program.runUntilWaiting(Screen::MainMenu);
    Presenter presenter;
    bytes = program.frame(presenter, false).size();
    least = leastBytesForFrame(program.console.grid());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["least"] = static_cast<double>(least);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(least);
}
BENCHMARK(FirstMainMenuFrame);

void UnchangedMainMenuRedraw(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Program program;
    program.runUntilWaiting(Screen::MainMenu);
    Presenter presenter;
    program.frame(presenter, false);
    program.console.type("0");  // not a choice: the whole menu is drawn again
    program.runUntilWaiting(Screen::MainMenu);
    bytes = program.frame(presenter, false).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(UnchangedMainMenuRedraw);

void OneTypedCharacter(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Program program;
    program.runUntilWaiting(Screen::EnterDeposits);
    Presenter presenter;
    program.frame(presenter, true);
    program.console.type("7");
    program.runUntilWaiting(Screen::EnterDeposits);
    bytes = program.frame(presenter, true).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneTypedCharacter);

void OneListingPage(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Program program;
    test::fillRegister(program.session, 15);
    program.runUntilWaiting(Screen::ListAccount);
    Presenter presenter;
    program.frame(presenter, false);
    program.console.type("N");
    program.runUntilWaiting(Screen::ListAccount);
    bytes = program.frame(presenter, false).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(OneListingPage);

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    Program program;
    test::addExampleFiles(program.files);
    program.runUntilWaiting(Screen::Startup);
    Presenter presenter;
    benchmark::DoNotOptimize(program.frame(presenter, false));
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMicrosecond);

void ScriptedMonth(benchmark::State& state) {
  std::size_t keys = 0;
  for (auto _ : state) {
    Program program;
    test::addExampleFiles(program.files);
    test::typeMonthOfWork(program.console);
    program.runUntilWaiting(Screen::Startup);
    keys += program.console.keysRead();
  }
  state.counters["keys_per_second"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(ScriptedMonth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tally::bench

BENCHMARK_MAIN();
