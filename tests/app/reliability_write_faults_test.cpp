// Every write path of the program made to fail at each of its operations in turn, once and
// from then on: the save (Manual File Output and the end of the session), Sort Check File,
// Output Archive File (a first archive and one that exists already) and the printer stream.
// After every failure the files that change together are all old or all new, whole, as the
// next start finds them; only temporary files of the program are left, and none after that
// start; the register in memory is sound and agrees with the files; and the program goes on to
// the screen it would have gone to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/virtual_console.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "files/file_commit.h"
#include "files/file_layer.h"
#include "files/register_files.h"
#include "session/session.h"
#include "support/faulty_file_layer.h"
#include "support/faulty_session_fixture.h"
#include "support/memory_file_layer.h"
#include "support/month_script.h"
#include "support/reliability_faulty_printer_sink.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

enum class Fault { Once, FromThenOn };
constexpr Fault Faults[] = {Fault::Once, Fault::FromThenOn};

const std::string OldBalance = "1\r\n";
const std::string OldRegister = "000001,01,1,\"OLD                 \"\r\n";
// An archive of another month, which no path may touch.
const std::string OtherArchiveName = "CHK1126.ACV";
const std::string OtherArchive = "001031,01,91.4,\"Corner Market       \"\r\n";
const std::string ArchiveName = "CHK0188.ACV";
const std::string EarlierArchive = "000050,05,10,\"FIRST               \"\r\n";
constexpr float Balance = 123.45f;
const std::set<std::string> DataFiles = {"balance", "checkreg", OtherArchiveName};

// Open and cleared documents of every kind, out of order, one payee longer than the file keeps.
const std::vector<RegisterEntry> MixedEntries = {
    {40, 3, 20, "Forty"},
    {500123, 2, 9.99f, "Cleared check"},
    {150002, 50, 250, "<< DEPOSIT >>"},
    {5, 1, 1.5f, "Check five with a long payee"},
    {625005, 48, 5, "{{ SERVICE }}"},
    {31589, 49, 35.75f, "^ AUTO WITHDRAWAL ^"},
    {650007, 50, 60, "~~ AUTOMATIC ~~"},
};

// A whole program over a working folder in memory whose operations fail where they are told.
struct FaultyWorld : FaultySessionFixture {
  FaultyWorld() {
    disk.put("balance", OldBalance);
    disk.put("checkreg", OldRegister);
    disk.put(OtherArchiveName, OtherArchive);
    for (const RegisterEntry& entry : MixedEntries) {
      session.Register.append(entry);
    }
    session.balance = Balance;
  }
  Screen run(Screen screen) { return runOne(screen); }
  void inject(Fault fault, int n) {
    if (fault == Fault::Once) {
      files.failOperation(n);
    } else {
      files.failFromOperation(n);
    }
  }
  bool refused(const std::string& operation) const {
    const std::vector<std::string>& log = files.log();
    return std::find(log.begin(), log.end(), operation + " FAILED") != log.end();
  }
  std::string file(const std::string& name) const { return disk.contents(name); }
};

std::string describe(Fault fault, int n, const std::vector<std::string>& cleanLog) {
  return "operation " + std::to_string(n) + " (" + cleanLog[static_cast<std::size_t>(n - 1)] +
         ") fails " + (fault == Fault::Once ? "once" : "and every one after it");
}

void expectOneOf(const std::string& contents, std::initializer_list<std::string> allowed,
                 const std::string& name) {
  EXPECT_TRUE(std::find(allowed.begin(), allowed.end(), contents) != allowed.end())
      << name << " is neither the old file nor the new one:\n"
      << contents;
}

// The folder as the next start finds it, once it has finished a commit a failure stopped.
MemoryFileLayer afterRestart(const FaultyWorld& w) {
  MemoryFileLayer disk = w.disk;
  recoverInterruptedCommit(disk);
  return disk;
}

