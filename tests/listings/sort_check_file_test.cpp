// Sort Check File: save, sort the register file by document number, read it back; a failure
// at any step leaves the register file whole, no temporary file, and the register in memory
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_commit.h"
#include "listings/listing_screens.h"
#include "support/faulty_session_fixture.h"
#include "support/memory_file_layer.h"
#include "support/register_data.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

// Every kind of document number, out of order.
void addMixedRegister(Session& session) {
  const RegisterEntry entries[] = {
      {531589, 49, 35.75f, "^ AUTO WITHDRAWAL ^"},   // cleared withdrawal of 03-15-89
      {150002, 50, 250, "<< DEPOSIT >>"},            // open deposit
      {40, 3, 20, "Forty"},                          // check
      {650012, 50, 100, "<< DEPOSIT >>"},            // cleared deposit
      {123189, 49, 12, "^ AUTO WITHDRAWAL ^"},       // withdrawal of 12-31-89
      {5, 1, 1.5f, "Check five with a long payee"},  // check, payee cut to 20 in the file
      {625030, 48, 5, "{{ SERVICE }}"},              // service charge
      {10190, 49, 7, "^ AUTO WITHDRAWAL ^"},         // withdrawal of 01-01-90
      {500123, 2, 9.99f, "Cleared check"},           // cleared check
      {650031, 50, 60, "~~ AUTOMATIC ~~"},           // automatic deposit
      {12345, 4, 3, "Big check number"},             // a check number in the date range
      {150001, 50, 0.05f, "<< DEPOSIT >>"},          // open deposit
  };
  for (const RegisterEntry& entry : entries) {
    session.Register.append(entry);
  }
  session.balance = 123.45f;
}

const std::string SortedFile =
    "000005,01,1.5,\"Check five with a lo\"\r\n"
    "000040,03,20,\"Forty               \"\r\n"
    "010190,49,7,\"^ AUTO WITHDRAWAL ^ \"\r\n"
    "012345,04,3,\"Big check number    \"\r\n"
    "123189,49,12,\"^ AUTO WITHDRAWAL ^ \"\r\n"
    "150001,50,.05,\"<< DEPOSIT >>       \"\r\n"
    "150002,50,250,\"<< DEPOSIT >>       \"\r\n"
    "500123,02,9.99,\"Cleared check       \"\r\n"
    "531589,49,35.75,\"^ AUTO WITHDRAWAL ^ \"\r\n"
    "625030,48,5,\"{{ SERVICE }}       \"\r\n"
    "650012,50,100,\"<< DEPOSIT >>       \"\r\n"
    "650031,50,60,\"~~ AUTOMATIC ~~     \"\r\n";

const std::vector<float> SortedNumbers = {5,      40,     10190,  12345,  123189, 150001,
                                          150002, 500123, 531589, 625030, 650012, 650031};

TEST(SortCheckFile, PutsEveryKindOfDocumentInOrder) {
  SessionFixture f;
  addMixedRegister(f.session);
  f.console.place(5, 5);
  f.console.write("left from the menu");
  EXPECT_EQ(f.runOne(Screen::SortCheckFile), Screen::MainMenu);

  EXPECT_EQ(f.files.contents("checkreg"), SortedFile);
  EXPECT_EQ(f.files.contents("balance"), "123.45\r\n");
  EXPECT_EQ(docNumbers(f.session), SortedNumbers);
  // The register now holds what the file holds.
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{5, 1, 1.5f, "Check five with a lo"}));
  EXPECT_EQ(f.session.Register[6], (RegisterEntry{150001, 50, 0.05f, "<< DEPOSIT >>       "}));
  EXPECT_EQ(f.session.Register[12], (RegisterEntry{650031, 50, 60, "~~ AUTOMATIC ~~     "}));
  EXPECT_EQ(f.session.balance, 123.45f);
  // Nothing but the two files; no temporary file is left.
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"balance", "checkreg"}));
  EXPECT_EQ(f.trimmedRow(5), "");
}

TEST(SortCheckFile, SortedRegisterComesBackUnchanged) {
  SessionFixture f;
  addMixedRegister(f.session);
  f.runOne(Screen::SortCheckFile);
  const auto sorted = f.session.Register;
  f.runOne(Screen::SortCheckFile);
  EXPECT_EQ(f.session.Register, sorted);
  EXPECT_EQ(f.session.Register.entryCount(), 12);
  EXPECT_EQ(f.files.contents("checkreg"), SortedFile);
}

