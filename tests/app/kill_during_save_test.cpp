// The built program killed with SIGKILL at random moments of every step that writes the
// data files: Manual File Output (9), the end of the session (E), Sort Check File (5) and
// Output Archive File (Rectify Statement menu, 4). The moments are found by watching the
// folder's file events. After every kill the program is started again, and the folder it
// leaves once it has reached the main menu must hold the old balance and register or the new
// ones, never one of each; every entry exactly once in the register or the archive; and no
// temporary file of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
#include <vector>

#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "files/disk_file_layer.h"
#include "files/register_files.h"
#include "session/session.h"
#include "support/program_in_pty.h"

namespace {

namespace fs = std::filesystem;
using tally::test::FolderEvents;
using tally::test::ProgramInPty;

constexpr int KillsPerCase = 40;
constexpr int EntryCount = 120;
// A step has ended when the folder has been quiet this long.
constexpr auto QuietTime = std::chrono::milliseconds(300);
const std::string ArchiveName = "CHK0188.ACV";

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
};

LoadedFiles loadFrom(tally::FileLayer& files) {
  tally::StringPrinterSink printerSink;
  tally::Printer printer(printerSink);
  const tally::FixedClock clock(tally::CalendarDate{2026, 12, 23});
  auto session = std::make_unique<tally::Session>(files, printer, clock);
  tally::loadRegisterFiles(*session);
  LoadedFiles loaded;
  loaded.balance = session->balance;
  for (const tally::RegisterEntry& entry : session->Register.entries()) {
    loaded.entries.push_back(entry);
  }
  return loaded;
}

// Files as a user may have left them: LF line ends, account codes without their leading zero,
// amounts with more digits than a file keeps, short payees, lines out of order, every third
// entry cleared. Whatever the program writes from them therefore differs from them.
struct Contents {
  std::string registerFile;
  std::string balanceFile;
};

Contents userFiles() {
  Contents files;
  for (int i = 1; i <= EntryCount; ++i) {
    const int check = 1000 + (i * 37) % EntryCount;
    const int docNumber = i % 3 == 0 ? 500000 + check : check;
    std::array<char, 32> amount{};
    std::snprintf(amount.data(), amount.size(), "%d.%04d", 3701 * i % 99991, 1234 * i % 10000);
    files.registerFile += std::to_string(docNumber) + "," + std::to_string(i % 45 + 1) + "," +
                          amount.data() + ",\"Payee " + std::to_string(i) + "\"\n";
  }
  files.balanceFile = "1234.56789\n";
  return files;
}

// The document number as an archive keeps it.
int documentOf(const tally::RegisterEntry& entry) {
  const int number = static_cast<int>(entry.docNumber);
  const int offset = static_cast<int>(tally::ClearedOffset);
  return number >= offset ? number - offset : number;
}

// One way of writing the data files, typed at the main menu.
struct KillCase {
  const char* name;
  // The keys, given how many times the step is repeated.
  std::string (*keys)(int repeats);
  int mostRepeats;
};

const KillCase KillCases[] = {
    {"Manual File Output", [](int repeats) { return std::string(repeats, '9'); }, 4},
    {"end of the session", [](int) { return std::string("E"); }, 1},
    {"Sort Check File", [](int repeats) { return std::string(repeats, '5'); }, 2},
    {"Output Archive File", [](int) { return std::string("64") + "0188\r"; }, 1},
};