// Nothing but the data files, temporary files of the program and its commit marker stays
// behind, and after the next start nothing but the data files.
void expectNoTemporaryFile(const FaultyWorld& w, const std::set<std::string>& kept) {
  const std::string marker(CommitMarkerName);
  for (const std::string& name : w.disk.names()) {
    const bool temporary = isTemporaryOf(name, marker) ||
                           std::any_of(kept.begin(), kept.end(),
                                       [&](const auto& k) { return isTemporaryOf(name, k); });
    EXPECT_TRUE(kept.contains(name) || name == marker || temporary) << "left behind: " << name;
  }
  const std::vector<std::string> names = afterRestart(w).names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), kept);
}

// The balance and the register file as the next start finds them are old or new together.
// Returns whether they are new.
bool expectFilesTogether(const FaultyWorld& w, const std::string& newBalance,
                         std::initializer_list<std::string> newRegisters) {
  const MemoryFileLayer disk = afterRestart(w);
  const std::string balance = disk.contents("balance");
  const std::string registerFile = disk.contents("checkreg");
  expectOneOf(balance, {OldBalance, newBalance}, "balance");
  const bool registerNew =
      std::find(newRegisters.begin(), newRegisters.end(), registerFile) != newRegisters.end();
  EXPECT_TRUE(registerNew || registerFile == OldRegister)
      << "checkreg is neither the old file nor a new one:\n"
      << registerFile;
  EXPECT_EQ(balance == newBalance, registerNew) << "balance and checkreg do not go together";
  return registerNew;
}

void expectRegisterAsBefore(const FaultyWorld& w, const Register& before) {
  EXPECT_EQ(w.session.Register.entryCount(), static_cast<int>(MixedEntries.size()));
  EXPECT_EQ(w.session.Register, before);
  EXPECT_EQ(w.session.balance, Balance);
}

// --- The save ------------------------------------------------------------------------------

// Both files are written whole and named by the commit marker before either is put in place.
TEST(SaveFaults, CleanSaveWritesBothFilesThroughTemporaryFiles) {
  FaultyWorld w;
  EXPECT_EQ(w.run(Screen::ManualFileOutput), Screen::MainMenu);
  EXPECT_EQ(w.files.log(), RegisterSaveLog);
  EXPECT_EQ(w.file("balance"), "123.45\r\n");
  EXPECT_EQ(w.disk.names(), std::vector<std::string>(DataFiles.begin(), DataFiles.end()));
}

TEST(SaveFaults, EveryFailedOperationLeavesEachFileOldOrNewAndTheRegisterKept) {
  FaultyWorld clean;
  clean.run(Screen::ManualFileOutput);
  const std::string newBalance = clean.file("balance");
  const std::string newRegister = clean.file("checkreg");
  const int operations = clean.files.operationCount();
  RecordProperty("operations", operations);
  ASSERT_EQ(operations, 16);

  for (const Fault fault : Faults) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE(describe(fault, n, clean.files.log()));
      auto w = std::make_unique<FaultyWorld>();
      const auto before = w->session.Register;
      w->inject(fault, n);
      EXPECT_EQ(w->run(Screen::ManualFileOutput), Screen::MainMenu);
      EXPECT_GE(w->files.failureCount(), 1);
      expectFilesTogether(*w, newBalance, {newRegister});
      EXPECT_EQ(w->file(OtherArchiveName), OtherArchive);
      expectNoTemporaryFile(*w, DataFiles);
      expectRegisterAsBefore(*w, before);

      // The next save on a disk that works again puts both in place and sweeps up.
      w->files.failOperation(0);
      EXPECT_EQ(w->run(Screen::ManualFileOutput), Screen::MainMenu);
      EXPECT_EQ(w->file("balance"), newBalance);
      EXPECT_EQ(w->file("checkreg"), newRegister);
      EXPECT_EQ(w->disk.names(), std::vector<std::string>(DataFiles.begin(), DataFiles.end()));
    }
  }
}

