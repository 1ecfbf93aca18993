// The built program on the real file system with its system calls made to fail: every call on
// the working folder of a save (9 and E), Sort Check File (5), Output Archive File and
// `tallymate export`, one failure at call N or every call from N on, through the fault library
// preloaded into the program (tests/tools/fault_shim.c). After each run the program is started
// again as a user would, and the folder must hold every entry exactly once (in the register or
// an archive, the earlier archive entries kept), the balance with the register it was saved
// with, and nothing of the program's own besides its lock. The program must never die of a
// signal. The suite tries a sample of the calls, chosen by a seed it prints;
// TALLYMATE_FAULT_SWEEP=full tries every one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_in_pty.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

constexpr int EntryCount = 30;
const std::string ArchiveName = "CHK0188.ACV";
// The documents of an archive made before the session: they must outlive every fault.
const std::vector<int> EarlierDocuments = {7001, 7002, 150099};
constexpr int SampledCallsPerCase = 2;
constexpr auto RunWaitLimit = std::chrono::milliseconds(6000);

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void put(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Files as a user may have left them, so that whatever the program writes differs from them:
// LF line ends, short account codes, more digits than a file keeps, every third entry cleared.
struct UserFiles {
  std::string registerFile;
  std::string balanceFile = "1234.56789\n";
  std::string archiveFile;
  std::set<int> documents;
};

UserFiles userFiles() {
  UserFiles files;
  for (int i = 1; i <= EntryCount; ++i) {
    const int check = 1000 + (i * 7) % EntryCount;
    const int docNumber = i % 3 == 0 ? 500000 + check : check;
    files.registerFile += std::to_string(docNumber) + "," + std::to_string(i % 45 + 1) + "," +
                          std::to_string(i) + ".125,\"Payee " + std::to_string(i) + "\"\n";
    files.documents.insert(check);
  }
  for (const int document : EarlierDocuments) {
    char line[64];
    std::snprintf(line, sizeof line, "%06d,01,5,\"EARLIER             \"\r\n", document);
    files.archiveFile += line;
    files.documents.insert(document);
  }
  return files;
}

// One way of writing the folder, as the user types it at the main menu.
struct Step {
  const char* name;
  std::string keys;  // empty: the export command instead of the program
};

const Step Steps[] = {
    {"Manual File Output", "9"},
    {"end of the session", "E"},
    {"Sort Check File", "5"},
    {"Output Archive File", std::string("64") + "0188\r" + "0"},
    {"export", ""},
};

// What the runs left, counted.
struct Counts {
  int runs = 0;
  int lost = 0;          // an entry in neither the register nor an archive
  int duplicated = 0;    // an entry in both, or twice
  int mixed = 0;         // balance and checkreg of different saves
  int leftovers = 0;     // files of the program besides the data files and its lock
  int signals = 0;       // the program died of a signal
  int stuck = 0;         // the program did not end, or the next start could not finish
                         // what the run left
  int wrongExports = 0;  // an export that said it worked but gave other output, or failed
                         // without a word
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.runs << " runs: lost " << c.lost << ", duplicated " << c.duplicated << ", mixed "
             << c.mixed << ", left behind " << c.leftovers << ", signals " << c.signals
             << ", stuck " << c.stuck << ", wrong exports " << c.wrongExports;
}

void add(Counts& total, const Counts& part) {
  total.runs += part.runs;
  total.lost += part.lost;
  total.duplicated += part.duplicated;
  total.mixed += part.mixed;
  total.leftovers += part.leftovers;
  total.signals += part.signals;
  total.stuck += part.stuck;
  total.wrongExports += part.wrongExports;
}

// The documents of register lines (the number before the first comma), with ClearedOffset
// taken off.
std::multiset<int> documentsOf(const std::string& lines) {
  std::multiset<int> documents;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const std::size_t comma = line.find(',');
    if (comma > 0 && comma != std::string::npos && line.find_first_not_of("0123456789") == comma) {
      const int number = std::stoi(line.substr(0, comma));
      documents.insert(number >= 500000 ? number - 500000 : number);
    }
  }
  return documents;
}

