// The built program killed with SIGKILL while it saves: it runs in a pseudo-terminal in a
// folder of its own, Manual File Output (9) is pressed again and again, and the program is
// killed at random points of the saves, found by watching the folder's file events. After
// every kill checkreg and balance must each hold, whole, either what the run started with or
// what the program writes; a temporary file may be left over, but only one that the next save
// replaces and that nothing reads.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "files/disk_file_layer.h"
#include "files/register_files.h"
#include "session/clock.h"
#include "session/session.h"
#include "support/memory_file_layer.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int KillCount = 40;
constexpr int EntryCount = 200;
// Every wait for the program is bounded by this.
constexpr auto WaitLimit = std::chrono::seconds(10);
// The events of one save: create, write and close a temporary file, and rename it over the
// file, for balance and then for checkreg.
constexpr int EventsPerSave = 8;
constexpr int MostSavesAsked = 8;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// The register and balance that the load operation reads from a folder.
struct LoadedFiles {
  std::vector<tally::RegisterEntry> entries;
  float balance = 0;
  friend bool operator==(const LoadedFiles&, const LoadedFiles&) = default;
};

LoadedFiles loadFrom(tally::FileLayer& files) {
  tally::StringPrinterSink printerSink;
  tally::Printer printer(printerSink);
  const tally::FixedClock clock(tally::CalendarDate{2026, 12, 23});
  auto session = std::make_unique<tally::Session>(files, printer, clock);
  tally::loadRegisterFiles(*session);
  LoadedFiles loaded;
  loaded.balance = session->balance;
  for (int index = 1; index <= session->entryCount; ++index) {
    loaded.entries.push_back(session->Register[static_cast<std::size_t>(index)]);
  }
  return loaded;
}

// Files as a user may have left them: line ends, account codes without their leading zero,
// amounts with more digits than a file keeps, payees unpadded or too long. What the program
// saves from them therefore differs from them, byte for byte and also once read back.
struct Contents {
  std::string registerFile;
  std::string balanceFile;
};

Contents userFiles(int variant) {
  Contents files;
  const std::string lineEnd = variant == 0 ? "\n" : "\r\n";
  for (int i = 1; i <= EntryCount; ++i) {
    const int docNumber = (variant == 0 ? 1000 : 20000) + 3 * i;
    const int accountCode = (7 * i + variant) % 45 + 1;
    std::array<char, 32> amount{};
    std::snprintf(amount.data(), amount.size(), "%d.%04d", 3701 * i % 99991,
                  (1234 * i + variant) % 10000);
    const std::string payee = variant == 0
                                  ? "Payee " + std::to_string(i)
                                  : "A payee name longer than its field " + std::to_string(i);
    files.registerFile += std::to_string(docNumber) + "," + std::to_string(accountCode) + "," +
                          amount.data() + ",\"" + payee + "\"" + lineEnd;
  }
  files.balanceFile = (variant == 0 ? "1234.56789" : "-98.765436") + lineEnd;
  return files;
}

// The files of one run: what the run starts with, and what the program writes from them.
struct Variant {
  Contents old;
  Contents saved;
  LoadedFiles oldLoaded;
  LoadedFiles savedLoaded;
};

Variant variantOf(int number) {
  Variant variant;
  variant.old = userFiles(number);
  tally::test::MemoryFileLayer files;
  files.put(std::string(tally::RegisterFileName), variant.old.registerFile);
  files.put(std::string(tally::BalanceFileName), variant.old.balanceFile);
  variant.oldLoaded = loadFrom(files);

  tally::StringPrinterSink printerSink;
  tally::Printer printer(printerSink);
  const tally::FixedClock clock(tally::CalendarDate{2026, 12, 23});
  auto session = std::make_unique<tally::Session>(files, printer, clock);
  tally::loadRegisterFiles(*session);
  tally::saveRegisterFiles(*session);
  variant.saved = {files.contents(std::string(tally::RegisterFileName)),
                   files.contents(std::string(tally::BalanceFileName))};
  variant.savedLoaded = loadFrom(files);
  return variant;
}

// File events of a folder: the steps of a save, seen from outside the program.
class FolderEvents {
 public:
  explicit FolderEvents(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) {
      inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
  }
  ~FolderEvents() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The number of events that came since the last call.
  int take() {
    int count = 0;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t length = read(fd_, buffer.data(), buffer.size());
      if (length <= 0) {
        return count;
      }
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        ++count;
      }
    }
  }

 private:
  int fd_;
};