TEST(SaveFaults, AFullDiskAtAnyByteLeavesBothOldFiles) {
  FaultyWorld clean;
  clean.run(Screen::ManualFileOutput);
  const std::string newBalance = clean.file("balance");
  const std::string newRegister = clean.file("checkreg");
  for (std::size_t space = 0; space < newBalance.size() + newRegister.size(); ++space) {
    SCOPED_TRACE("room for " + std::to_string(space) + " bytes");
    FaultyWorld w;
    const auto before = w.session.Register;
    w.files.setDiskSpace(space);
    EXPECT_EQ(w.run(Screen::ManualFileOutput), Screen::MainMenu);
    EXPECT_EQ(w.file("balance"), OldBalance);
    EXPECT_EQ(w.file("checkreg"), OldRegister);
    expectNoTemporaryFile(w, DataFiles);
    expectRegisterAsBefore(w, before);
  }
}

// Ending the session ends the program: a save that failed there would lose the session's
// work without a word, so the user is asked whether to end anyway.
TEST(SaveFaults, EndOfSessionWithAFailedSaveAsksBeforeTheWorkIsLost) {
  FaultyWorld clean;
  EXPECT_EQ(clean.run(Screen::EndSession), Screen::Exit);
  EXPECT_EQ(clean.console.keysRead(), 0u);
  EXPECT_EQ(clean.console.beeps(), 0);
  const std::string newBalance = clean.file("balance");
  const std::string newRegister = clean.file("checkreg");
  const int operations = clean.files.operationCount();
  RecordProperty("operations", operations);

  for (const Fault fault : Faults) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE(describe(fault, n, clean.files.log()));
      for (const char* answer : {"n", "\r", "y"}) {
        SCOPED_TRACE(std::string("answer ") + (answer[0] == '\r' ? "Enter" : answer));
        auto w = std::make_unique<FaultyWorld>();
        const auto before = w->session.Register;
        w->inject(fault, n);
        w->console.type(answer);
        const Screen next = w->run(Screen::EndSession);
        const bool saved = expectFilesTogether(*w, newBalance, {newRegister});
        expectNoTemporaryFile(*w, DataFiles);
        expectRegisterAsBefore(*w, before);
        // Only a save that put every file in place ends the program as one that worked; one
        // that stands but is still to be finished by the next start is reported too.
        const bool placed =
            saved && w->file("balance") == newBalance && w->file("checkreg") == newRegister;
        if (placed) {
          EXPECT_EQ(next, Screen::Exit);
          EXPECT_EQ(w->console.beeps(), 0);
          continue;
        }
        EXPECT_EQ(w->console.beeps(), 1);
        EXPECT_EQ(w->console.keysLeft(), 0u);
        if (answer[0] == 'y') {
          // The program ends on a cleared screen, as after a save that worked.
          EXPECT_EQ(next, Screen::Exit);
          EXPECT_EQ(w->console.rowText(17), std::string(80, ' '));
          continue;
        }
        EXPECT_EQ(w->console.textAt(17, 10, 38), " Files NOT Saved!  END Anyway? <Y/N>  ");
        EXPECT_EQ(w->console.cellAt(17, 10), (Cell{' ', 15, 4}));
        EXPECT_EQ(w->console.cellAt(17, 47), (Cell{' ', 7, 0}));
        // The session goes on at the main menu, where E or 9 can try again.
        ASSERT_EQ(next, Screen::MainMenu);
        w->files.failOperation(0);
        EXPECT_EQ(w->run(Screen::EndSession), Screen::Exit);
        EXPECT_EQ(w->file("balance"), newBalance);
        EXPECT_EQ(w->file("checkreg"), newRegister);
      }
    }
  }
}

// --- Sort Check File --------------------------------------------------------------------------