TEST(SortCheckFile, EmptyRegisterStaysEmpty) {
  SessionFixture f;
  f.files.put("checkreg", "000001,01,1,\"OLD                 \"\r\n");
  f.session.balance = -7.5f;
  EXPECT_EQ(f.runOne(Screen::SortCheckFile), Screen::MainMenu);
  EXPECT_EQ(f.files.contents("checkreg"), "");
  EXPECT_EQ(f.files.contents("balance"), "-7.5\r\n");
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.session.balance, -7.5f);
}

TEST(SortCheckFile, ReturnsToTheRectifyMenuOnlyFromRemoveReturnedDocuments) {
  const std::pair<ReturnContext, Screen> cases[] = {
      {ReturnContext::MainMenu, Screen::MainMenu},
      {ReturnContext::ReturnedCheck, Screen::MainMenu},
      {ReturnContext::ReturnedWithdrawal, Screen::MainMenu},
      {ReturnContext::RectifySort, Screen::RectifyMenu}};
  for (const auto& [context, screen] : cases) {
    SessionFixture f;
    addMixedRegister(f.session);
    f.session.returnContext = context;
    EXPECT_EQ(f.runOne(Screen::SortCheckFile), screen) << "context " << static_cast<int>(context);
    EXPECT_EQ(f.session.returnContext, context);
    EXPECT_EQ(docNumbers(f.session), SortedNumbers) << "context " << static_cast<int>(context);
  }
}

// A session whose files pass through a file layer that can fail any single operation.
struct FaultyDiskFixture : FaultySessionFixture {
  FaultyDiskFixture() {
    disk.put("checkreg", OldFile);
    disk.put("balance", "1\r\n");
    addMixedRegister(session);
  }
  Screen run() { return sortCheckFile(session, console); }
  // The file operations of a run in which nothing fails.
  static std::vector<std::string> cleanRunLog() {
    FaultyDiskFixture clean;
    clean.run();
    return clean.files.log();
  }
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names = disk.names();
    std::erase(names, "checkreg");
    std::erase(names, "balance");
    return names;
  }

  static constexpr const char* OldFile = "000001,01,1,\"OLD                 \"\r\n";
};

std::string unsortedFile() {
  SessionFixture f;
  addMixedRegister(f.session);
  f.runOne(Screen::ManualFileOutput);
  return f.files.contents("checkreg");
}

std::size_t positionOf(const std::vector<std::string>& log, const std::string& operation,
                       int occurrence = 1) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == operation && --occurrence == 0) {
      return i + 1;
    }
  }
  ADD_FAILURE() << "no operation " << operation;
  return 0;
}

TEST(SortCheckFileFailures, CleanRunSavesSortsAndReadsBackInThatOrder) {
  FaultyDiskFixture f;
  f.run();
  const auto& log = f.files.log();
  const std::size_t saved = positionOf(log, "rename checkreg.tmp checkreg", 1);
  const std::size_t sortRead = positionOf(log, "read checkreg", 1);
  const std::size_t sorted = positionOf(log, "rename checkreg.tmp checkreg", 2);
  const std::size_t reloaded = positionOf(log, "read checkreg", 2);
  EXPECT_LT(positionOf(log, "rename balance.tmp balance"), saved);
  EXPECT_LT(saved, sortRead);
  EXPECT_LT(sortRead, sorted);
  EXPECT_LT(sorted, reloaded);
  EXPECT_LT(reloaded, positionOf(log, "read balance"));
  EXPECT_EQ(f.disk.contents("checkreg"), SortedFile);
  EXPECT_TRUE(f.leftovers().empty());
}

TEST(SortCheckFileFailures, SortWhoseWriteFailsLeavesFileAndRegisterAsTheyWere) {
  const std::vector<std::string> cleanLog = FaultyDiskFixture::cleanRunLog();
  FaultyDiskFixture f;
  const auto before = f.session.Register;
  f.files.failOperation(static_cast<int>(positionOf(cleanLog, "write checkreg.tmp", 2)));
  EXPECT_EQ(f.run(), Screen::MainMenu);
  EXPECT_EQ(f.files.failureCount(), 1);
  // The file holds the register as saved, unsorted and whole.
  EXPECT_EQ(f.disk.contents("checkreg"), unsortedFile());
  EXPECT_TRUE(f.leftovers().empty());
  EXPECT_EQ(f.session.Register, before);
  EXPECT_EQ(f.session.Register.entryCount(), 12);
  EXPECT_EQ(f.session.Register[6].payee, "Check five with a long payee");
  // Nothing is read back after a failed sort.
  EXPECT_EQ(std::count(f.files.log().begin(), f.files.log().end(), "read checkreg"), 1);
}

