// A long session: more than 100,000 keys over every screen, month after month, each month's
// entries archived, with a few months that fill the register to its 200 entries and meet
// every refusal of a full register. The session ends at E with the expected files; the stack
// stays flat (keys are read at the same depth in the last month as in the first); the memory
// in use does not grow with the months; and the sanitizer build checks it for leaks.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/virtual_console.h"
#include "core/number_formats.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "files/disk_file_layer.h"
#include "session/session.h"
#include "support/memory_file_layer.h"
#include "support/month_script.h"
#include "support/session_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TALLYMATE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLYMATE_ASAN 1
#endif
#endif

#ifdef TALLYMATE_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tally::test {
namespace {

namespace fs = std::filesystem;

// Bytes in use on the heap.
std::size_t heapInUse() {
#ifdef TALLYMATE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A printer that only counts: the printout of a long session would otherwise fill the heap.
class CountingPrinterSink final : public PrinterSink {
 public:
  bool open() override { return true; }
  bool write(std::string_view bytes) override {
    bytes_ += bytes.size();
    return true;
  }
  bool close() override { return true; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

// Takes its keys from a scripted virtual console and notes the deepest point of the stack at
// which the program reads a key.
class DepthConsole final : public Console {
 public:
  explicit DepthConsole(VirtualConsole& keys) : keys_(keys) {}

  void beep() override {}
  [[gnu::noinline]] std::string readKey(bool showCursor) override {
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    deepest_ = std::min(deepest_, frame);
    shallowest_ = std::max(shallowest_, frame);
    return keys_.readKey(showCursor);
  }
  void pause(double) override {}

  // The stack grows down: the deepest read has the lowest frame address.
  std::uintptr_t deepest() const { return deepest_; }
  std::uintptr_t shallowest() const { return shallowest_; }
  void forgetDepths() {
    deepest_ = UINTPTR_MAX;
    shallowest_ = 0;
  }

 private:
  VirtualConsole& keys_;
  std::uintptr_t deepest_ = UINTPTR_MAX;
  std::uintptr_t shallowest_ = 0;
};

std::string threeDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", value % 1000);
  return text;
}

// A month that fills the register to its 200 entries with deposits and then tries every way
// of adding one more: a deposit, a check, a withdrawal, a printed check, a check and a
// withdrawal missing from the statement, a service charge and an automatic deposit. Then it
// saves, sorts and lists the full register, clears it, archives it and sums the archive.
// Starts and ends at the main menu with an empty register.
std::string typeFullMonth(VirtualConsole& console, int number) {
  const std::string monthYear = "F" + threeDigits(number);
  console.type("2");
  for (int i = 1; i <= MaxEntries; ++i) {
    console.typeLine("10.25");
    console.type("YY");  // correct; another (the 201st is refused)
  }
  console.type("1");  // Enter Checks refuses at once
  console.type("3");  // and so does Enter Automatic Withdrawals
  console.type("8");
  console.typeLines({"Dec 23", "1"});
  console.type("Y");  // the check is refused, nothing printed
  console.typeLine("X");
  console.type("9");
  console.type("5");
  console.type("4N");
  for (int page = 1; page <= 14; ++page) {
    console.type(" ");
  }
  console.type("61");
  for (int i = 1; i <= MaxEntries; ++i) {
    console.typeLine(std::to_string(150000 + i));
  }
  console.typeLine("2999");
  console.type("Y");  // Enter Checks refuses and comes back
  console.typeLine("010199");
  console.type("Y");  // Enter Automatic Withdrawals too
  console.typeLine("0");
  console.typeLine("6.50");   // no room for the service charge
  console.typeLine("12.25");  // nor for the automatic deposit
  console.type("2");
  console.typeLine("2050");
  console.type(" ");
  console.type("4");
  console.typeLine(monthYear);
  console.type("0");
  console.type("71");
  console.typeLine(monthYear);
  console.type(" 0");
  return "CHK" + monthYear + ".ACV";
}

// Called by the dispatcher loop just before each screen, so that its frame shows the depth at
// which every screen is entered.
[[gnu::noinline]] std::uintptr_t frameBeforeScreen() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

class LongSession : public testing::Test {
 protected:
  void SetUp() override {
    // The session is measured for its heap: no copies of the screen are kept.
    keys_.recordPauses(false);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    MemoryFileLayer examples;
    addExampleFiles(examples);
    for (const std::string& name : examples.names()) {
      std::ofstream(folder_ / name, std::ios::binary) << examples.contents(name);
    }
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the dispatcher until the keys run out; returns the screen that waits then. Never
  // inlined, so that every call enters the dispatcher at the same depth.
  [[gnu::noinline]] Screen run(Screen first) {
    return runUntilKeysEnd(session_, console_, first, [this](Screen) {
      const std::uintptr_t frame = frameBeforeScreen();
      if (entryFrame_ == 0) {
        entryFrame_ = frame;
      }
      EXPECT_EQ(frame, entryFrame_) << "a screen entered deeper than the first";
    });
  }

  // A folder in memory where there is one: the session writes its files hundreds of times.
  static fs::path workFolder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("tallymate-long-" + std::to_string(::getpid()));
  }

  fs::path folder_ = workFolder();
  DiskFileLayer files_{folder_};
  CountingPrinterSink sink_;
  SessionParts parts_{files_, sink_};
  Session& session_ = parts_.session;
  VirtualConsole& keys_ = parts_.console;
  DepthConsole console_{keys_};
  std::uintptr_t entryFrame_ = 0;
};

TEST_F(LongSession, MonthAfterMonthOverEveryScreen) {
  typeStartup(keys_);
  ASSERT_EQ(run(Screen::Startup), Screen::MainMenu);

  constexpr int Months = 130;
  // After two full months: the key queue of the script has reached its largest size by then.
  constexpr int FirstHeapMonth = 40;
  std::vector<std::string> archives;
  archives.reserve(Months);
  std::size_t heapEarly = 0;
  std::uintptr_t monthDepth = 0;
  std::uintptr_t fullMonthDepth = 0;
  int ordinaryMonths = 0;
  int fullMonths = 0;
  for (int month = 0; month < Months; ++month) {
    SCOPED_TRACE("month " + std::to_string(month));
    const bool full = month % 25 == 12;
    console_.forgetDepths();
    const std::string archive =
        full ? typeFullMonth(keys_, fullMonths++) : typeMonth(keys_, ordinaryMonths++);
    ASSERT_EQ(run(Screen::MainMenu), Screen::MainMenu) << "the script is out of step";
    archives.push_back(archive);

    // Everything the month entered is in its archive, and the register is empty again.
    ASSERT_EQ(session_.Register.entryCount(), 0);
    const std::string lines = readFile(folder_ / archive);
    ASSERT_EQ(lineCount(lines), full ? 200u : 29u) << archive;
    if (full) {
      EXPECT_EQ(lines.substr(0, 40), "150001,50,10.25,\"<< DEPOSIT >>       \"\r\n");
    }

    // Keys are read at the same depths every month of a kind: no screen calls another.
    std::uintptr_t& depth = full ? fullMonthDepth : monthDepth;
    if (depth == 0) {
      depth = console_.deepest();
    }
    EXPECT_EQ(console_.deepest(), depth);
    EXPECT_LT(console_.shallowest() - console_.deepest(), 64u * 1024u);

    if (month == FirstHeapMonth) {
      heapEarly = heapInUse();
    }
  }
  // The archives are on the disk; the session itself holds no more than it did 90 months ago.
  const std::size_t heapLate = heapInUse();
  EXPECT_LE(heapLate, heapEarly + 4 * 1024)
      << "heap in use after month " << FirstHeapMonth << ": " << heapEarly << " bytes, after month "
      << Months - 1 << ": " << heapLate << " bytes";

  keys_.type("E");
  EXPECT_EQ(run(Screen::MainMenu), Screen::Exit);
  EXPECT_GE(keys_.keysRead(), 100000u);
  EXPECT_EQ(keys_.keysLeft(), 0u);
  RecordProperty("keys", static_cast<int>(keys_.keysRead()));

  // The files at the end: an empty register, the balance in memory, one archive a month, and
  // no temporary file.
  EXPECT_EQ(readFile(folder_ / "checkreg"), "");
  EXPECT_EQ(readFile(folder_ / "balance"), numberText(session_.balance) + "\r\n");
  std::vector<std::string> expected = {"account.dat", "accthelp.mnu", "autochk.dat", "balance",
                                       "checkreg"};
  expected.insert(expected.end(), archives.begin(), archives.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(fullMonths, 5);
  EXPECT_GT(sink_.bytes(), 0u);
}

}  // namespace
}  // namespace tally::test