TEST(SortFaults, EveryFailedOperationLeavesAWholeFileAndNoEntryLost) {
  FaultyWorld clean;
  EXPECT_EQ(clean.run(Screen::SortCheckFile), Screen::MainMenu);
  const std::string newBalance = clean.file("balance");
  const std::string sorted = clean.file("checkreg");
  const auto sortedRegister = clean.session.Register;
  FaultyWorld saved;
  saved.run(Screen::ManualFileOutput);
  const std::string unsorted = saved.file("checkreg");
  const int operations = clean.files.operationCount();
  RecordProperty("operations", operations);
  // The save (16), the sort's read and its write (6), the reading back of both files (2).
  ASSERT_EQ(operations, 24);

  for (const Fault fault : Faults) {
    for (int n = 1; n <= operations; ++n) {
      SCOPED_TRACE(describe(fault, n, clean.files.log()));
      for (const ReturnContext context : {ReturnContext::MainMenu, ReturnContext::RectifySort}) {
        auto w = std::make_unique<FaultyWorld>();
        const auto before = w->session.Register;
        w->session.returnContext = context;
        w->inject(fault, n);
        EXPECT_EQ(w->run(Screen::SortCheckFile),
                  context == ReturnContext::RectifySort ? Screen::RectifyMenu : Screen::MainMenu);
        EXPECT_EQ(w->session.returnContext, context);
        expectFilesTogether(*w, newBalance, {unsorted, sorted});
        const std::string registerFile = w->file("checkreg");
        EXPECT_EQ(w->file(OtherArchiveName), OtherArchive);
        expectNoTemporaryFile(*w, DataFiles);
        // Either the register is as it was, or it is what the sorted file holds.
        if (w->session.Register != before) {
          EXPECT_EQ(w->session.Register, sortedRegister);
          EXPECT_EQ(registerFile, sorted);
        }
        EXPECT_EQ(w->session.Register.entryCount(), static_cast<int>(MixedEntries.size()));
        EXPECT_EQ(w->session.balance, Balance);
      }
    }
  }
}

// --- Output Archive File ----------------------------------------------------------------------

struct ArchiveCase {
  const char* name;
  bool earlierArchive;
  int operations;  // of a clean run
};

void prepareArchive(FaultyWorld& w, const ArchiveCase& c) {
  if (c.earlierArchive) {
    w.disk.put(ArchiveName, EarlierArchive);
  }
  w.console.typeLine("0188");
}

std::vector<RegisterEntry> openEntries() {
  std::vector<RegisterEntry> open;
  std::copy_if(MixedEntries.begin(), MixedEntries.end(), std::back_inserter(open),
               [](const RegisterEntry& entry) { return !isCleared(entry); });
  return open;
}

std::vector<RegisterEntry> registerEntries(const Session& session) {
  const auto entries = session.Register.entries();
  return {entries.begin(), entries.end()};
}