// What a kill left, counted.
struct Counts {
  int kills = 0;
  int mixedPairs = 0;
  int lostEntries = 0;
  int duplicatedEntries = 0;
  int leftovers = 0;
  // Not faults: how the kills fell.
  int commitsFinished = 0;
  int oldFiles = 0;
};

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

  void startWithUserFiles() {
    for (const auto& entry : fs::directory_iterator(folder_)) {
      fs::remove_all(entry.path());
    }
    writeFile(folder_ / tally::RegisterFileName, old_.registerFile);
    writeFile(folder_ / tally::BalanceFileName, old_.balanceFile);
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

  // The file events of one whole run of a step, to choose the moments of the kills from.
  int eventsOfStep(const std::string& keys) {
    startWithUserFiles();
    FolderEvents events(folder_);
    ProgramInPty program(folder_);
    EXPECT_TRUE(reachMainMenu(program));
    events.take();
    program.type(keys);
    return program.countEventsUntilQuiet(events, QuietTime);
  }

  // Starts the program again on what the kill left, as a user would, and checks the folder
  // once it has reached the main menu (having finished or given up what the kill stopped).
  void checkAfterRestart(Counts& counts) {
    counts.commitsFinished += fs::exists(folder_ / "tallymate.commit") ? 1 : 0;
    {
      ProgramInPty program(folder_);
      ASSERT_TRUE(reachMainMenu(program));
    }
    const bool balanceOld = readFile(folder_ / tally::BalanceFileName) == old_.balanceFile;
    const bool registerOld = readFile(folder_ / tally::RegisterFileName) == old_.registerFile;
    const bool archived = fs::exists(folder_ / ArchiveName);
    if (balanceOld != registerOld || (archived && registerOld)) {
      ++counts.mixedPairs;
    }
    counts.oldFiles += registerOld ? 1 : 0;

    // Every document of the run once: in the register, or in the archive without
    // ClearedOffset.
    std::map<int, int> seen;
    tally::DiskFileLayer disk(folder_);
    for (const tally::RegisterEntry& entry : loadFrom(disk).entries) {
      ++seen[documentOf(entry)];
    }
    std::istringstream archive(archived ? readFile(folder_ / ArchiveName) : "");
    for (std::string line; std::getline(archive, line);) {
      ++seen[std::stoi(line.substr(0, 6))];
    }
    for (const int number : documents_) {
      const int times = seen[number];
      counts.lostEntries += times == 0 ? 1 : 0;
      counts.duplicatedEntries += times > 1 ? times - 1 : 0;
    }
    EXPECT_EQ(seen.size(), documents_.size()) << "documents that were never entered";

    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      // The lock file stays by design: the claim on the folder is its lock, not the file.
      if (name != tally::RegisterFileName && name != tally::BalanceFileName &&
          name != ArchiveName && name != "tallymate.lock") {
        ADD_FAILURE() << "left behind: " << name;
        ++counts.leftovers;
      }
    }
  }

  fs::path folder_;
  const Contents old_ = userFiles();
  std::vector<int> documents_;
};

TEST_F(KillDuringSave, EveryKillLeavesTheOldFilesOrTheNewOnesAndEveryEntryOnce) {
  tally::DiskFileLayer disk(folder_);
  startWithUserFiles();
  for (const tally::RegisterEntry& entry : loadFrom(disk).entries) {
    documents_.push_back(documentOf(entry));
  }
  ASSERT_EQ(documents_.size(), static_cast<std::size_t>(EntryCount));

  std::random_device device;
  const char* fixedSeed = std::getenv("TALLYMATE_KILL_SEED");
  const auto seed = fixedSeed != nullptr
                        ? static_cast<std::uint32_t>(std::strtoul(fixedSeed, nullptr, 10))
                        : device();
  std::cout << "[ seed     ] TALLYMATE_KILL_SEED=" << seed << "\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);

  Counts total;
  for (const KillCase& c : KillCases) {
    SCOPED_TRACE(c.name);
    const int eventsOfOne = eventsOfStep(c.keys(1));
    ASSERT_GT(eventsOfOne, 3) << "the step wrote nothing";
    Counts counts;
    for (int run = 0; run < KillsPerCase; ++run) {
      SCOPED_TRACE("run " + std::to_string(run) + ", TALLYMATE_KILL_SEED=" + std::to_string(seed));
      startWithUserFiles();
      FolderEvents events(folder_);
      ASSERT_TRUE(events.valid());
      {
        ProgramInPty program(folder_);
        ASSERT_TRUE(reachMainMenu(program));
        events.take();
        const int repeats = std::uniform_int_distribution<int>(1, c.mostRepeats)(random);
        const int killAfter =
            std::uniform_int_distribution<int>(0, repeats * eventsOfOne - 1)(random);
        program.type(c.keys(repeats));
        ASSERT_TRUE(program.waitForEvents(events, killAfter)) << "the step did not go on";
        program.kill();
      }
      ++counts.kills;
      checkAfterRestart(counts);
    }
    std::cout << "[ kills    ] " << c.name << ": " << counts.kills << " kills, pairs mixed "
              << counts.mixedPairs << ", entries lost " << counts.lostEntries << ", duplicated "
              << counts.duplicatedEntries << ", files left " << counts.leftovers
              << " (old files kept " << counts.oldFiles << ", a commit marker found at the start "
              << counts.commitsFinished << ")\n";
    total.kills += counts.kills;
    total.mixedPairs += counts.mixedPairs;
    total.lostEntries += counts.lostEntries;
    total.duplicatedEntries += counts.duplicatedEntries;
    total.leftovers += counts.leftovers;
  }
  std::cout << "[ kills    ] all: " << total.kills << " kills, pairs mixed " << total.mixedPairs
            << ", entries lost " << total.lostEntries << ", duplicated " << total.duplicatedEntries
            << ", files left " << total.leftovers << "\n";
  RecordProperty("kills", total.kills);
  EXPECT_EQ(total.mixedPairs, 0);
  EXPECT_EQ(total.lostEntries, 0);
  EXPECT_EQ(total.duplicatedEntries, 0);
  EXPECT_EQ(total.leftovers, 0);
}

}  // namespace