TEST(SortCheckFileFailures, FullDiskDuringTheSort) {
  const std::string unsorted = unsortedFile();
  FaultyDiskFixture f;
  const auto before = f.session.Register;
  // Room for the balance and the saved register, and for half of the sorted one.
  f.files.setDiskSpace(std::string("123.45\r\n").size() + unsorted.size() + unsorted.size() / 2);
  f.run();
  EXPECT_EQ(f.disk.contents("checkreg"), unsorted);
  EXPECT_TRUE(f.leftovers().empty());
  EXPECT_EQ(f.session.Register, before);
}

TEST(SortCheckFileFailures, SaveThatFailsIsNotSortedOrReadBack) {
  FaultyDiskFixture f;
  const auto before = f.session.Register;
  f.files.failOperation(
      static_cast<int>(positionOf(FaultyDiskFixture::cleanRunLog(), "write checkreg.tmp", 1)));
  f.session.returnContext = ReturnContext::RectifySort;
  EXPECT_EQ(f.run(), Screen::RectifyMenu);
  EXPECT_EQ(f.disk.contents("checkreg"), FaultyDiskFixture::OldFile);
  EXPECT_TRUE(f.leftovers().empty());
  EXPECT_EQ(f.session.Register, before);
  EXPECT_EQ(f.session.Register.entryCount(), 12);
  EXPECT_EQ(std::count(f.files.log().begin(), f.files.log().end(), "read checkreg"), 0);
}

// A register file that cannot be read back would empty the register, and the next save would
// write that empty register over the file.
TEST(SortCheckFileFailures, RegisterFileThatCannotBeReadBackKeepsTheRegister) {
  const std::vector<std::string> cleanLog = FaultyDiskFixture::cleanRunLog();
  FaultyDiskFixture f;
  const auto before = f.session.Register;
  f.files.failOperation(static_cast<int>(positionOf(cleanLog, "read checkreg", 2)));
  f.run();
  EXPECT_EQ(f.disk.contents("checkreg"), SortedFile);
  EXPECT_EQ(f.session.Register.entryCount(), 12);
  EXPECT_EQ(f.session.Register, before);
}

// Every single operation of the sort made to fail in turn.
TEST(SortCheckFileFailures, AnyFailedStepLeavesAWholeFileAndASoundRegister) {
  const std::vector<std::string> cleanLog = FaultyDiskFixture::cleanRunLog();
  const std::string unsorted = unsortedFile();
  const std::size_t sortRead = positionOf(cleanLog, "read checkreg", 1);
  const std::size_t reloadRead = positionOf(cleanLog, "read checkreg", 2);

  for (std::size_t n = 1; n <= cleanLog.size(); ++n) {
    FaultyDiskFixture f;
    const auto before = f.session.Register;
    f.files.failOperation(static_cast<int>(n));
    f.run();
    SCOPED_TRACE("failed: " + cleanLog[n - 1]);
    // What the next start finds, once it has finished a commit the failure interrupted.
    MemoryFileLayer afterRestart = f.disk;
    recoverInterruptedCommit(afterRestart);
    EXPECT_EQ(afterRestart.names(), (std::vector<std::string>{"balance", "checkreg"}));
    const std::string file = afterRestart.contents("checkreg");
    if (n >= sortRead && n < reloadRead) {
      EXPECT_EQ(file, unsorted);
    } else if (n < sortRead) {
      // The save is whole or not made at all: the balance goes with the register file.
      EXPECT_TRUE(file == FaultyDiskFixture::OldFile || file == unsorted || file == SortedFile);
      EXPECT_EQ(file == FaultyDiskFixture::OldFile, afterRestart.contents("balance") == "1\r\n");
    } else {
      EXPECT_EQ(file, SortedFile);
    }
    // The read-back of checkreg or of balance (the read after it) that fails keeps the register.
    if (n <= reloadRead + 1 && f.session.Register == before) {
      // The register in memory keeps its order and its long payee.
      EXPECT_EQ(f.session.Register, before);
      EXPECT_EQ(f.session.Register.entryCount(), 12);
    } else {
      EXPECT_EQ(docNumbers(f.session), SortedNumbers);
    }
    EXPECT_EQ(f.session.balance, 123.45f);
  }
}

}  // namespace
}  // namespace tally::test