TEST(ArchiveFaults, EveryFailedOperationKeepsEveryEntryOrWritesTheWholeArchive) {
  // The reading of the archive (missing or there), three files and the marker written, four
  // renames and the marker removed.
  const ArchiveCase cases[] = {{"a first archive of the month", false, 22},
                               {"an archive of the month that exists", true, 22}};
  for (const ArchiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyWorld clean;
    prepareArchive(clean, c);
    EXPECT_EQ(clean.run(Screen::OutputArchive), Screen::RectifyMenu);
    const std::string newArchive = clean.file(ArchiveName);
    const std::string newBalance = clean.file("balance");
    const std::string newRegister = clean.file("checkreg");
    EXPECT_EQ(registerEntries(clean.session), openEntries());
    const int operations = clean.files.operationCount();
    RecordProperty(std::string(c.name) + ": operations", operations);
    ASSERT_EQ(operations, c.operations);
    std::set<std::string> kept = DataFiles;
    kept.insert(ArchiveName);
    const std::string oldArchive = c.earlierArchive ? EarlierArchive : "<missing>";

    for (const Fault fault : Faults) {
      for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE(describe(fault, n, clean.files.log()));
        auto w = std::make_unique<FaultyWorld>();
        const auto before = w->session.Register;
        prepareArchive(*w, c);
        EXPECT_EQ(w->run(Screen::OutputArchive), Screen::RectifyMenu);
        // The archive and the register files change together.
        const MemoryFileLayer disk = afterRestart(*w);
        const std::string archive = disk.contents(ArchiveName);
        expectOneOf(archive, {oldArchive, newArchive}, ArchiveName);
        const bool archived = archive == newArchive;
        EXPECT_EQ(disk.contents("balance"), archived ? newBalance : OldBalance);
        EXPECT_EQ(disk.contents("checkreg"), archived ? newRegister : OldRegister);
        EXPECT_EQ(w->file(OtherArchiveName), OtherArchive);
        expectNoTemporaryFile(*w, kept);
        if (archived) {
          EXPECT_EQ(registerEntries(w->session), openEntries());
          // A commit still to be finished by the next start is said to be so.
          const bool placed = w->file(ArchiveName) == newArchive &&
                              w->file("balance") == newBalance &&
                              w->file("checkreg") == newRegister;
          EXPECT_EQ(w->console.beeps(), placed ? 0 : 1);
        } else {
          // Every entry still there, and the user told so.
          expectRegisterAsBefore(*w, before);
          EXPECT_EQ(w->console.beeps(), 1);
          EXPECT_EQ(w->console.elapsedSeconds(), 3);
        }
        EXPECT_EQ(w->session.balance, Balance);

        // Once the disk works again the same month is archived whole, nothing twice.
        w->files.failOperation(0);
        w->console.typeLine("0188");
        EXPECT_EQ(w->run(Screen::OutputArchive), Screen::RectifyMenu);
        EXPECT_EQ(w->file(ArchiveName), newArchive);
        EXPECT_EQ(registerEntries(w->session), openEntries());
        expectNoTemporaryFile(*w, kept);
      }
    }
  }
}

TEST(ArchiveFaults, AFullDiskAtAnyByteKeepsEveryEntry) {
  FaultyWorld clean;
  prepareArchive(clean, {"", true, 0});
  clean.run(Screen::OutputArchive);
  const std::string newArchive = clean.file(ArchiveName);
  for (std::size_t space = 0; space < newArchive.size(); ++space) {
    SCOPED_TRACE("room for " + std::to_string(space) + " bytes");
    FaultyWorld w;
    const auto before = w.session.Register;
    prepareArchive(w, {"", true, 0});
    w.files.setDiskSpace(space);
    EXPECT_EQ(w.run(Screen::OutputArchive), Screen::RectifyMenu);
    EXPECT_EQ(w.file(ArchiveName), EarlierArchive);
    expectRegisterAsBefore(w, before);
    std::set<std::string> kept = DataFiles;
    kept.insert(ArchiveName);
    expectNoTemporaryFile(w, kept);
  }
}

// --- The printer stream -----------------------------------------------------------------------

// A base of its own, so that the sink is made before the session's printer over it.
struct FaultyPrinterPart {
  FaultyPrinterSink sink;
};

// A program whose printer fails where it is told to; the files are not involved.
struct PrinterWorld : detail::MemoryFiles, FaultyPrinterPart, SessionParts {
  PrinterWorld() : SessionParts(files, sink) {
    addExampleFiles(files);
    loadAutoPayees(session);
    loadAccountNames(session);
    session.balance = Balance;
  }
  Screen run(Screen screen) { return runOne(screen); }
  void inject(Fault fault, int n) {
    if (fault == Fault::Once) {
      sink.failOperation(n);
    } else {
      sink.failFromOperation(n);
    }
  }
};

// True when `part` is `whole` with some of its pieces left out, the rest in order.
bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t next = 0;
  for (const std::string& piece : whole) {
    if (next < part.size() && part[next] == piece) {
      ++next;
    }
  }
  return next == part.size();
}

// What a failure of the printer may cost: the piece of output that failed, nothing more.
void expectOnlyFailedPiecesLost(const FaultyPrinterSink& sink,
                                const std::vector<std::string>& cleanPieces) {
  EXPECT_TRUE(isSubsequence(sink.pieces(), cleanPieces));
  EXPECT_EQ(cleanPieces.size() - sink.pieces().size(),
            static_cast<std::size_t>(sink.failedOpens() + sink.failedWrites()));
}