class SystemCallFaults : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(TALLYMATE_BINARY) || !fs::exists(TALLYMATE_FAULT_SHIM)) {
      GTEST_SKIP() << "the program or the fault library is not built";
    }
    fs::create_directory(work_);
    fs::create_directory(output_);
  }

  void startWithUserFiles() {
    for (const fs::path& folder : {work_, output_}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
      }
    }
    put(work_ / "checkreg", user_.registerFile);
    put(work_ / "balance", user_.balanceFile);
    put(work_ / ArchiveName, user_.archiveFile);
  }

  ProgramInPty::Environment faults(int at, bool from) const {
    return {{"LD_PRELOAD", TALLYMATE_FAULT_SHIM},
            {"TALLYMATE_FAULT_PROGRAM", "tallymate"},
            {"TALLYMATE_FAULT_CALLS", scope_.calls},
            {"TALLYMATE_FAULT_PATH", scope_.everyPath ? "" : root_.path().string()},
            {"TALLYMATE_FAULT_AT", std::to_string(at)},
            {"TALLYMATE_FAULT_FROM", from ? "1" : "0"},
            {"TALLYMATE_FAULT_COUNT", count_.string()},
            // A sanitized program lets the library come before its runtime.
            {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  }

  // Brings the program past the title, a start-up notice and the bold question to the main
  // menu; whether it got there. A notice is counted: the screen sends only what changed, so a
  // notice is known by its words.
  static bool reachMainMenu(ProgramInPty& program, int& notices) {
    if (!program.waitForText("PRESS ANY KEY TO CONTINUE")) {
      return false;
    }
    program.type("x");
    const std::vector<std::string_view> onward = {"Do you want bold printing",
                                                  "TALLYMATE MAIN MENU"};
    const std::vector<std::string_view> expected = {onward[0],
                                                    onward[1],
                                                    "cannot be read",
                                                    "An interrupted save",
                                                    "The save's version",
                                                    "is not tallymate's",
                                                    " entries; the register holds"};
    std::optional<std::size_t> seen = program.waitForAnyText(expected);
    if (seen && *seen >= onward.size()) {
      ++notices;
      program.type("x");
      seen = program.waitForAnyText(onward);
    }
    if (seen && *seen == 0) {
      program.type("n");
      seen = program.waitForAnyText({onward[1]});
    }
    return seen.has_value();
  }

  // One run of the program with the step typed at the main menu and then E, answering yes
  // when it asks whether to end without saving. Counts a death by signal.
  void runProgram(const Step& step, const ProgramInPty::Environment& environment, Counts& counts) {
    ProgramInPty program(work_, environment, RunWaitLimit);
    int notices = 0;
    if (reachMainMenu(program, notices)) {
      program.type(step.keys == "E" ? step.keys : step.keys + "E");
      if (program.waitForText("END Anyway")) {
        program.type("y");
      }
    }
    const std::optional<ProgramEnding> ending = program.waitForEnding();
    if (!ending) {
      ++counts.stuck;
      ADD_FAILURE() << "the program did not end";
    } else if (ending->signal) {
      ++counts.signals;
      ADD_FAILURE() << "the program died of signal " << *ending->signal;
    }
  }

  ProgramRun runExport(const std::vector<std::string>& preload) {
    std::vector<std::string> command = {"env"};
    command.insert(command.end(), preload.begin(), preload.end());
    command.insert(command.end(),
                   {TALLYMATE_BINARY, "export", "-o", (output_ / "report.journal").string()});
    return runProgramIn(work_, command, 20);
  }

  static std::vector<std::string> asAssignments(const ProgramInPty::Environment& environment) {
    std::vector<std::string> assignments;
    for (const auto& [name, value] : environment) {
      assignments.push_back(name + "=" + value);
    }
    return assignments;
  }

  // The calls a clean run of the step makes on the folder.
  int callsOf(const Step& step) {
    startWithUserFiles();
    fs::remove(count_);
    if (step.keys.empty()) {
      const ProgramRun run = runExport(asAssignments(faults(0, false)));
      cleanExport_ = slurp(output_ / "report.journal");
      EXPECT_EQ(run.status, 0) << run.errors;
    } else {
      Counts ignored;
      runProgram(step, faults(0, false), ignored);
    }
    return std::atoi(slurp(count_).c_str());
  }

  // The folder as the next start leaves it, checked.
  void checkFolder(Counts& counts) {
    {
      ProgramInPty program(work_);
      int notices = 0;
      if (!reachMainMenu(program, notices) || notices > 0) {
        ++counts.stuck;
        ADD_FAILURE() << "the next start could not finish what the run left";
      }
    }
    const std::string balance = slurp(work_ / "balance");
    const std::string registerFile = slurp(work_ / "checkreg");
    if ((balance == user_.balanceFile) != (registerFile == user_.registerFile)) {
      ++counts.mixed;
      ADD_FAILURE() << "balance and checkreg of different saves";
    }
    std::multiset<int> seen = documentsOf(registerFile);
    for (const auto& entry : fs::directory_iterator(work_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("CHK") && name.ends_with(".ACV")) {
        seen.merge(documentsOf(slurp(entry.path())));
      } else if (name != "checkreg" && name != "balance" && name != "tallymate.lock") {
        ++counts.leftovers;
        ADD_FAILURE() << "left behind: " << name;
      }
    }
    for (const int document : user_.documents) {
      const std::size_t times = seen.count(document);
      counts.lost += times == 0 ? 1 : 0;
      counts.duplicated += times > 1 ? static_cast<int>(times - 1) : 0;
      EXPECT_EQ(times, 1u) << "document " << document;
    }
  }

  void checkExport(const ProgramRun& run, Counts& counts) {
    if (run.status != 0 && run.status != 1) {
      ++counts.signals;
      ADD_FAILURE() << "the export ended with " << run.status << ": " << run.errors;
    }
    // An export that fails says so; its output is opened as the shell's > opens one, so what
    // it holds then is not the export's (the register files are checked apart).
    const fs::path report = output_ / "report.journal";
    const bool told = run.status == 0 ? slurp(report) == cleanExport_ : !run.errors.empty();
    if (!told) {
      ++counts.wrongExports;
      ADD_FAILURE() << "the export gave other output, or failed without a word, with status "
                    << run.status;
    }
  }

  Counts sweep(const Step& step, bool everyCall, std::mt19937& random,
               const std::vector<bool>& modes = {false, true}) {
    const int calls = callsOf(step);
    EXPECT_GT(calls, 5) << "the fault library counted nothing";
    Counts counts;
    for (const bool from : modes) {
      std::vector<int> numbers;
      for (int n = 1; n <= calls; ++n) {
        numbers.push_back(n);
      }
      if (!everyCall) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        numbers.resize(std::min<std::size_t>(numbers.size(), SampledCallsPerCase));
      }
      for (const int n : numbers) {
        SCOPED_TRACE(std::string(step.name) + ": call " + std::to_string(n) +
                     (from ? " and every one after it" : " only") + " fails");
        startWithUserFiles();
        ++counts.runs;
        if (step.keys.empty()) {
          const auto before = folderFiles(work_);
          const ProgramRun run = runExport(asAssignments(faults(n, from)));
          checkExport(run, counts);
          EXPECT_EQ(folderFiles(work_), before) << "the export changed the folder";
        } else {
          runProgram(step, faults(n, from), counts);
        }
        checkFolder(counts);
      }
    }
    std::cout << "[ faults   ] " << step.name << " (" << calls << " calls): " << counts << "\n";
    return counts;
  }

  // The calls that fail: which ones, and whether on every path (the terminal, the libraries'
  // files) or only on those of the test's folders.
  struct Scope {
    std::string calls = "all";
    bool everyPath = false;
  };
  Scope scope_;
  const TemporaryFolder root_{"tallymate-faults"};
  const fs::path work_ = root_.path() / "work";
  const fs::path output_ = root_.path() / "out";
  const fs::path count_ =
      fs::temp_directory_path() / ("tallymate-fault-count-" + std::to_string(::getpid()));
  const UserFiles user_ = userFiles();
  std::string cleanExport_;
};