// The program on the slave side of a pseudo-terminal of 80x25, in its own session, with the
// folder as its working folder. Whatever happens to the test, the program does not outlive it.
class ProgramInPty {
 public:
  explicit ProgramInPty(const fs::path& folder) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    std::fflush(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      // The program asks for a terminal type that can place its cursor, whatever the test's
      // own environment holds.
      if (chdir(folder.c_str()) == 0 && setenv("TERM", "xterm", 1) == 0) {
        execl(TALLYMATE_BINARY, TALLYMATE_BINARY, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }
  ~ProgramInPty() {
    kill();
    if (master_ >= 0) {
      close(master_);
    }
  }
  ProgramInPty(const ProgramInPty&) = delete;
  ProgramInPty& operator=(const ProgramInPty&) = delete;

  bool started() const { return pid_ > 0; }

  void type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t written = write(master_, keys.data(), keys.size());
      if (written <= 0) {
        return;
      }
      keys.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Reads what the program shows until `text` appears in what came since the last such wait.
  bool waitForText(std::string_view text) {
    const auto deadline = SteadyClock::now() + WaitLimit;
    while (output_.find(text, searchFrom_) == std::string::npos) {
      if (!readOutput(deadline)) {
        return false;
      }
    }
    searchFrom_ = output_.find(text, searchFrom_) + text.size();
    return true;
  }

  // Waits for `count` file events, reading the screen meanwhile so that the program never
  // blocks on its output.
  bool waitForEvents(FolderEvents& events, int count) {
    const auto deadline = SteadyClock::now() + WaitLimit;
    int seen = events.take();
    while (seen < count) {
      std::array<pollfd, 2> wanted{pollfd{master_, POLLIN, 0}, pollfd{events.fd(), POLLIN, 0}};
      if (poll(wanted.data(), wanted.size(), millisecondsUntil(deadline)) <= 0) {
        return false;
      }
      drainOutput();
      seen += events.take();
    }
    return true;
  }

  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // Waits until the program has ended on its own and gives its exit status.
  std::optional<int> waitForExit() {
    const auto deadline = SteadyClock::now() + WaitLimit;
    // Once the program is gone, reading its terminal fails.
    while (readOutput(deadline)) {
    }
    // The terminal closes a moment before the process can be reaped (more so under the
    // sanitizers, which check for leaks on the way out).
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (SteadyClock::now() >= deadline) {
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
  }

 private:
  static int millisecondsUntil(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

  // Reads one piece of output; false at the deadline or when the terminal is closed.
  bool readOutput(SteadyClock::time_point deadline) {
    pollfd wanted{master_, POLLIN, 0};
    if (poll(&wanted, 1, millisecondsUntil(deadline)) <= 0) {
      return false;
    }
    std::array<char, 4096> buffer{};
    const ssize_t count = read(master_, buffer.data(), buffer.size());
    if (count <= 0) {
      return false;
    }
    output_.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
  }

  void drainOutput() {
    pollfd wanted{master_, POLLIN, 0};
    while (poll(&wanted, 1, 0) > 0 && (wanted.revents & POLLIN) != 0) {
      std::array<char, 4096> buffer{};
      if (read(master_, buffer.data(), buffer.size()) <= 0) {
        return;
      }
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  std::size_t searchFrom_ = 0;
};

// The temporary files in a folder, with the time each was last written.
std::map<std::string, fs::file_time_type> temporaryFiles(const fs::path& folder) {
  std::map<std::string, fs::file_time_type> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp") {
      files[entry.path().filename().string()] = entry.last_write_time();
    }
  }
  return files;
}

class KillDuringSave : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(TALLYMATE_BINARY)) {
      GTEST_SKIP() << "the program is not built: " << TALLYMATE_BINARY;
    }
    folder_ = fs::temp_directory_path() / ("tallymate-kill-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) {
      fs::remove_all(folder_);
    }
  }

  void startWith(const Contents& contents) {
    writeFile(folder_ / tally::RegisterFileName, contents.registerFile);
    writeFile(folder_ / tally::BalanceFileName, contents.balanceFile);
  }

  // Starts the program and brings it to the main menu.
  ::testing::AssertionResult reachMainMenu(ProgramInPty& program) {
    if (!program.started()) {
      return ::testing::AssertionFailure() << "the program did not start";
    }
    if (!program.waitForText("PRESS ANY KEY TO CONTINUE")) {
      return ::testing::AssertionFailure() << "no title screen";
    }
    program.type("x");
    if (!program.waitForText("Do you want bold printing")) {
      return ::testing::AssertionFailure() << "no bold-printing question";
    }
    program.type("n");
    if (!program.waitForText("TALLYMATE MAIN MENU")) {
      return ::testing::AssertionFailure() << "no main menu";
    }
    return ::testing::AssertionSuccess();
  }

  fs::path folder_;
};

TEST_F(KillDuringSave, CheckregIsAlwaysTheOldOrTheNewRegister) {
  const std::array<Variant, 2> variants = {variantOf(0), variantOf(1)};
  for (const Variant& variant : variants) {
    ASSERT_EQ(variant.oldLoaded.entries.size(), static_cast<std::size_t>(EntryCount));
    ASSERT_EQ(variant.savedLoaded.entries.size(), static_cast<std::size_t>(EntryCount));
    // Otherwise a kill could not tell the old file from the new one.
    ASSERT_NE(variant.old.registerFile, variant.saved.registerFile);
    ASSERT_NE(variant.oldLoaded.entries, variant.savedLoaded.entries);
    ASSERT_NE(variant.oldLoaded.balance, variant.savedLoaded.balance);
  }

  std::random_device device;
  const char* fixedSeed = std::getenv("TALLYMATE_KILL_SEED");
  const auto seed = fixedSeed != nullptr
                        ? static_cast<std::uint32_t>(std::strtoul(fixedSeed, nullptr, 10))
                        : device();
  std::cout << "[ seed     ] TALLYMATE_KILL_SEED=" << seed << "\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);

  int killedWithOldRegister = 0;
  int killedWithNewRegister = 0;
  int killsLeavingTemporaryFile = 0;
  int killedBetweenTheTwoFiles = 0;
  for (int run = 0; run < KillCount; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", TALLYMATE_KILL_SEED=" + std::to_string(seed));
    const Variant& variant = variants[static_cast<std::size_t>(run % 2)];
    // A temporary file an earlier kill left stays where it is.
    startWith(variant.old);
    const auto leftBefore = temporaryFiles(folder_);
    FolderEvents events(folder_);
    ASSERT_TRUE(events.valid());
    {
      ProgramInPty program(folder_);
      ASSERT_TRUE(reachMainMenu(program));
      events.take();
      const int saves = std::uniform_int_distribution<int>(1, MostSavesAsked)(random);
      // A temporary file left by an earlier kill is emptied, not created: its emptying and
      // its writing merge into one event, twice in the first save.
      const int killAfter =
          std::uniform_int_distribution<int>(0, saves * EventsPerSave - 2)(random);
      program.type(std::string(static_cast<std::size_t>(saves), '9'));
      ASSERT_TRUE(program.waitForEvents(events, killAfter)) << "the saves did not go on";
      program.kill();
    }

    const std::string registerFile = readFile(folder_ / tally::RegisterFileName);
    const std::string balanceFile = readFile(folder_ / tally::BalanceFileName);
    const bool oldRegister = registerFile == variant.old.registerFile;
    ASSERT_TRUE(oldRegister || registerFile == variant.saved.registerFile)
        << "checkreg is neither the old nor the new file: " << registerFile.size()
        << " bytes, ending in "
        << registerFile.substr(registerFile.size() -
                               std::min<std::size_t>(registerFile.size(), 60));
    ASSERT_TRUE(balanceFile == variant.old.balanceFile || balanceFile == variant.saved.balanceFile)
        << "balance is neither the old nor the new file: " << balanceFile;
    tally::DiskFileLayer disk(folder_);
    const LoadedFiles loaded = loadFrom(disk);
    ASSERT_TRUE(loaded.entries == variant.oldLoaded.entries ||
                loaded.entries == variant.savedLoaded.entries);
    ASSERT_TRUE(loaded.balance == variant.oldLoaded.balance ||
                loaded.balance == variant.savedLoaded.balance);
    // balance is written before checkreg: a new register never stands beside an old balance.
    if (!oldRegister) {
      EXPECT_EQ(balanceFile, variant.saved.balanceFile);
      ++killedWithNewRegister;
    } else {
      ++killedWithOldRegister;
      if (balanceFile == variant.saved.balanceFile) {
        ++killedBetweenTheTwoFiles;
      }
    }

    const auto leftOver = temporaryFiles(folder_);
    if (leftOver != leftBefore && !leftOver.empty()) {
      ++killsLeavingTemporaryFile;
    }
    for (const auto& [name, writtenAt] : leftOver) {
      // Only the save's own temporary files, each a part of what this save or the save of an
      // earlier run was writing.
      const std::string target = name.substr(0, name.size() - 4);
      ASSERT_TRUE(target == tally::RegisterFileName || target == tally::BalanceFileName) << name;
      const std::string contents = readFile(folder_ / name);
      const auto partOfASave = [&](const Variant& saving) {
        const std::string& whole = target == tally::RegisterFileName ? saving.saved.registerFile
                                                                     : saving.saved.balanceFile;
        return whole.compare(0, contents.size(), contents) == 0;
      };
      EXPECT_TRUE(partOfASave(variants[0]) || partOfASave(variants[1]))
          << name << " holds what no save writes";
    }
  }
  std::cout << "[ kills    ] " << KillCount << ": checkreg old " << killedWithOldRegister
            << ", new " << killedWithNewRegister << "; a temporary file left by the kill "
            << killsLeavingTemporaryFile << " times; new balance beside old checkreg "
            << killedBetweenTheTwoFiles << " times\n";

  // Leftovers of a kill are replaced by the next save, and a session that ends leaves none.
  writeFile(folder_ / "checkreg.tmp", "stale, from a kill\r\n");
  writeFile(folder_ / "balance.tmp", "stale");
  startWith(variants[0].old);
  ProgramInPty program(folder_);
  ASSERT_TRUE(reachMainMenu(program));
  program.type("9E");
  EXPECT_EQ(program.waitForExit(), std::optional<int>(0));
  EXPECT_TRUE(temporaryFiles(folder_).empty());
  EXPECT_EQ(readFile(folder_ / tally::RegisterFileName), variants[0].saved.registerFile);
  EXPECT_EQ(readFile(folder_ / tally::BalanceFileName), variants[0].saved.balanceFile);
}

}  // namespace