struct PrintingPath {
  const char* name;
  void (*prepare)(PrinterWorld&);
  Screen screen;
  Screen next;
  void (*expectSession)(const PrinterWorld&);
};

void preparePrintAccount(PrinterWorld& w) {
  fillRegister(w.session, 55);  // two pages
  w.console.type(" ");
}

void expectRegisterOfFiftyFive(const PrinterWorld& w) {
  EXPECT_EQ(w.session.Register.entryCount(), 55);
  EXPECT_EQ(w.session.Register[55].payee, "Payee 55");
  EXPECT_EQ(w.session.balance, Balance);
}

void prepareCheckRun(PrinterWorld& w) {
  w.session.boldChecks = true;
  w.console.typeLine("101");     // the first check form
  w.console.typeLine("Jan 31");  // the date of the run
  w.console.typeLine("1");       // Oak Street Realty, 950.00
  w.console.type("Y");
  w.console.typeLine("X");
}

// The check is booked before it is printed, so a failing printer costs paper, not the entry.
void expectCheckBooked(const PrinterWorld& w) {
  EXPECT_EQ(w.session.Register.entryCount(), 1);
  EXPECT_EQ(w.session.Register[1], (RegisterEntry{101, 2, 950, "Oak Street Realty"}));
  EXPECT_EQ(w.session.balance, Balance - 950);
  EXPECT_EQ(w.session.checks.nextCheckNumber, 102);
}

const PrintingPath PrintingPaths[] = {
    {"Print Account", preparePrintAccount, Screen::PrintAccount, Screen::MainMenu,
     expectRegisterOfFiftyFive},
    {"the check printer", prepareCheckRun, Screen::CheckPrinter, Screen::MainMenu,
     expectCheckBooked},
};

TEST(PrinterFaults, EveryFailedOperationLosesOnlyItsPieceAndThePrintingGoesOn) {
  for (const PrintingPath& path : PrintingPaths) {
    SCOPED_TRACE(path.name);
    PrinterWorld clean;
    path.prepare(clean);
    EXPECT_EQ(clean.run(path.screen), path.next);
    const std::vector<std::string> cleanPieces = clean.sink.pieces();
    const int operations = clean.sink.operationCount();
    RecordProperty(std::string(path.name) + ": operations", operations);
    ASSERT_GT(operations, 2);

    for (const Fault fault : Faults) {
      for (int n = 1; n <= operations; ++n) {
        SCOPED_TRACE("printer operation " + std::to_string(n) + " fails " +
                     (fault == Fault::Once ? "once" : "and every one after it"));
        auto w = std::make_unique<PrinterWorld>();
        path.prepare(*w);
        w->inject(fault, n);
        EXPECT_EQ(w->run(path.screen), path.next);
        EXPECT_EQ(w->console.keysLeft(), 0u);
        expectOnlyFailedPiecesLost(w->sink, cleanPieces);
        path.expectSession(*w);
        EXPECT_EQ(w->files.names(),
                  (std::vector<std::string>{"account.dat", "accthelp.mnu", "autochk.dat"}));

        // The next job, with the printer back, is printed whole from the start of a line.
        if (fault == Fault::FromThenOn && path.screen == Screen::PrintAccount) {
          w->sink.failOperation(0);
          const std::size_t printedBefore = w->sink.pieces().size();
          w->console.type(" ");
          EXPECT_EQ(w->run(path.screen), path.next);
          const std::vector<std::string> nextJob(w->sink.pieces().begin() + printedBefore,
                                                 w->sink.pieces().end());
          EXPECT_EQ(nextJob, cleanPieces);
        }
      }
    }
  }
}