bool everyCall() {
  const char* setting = std::getenv("TALLYMATE_FAULT_SWEEP");
  return setting != nullptr && std::string(setting) == "full";
}

std::mt19937 seeded() {
  const char* fixedSeed = std::getenv("TALLYMATE_FAULT_SEED");
  const auto seed = fixedSeed != nullptr
                        ? static_cast<std::uint32_t>(std::strtoul(fixedSeed, nullptr, 10))
                        : std::random_device{}();
  std::cout << "[ seed     ] TALLYMATE_FAULT_SEED=" << seed << "\n";
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return std::mt19937(seed);
}

TEST_F(SystemCallFaults, NothingIsLostMixedOrDuplicatedAndTheProgramNeverAborts) {
  std::mt19937 random = seeded();
  Counts total;
  for (const Step& step : Steps) {
    add(total, sweep(step, everyCall(), random));
  }
  fs::remove(count_);
  std::cout << "[ faults   ] all: " << total << "\n";
  RecordProperty("runs", total.runs);
  EXPECT_EQ(total.lost + total.duplicated + total.mixed + total.leftovers + total.signals +
                total.stuck + total.wrongExports,
            0);
}

}  // namespace
}  // namespace tally::test

namespace tally::test {
namespace {

// Every read of the program failing from call N on, on any file and on the terminal: the
// program ends as on a hangup, with the files untouched or saved whole, and never aborts.
TEST_F(SystemCallFaults, ReadsThatFailEverywhereNeverAbortTheProgram) {
  std::mt19937 random = seeded();
  scope_ = {"read", true};
  const Counts counts = sweep(Steps[0], everyCall(), random, {true});
  EXPECT_EQ(counts.lost + counts.duplicated + counts.mixed + counts.leftovers + counts.signals +
                counts.stuck,
            0);
}

}  // namespace
}  // namespace tally::test