TEST(PrinterFaults, AnUnpluggedPrinterLosesThePrintoutAndNothingElse) {
  for (const bool failOpens : {true, false}) {
    SCOPED_TRACE(failOpens ? "opens fail" : "writes fail");
    SessionFixture f;
    addExampleFiles(f.files);
    fillRegister(f.session, 12);
    const auto before = f.session.Register;
    f.printerSink.failOpens(failOpens);
    f.printerSink.failWrites(!failOpens);
    f.console.type(" ");
    EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::MainMenu);
    EXPECT_EQ(f.printed(), "");
    EXPECT_EQ(f.session.Register, before);
    EXPECT_FALSE(f.printerSink.isOpen());

    // Plugged in again, the next printout is whole.
    f.printerSink.failOpens(false);
    f.printerSink.failWrites(false);
    f.console.type(" ");
    f.session.returnContext = ReturnContext::RectifyPrint;
    EXPECT_EQ(f.runOne(Screen::PrintAccount), Screen::RectifyMenu);
    SessionFixture reference;
    fillRegister(reference.session, 12);
    reference.console.type(" ");
    reference.runOne(Screen::PrintAccount);
    EXPECT_EQ(f.printerSink.jobs().back(), reference.printed());
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The printer file in a folder where it cannot be made, or on a device that is always full.
class PrinterFileFaults : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tallymate-printer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::permissions(folder_ / "read-only", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignoredError_);
    std::filesystem::remove_all(folder_);
  }

  // Prints a register of three entries through a printer file at `path`.
  static void printThrough(const std::filesystem::path& path) {
    FilePrinterSink sink(path);
    printThrough(sink, 3);
  }
  static void printThrough(PrinterSink& sink, int entries) {
    MemoryFileLayer files;
    SessionParts parts(files, sink);
    fillRegister(parts.session, entries);
    const auto before = parts.session.Register;
    parts.console.type(" ");
    EXPECT_EQ(parts.runOne(Screen::PrintAccount), Screen::MainMenu);
    EXPECT_EQ(parts.session.Register, before);
    EXPECT_EQ(files.names(), std::vector<std::string>{});
  }

  std::filesystem::path folder_;
  std::error_code ignoredError_;
};

TEST_F(PrinterFileFaults, AFolderWhereThePrinterFileCannotBeMade) {
  std::ofstream(folder_ / "a-file") << "not a folder";
  const std::filesystem::path paths[] = {
      folder_ / "missing" / "printer.prn",
      folder_ / "a-file" / "printer.prn",
      "/proc/tallymate-printer.prn",
  };
  for (const std::filesystem::path& path : paths) {
    SCOPED_TRACE(path.string());
    printThrough(path);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
  EXPECT_EQ(readFile(folder_ / "a-file"), "not a folder");

  // Once the folder is there, the next printout arrives whole.
  std::filesystem::create_directories(folder_ / "missing");
  printThrough(folder_ / "missing" / "printer.prn");
  SessionFixture reference;
  fillRegister(reference.session, 3);
  reference.console.type(" ");
  reference.runOne(Screen::PrintAccount);
  EXPECT_EQ(readFile(folder_ / "missing" / "printer.prn"), reference.printed());
}

TEST_F(PrinterFileFaults, AReadOnlyFolder) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "the superuser writes into a read-only folder; /proc stands in for it above";
  }
  std::filesystem::create_directories(folder_ / "read-only");
  std::filesystem::permissions(folder_ / "read-only", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  printThrough(folder_ / "read-only" / "printer.prn");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "read-only" / "printer.prn"));
}

TEST_F(PrinterFileFaults, ADeviceThatIsAlwaysFull) {
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  printThrough("/dev/full");
}

// A printer command that goes away after a few bytes: the rest of the printout is lost and the
// program, which gets failed writes instead of SIGPIPE, goes on.
TEST_F(PrinterFileFaults, APrinterCommandThatStopsReading) {
  for (const char* command : {"head -c 10 >/dev/null", "exit 3", "/nonexistent/printer"}) {
    SCOPED_TRACE(command);
    CommandPrinterSink sink(command);
    printThrough(sink, 55);
  }
}

}  // namespace
}  // namespace tally::test
