#include "files/register_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "devices/printer.h"
#include "files/file_commit.h"
#include "files/register_line.h"
#include "session/session.h"
#include "support/case_name.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"
#include "support/session_fixture.h"

namespace tally {
namespace {

using test::CaseName;

using test::FaultyFileLayer;
using test::MemoryFileLayer;
using test::SessionFixture;

std::string payeeField(const std::string& text) {
  std::string field = text.substr(0, PayeeFieldWidth);
  field.resize(PayeeFieldWidth, ' ');
  return field;
}

std::string registerFileOf(int records) {
  std::string contents;
  for (int k = 1; k <= records; ++k) {
    contents += registerLine({static_cast<float>(k), 1, static_cast<float>(k), "P"});
  }
  return contents;
}

class RegisterFiles : public ::testing::Test, protected SessionFixture {
 protected:
  RegisterFiles() { clock.set(CalendarDate{1989, 3, 15}); }

  void addEntry(const RegisterEntry& entry) { session.Register.append(entry); }
};

TEST_F(RegisterFiles, SaveWritesTheBalanceAndOneLinePerEntry) {
  session.balance = 123456.78f;
  addEntry({1234, 5, 12.5f, "ACME HARDWARE"});
  addEntry({150007, 50, 250, "<< DEPOSIT >>"});
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
  EXPECT_EQ(files.contents("balance"), "123456.8\r\n");
  EXPECT_EQ(files.contents("checkreg"),
            "001234,05,12.5,\"ACME HARDWARE       \"\r\n"
            "150007,50,250,\"<< DEPOSIT >>       \"\r\n");
  EXPECT_EQ(files.names(), (std::vector<std::string>{"balance", "checkreg"}));
  EXPECT_EQ(session.Register[1].payee, "ACME HARDWARE") << "memory keeps the payee whole";
}

TEST_F(RegisterFiles, SaveOfAnEmptyRegisterLeavesAnEmptyRegisterFile) {
  files.put("checkreg", registerFileOf(3));
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
  EXPECT_EQ(files.contents("checkreg"), "");
  EXPECT_EQ(files.contents("balance"), "0\r\n");
}

// Both files are written whole, then named by the commit marker, and only then put in place.
TEST_F(RegisterFiles, SaveCommitsBothFilesUnderOneMarker) {
  FaultyFileLayer faulty(files);
  Session watched(faulty, printer, clock);
  EXPECT_EQ(saveRegisterFiles(watched), CommitResult::Done);
  EXPECT_EQ(faulty.log(), test::RegisterSaveLog);
}

// Whatever single operation fails, the next start finds both old files or both new ones, and
// nothing else; a save reported as done has put both new files in place.
TEST_F(RegisterFiles, AFailedSaveNeverLeavesTheFilesApart) {
  files.put("balance", "10\r\n");
  files.put("checkreg", registerFileOf(2));
  addEntry({1, 1, 1, "new"});
  session.balance = 99;
  for (int failing = 1;; ++failing) {
    MemoryFileLayer copy = files;
    FaultyFileLayer faulty(copy);
    faulty.failOperation(failing);
    Session watched(faulty, printer, clock);
    watched.Register = session.Register;
    watched.balance = session.balance;
    const bool saved = saveRegisterFiles(watched) != CommitResult::Refused;
    if (faulty.failureCount() == 0) {
      EXPECT_TRUE(saved);
      break;
    }
    SCOPED_TRACE(faulty.log().back());
    recoverInterruptedCommit(copy);
    const bool balanceNew = copy.contents("balance") == "99\r\n";
    const bool registerNew = copy.contents("checkreg") == registerLine({1, 1, 1, "new"});
    EXPECT_TRUE(balanceNew || copy.contents("balance") == "10\r\n");
    EXPECT_TRUE(registerNew || copy.contents("checkreg") == registerFileOf(2));
    EXPECT_EQ(balanceNew, registerNew);
    EXPECT_TRUE(!saved || balanceNew);
    EXPECT_EQ(copy.names(), (std::vector<std::string>{"balance", "checkreg"}));
  }
}

TEST_F(RegisterFiles, SaveAndLoadGiveBackTheRegisterAsTheFileKeepsIt) {
  const RegisterEntry entries[] = {
      {1234, 5, 12.5f, "ACME HARDWARE"},
      {-17, 3, -0.05f, "Smith, Jones and Company Ltd."},
      {31589, 49, 35.75f, "^ AUTO WITHDRAWAL ^"},
      {625030, 48, 5, "{{ SERVICE }}"},
      {1125001, 48, 5, "Say \"hi\""},
  };
  for (const RegisterEntry& entry : entries) {
    addEntry(entry);
  }
  session.balance = -1234.56f;
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
  session.Register.assign({});
  session.balance = 0;
  loadRegisterFiles(session);
  ASSERT_EQ(session.Register.entryCount(), 5);
  EXPECT_EQ(session.balance, -1234.56f);
  for (int k = 1; k <= 5; ++k) {
    RegisterEntry expected = entries[static_cast<std::size_t>(k - 1)];
    expected.payee = payeeField(expected.payee);
    if (k == 5) {
      expected.payee = payeeField("Say 'hi'");
    }
    EXPECT_EQ(session.Register[k], expected) << "entry " << k;
  }
}

struct LoadCase {
  const char* name;
  std::string contents;
  int entryCount;
};

class RegisterFileLoading : public RegisterFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RegisterFileLoading, CountsTheEntries) {
  session.Register.assign(std::vector<RegisterEntry>(7));
  files.put("checkreg", GetParam().contents);
  loadRegisterFiles(session);
  EXPECT_EQ(session.Register.entryCount(), GetParam().entryCount);
}

const LoadCase loadCases[] = {
    {"empty file", "", 0},
    {"only Ctrl-Z", "\x1a", 0},
    {"one record with document number 0", "000000,00,0,\"                    \"\r\n", 0},
    {"one real entry", "000101,05,12.5,\"A                   \"\r\n", 1},
    {"two records, the first numbered 0", "000000,00,0,\"\"\r\n000001,01,1,\"\"\r\n", 2},
    {"a last line without line end", "000001,01,1,\"A\"\r\n000002,01,1,\"B\"", 2},
    {"Ctrl-Z after the records",
     "000001,01,1,\"A\"\r\n\x1a"
     "000002,01,1,\"B\"\r\n",
     1},
    {"200 records", registerFileOf(200), 200},
    {"200 records and empty lines after them", registerFileOf(200) + "\r\n\r\n", 200},
    {"a truncated last record still counts", "000001,01,1,\"A\"\r\n0000", 2},
    {"LF line ends", "000001,01,1,\"A\"\n000002,01,1,\"B\"\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Files, RegisterFileLoading, ::testing::ValuesIn(loadCases), CaseName{});

// Taking the first 200 entries would let the next save cut off the rest for good.
TEST_F(RegisterFiles, ARegisterFileLongerThanTheRegisterIsNeverTakenOrWrittenOver) {
  files.put("checkreg", registerFileOf(250));
  files.put("balance", "12\r\n");
  const StoredRegister read = readRegisterFiles(files);
  EXPECT_FALSE(read.entries);
  EXPECT_EQ(read.balance, 12);
  EXPECT_EQ(read.unreadable,
            (std::vector<UnreadableFile>{{"checkreg", FileTrouble::TooManyEntries, 250}}));

  addEntry({1, 1, 1, "kept"});
  EXPECT_FALSE(loadRegisterFiles(session));
  EXPECT_EQ(session.Register.entryCount(), 1) << "the register stays as it was";
  EXPECT_EQ(session.balance, 12);
  EXPECT_TRUE(session.dataFilesUnreadable);
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Refused);
  EXPECT_EQ(files.contents("checkreg"), registerFileOf(250));
  EXPECT_EQ(files.contents("balance"), "12\r\n");
}

// A register file that holds something, but not one line the program could have written or a
// user could have typed: taken for an empty register, it would be written over at the next
// save.
struct NoRegisterLineCase {
  const char* name;
  std::string contents;
};

class NoRegisterLine : public RegisterFiles,
                       public ::testing::WithParamInterface<NoRegisterLineCase> {};

TEST_P(NoRegisterLine, IsNamedAndNeverWrittenOver) {
  const std::string contents = GetParam().contents;
  files.put("checkreg", contents);
  files.put("balance", "12\r\n");
  const StoredRegister read = readRegisterFiles(files);
  EXPECT_FALSE(read.entries);
  EXPECT_EQ(read.unreadable,
            (std::vector<UnreadableFile>{{"checkreg", FileTrouble::NoRegisterLine}}));

  EXPECT_FALSE(loadRegisterFiles(session));
  EXPECT_TRUE(session.dataFilesUnreadable);
  addEntry({1, 1, 1, "typed"});
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Refused);
  EXPECT_EQ(files.contents("checkreg"), contents);
}

const NoRegisterLineCase noRegisterLineCases[] = {
    {"NUL bytes", std::string(4096, '\0')},
    {"NUL bytes with line ends", std::string(40, '\0') + "\r\n" + std::string(40, '\0') + "\r\n"},
    {"binary bytes",
     "\x7f"
     "ELF\x02\x01\x01\xff\xfe\x10,\x01"},
    {"a text of words", "Dear diary,\r\ntoday I balanced my checkbook.\r\n"},
    {"numbers without a payee", "12 34 56\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, NoRegisterLine, ::testing::ValuesIn(noRegisterLineCases),
                         CaseName{});

// A file of real register lines is read by the program's lenient rules even where some of its
// lines are damaged: only a file without one register line is refused.
TEST_F(RegisterFiles, AFewBadLinesAmongRegisterLinesStillLoad) {
  for (const std::string& damaged : std::vector<std::string>{
           "000001,01,1,\"A\"\r\n" + std::string(30, '\0') + "\r\n",
           "garbage\r\n000001,01,1,\"A\"\r\n", "000001,01,1,\"A\"\r\n\xff\xfe,,\r\n"}) {
    files.put("checkreg", damaged);
    EXPECT_TRUE(loadRegisterFiles(session)) << damaged;
    EXPECT_GE(session.Register.entryCount(), 1) << damaged;
  }
}

// An editor leaves empty lines at the end of a file it saved; none of them is a record.
struct TrailingLinesCase {
  const char* name;
  std::string ending;
};

class TrailingEmptyLines : public RegisterFiles,
                           public ::testing::WithParamInterface<TrailingLinesCase> {};

TEST_P(TrailingEmptyLines, AreNoRecordsOfAnyDataFile) {
  const std::string ending = GetParam().ending;
  files.put("checkreg", registerFileOf(2) + ending);
  EXPECT_TRUE(loadRegisterFiles(session));
  EXPECT_EQ(session.Register.entryCount(), 2);
  files.put("checkreg", ending);
  EXPECT_TRUE(loadRegisterFiles(session));
  EXPECT_EQ(session.Register.entryCount(), 0);

  // Slots and names past the last record keep what they held.
  const AutoPayee earlier{"Old", "Road", "City", "Memo", 9, 9};
  session.AutoPayees[2] = earlier;
  files.put("autochk.dat", "Gas Co,1 Pipe Rd,Town,Gas,35.5,13\r\n" + ending);
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], (AutoPayee{"Gas Co", "1 Pipe Rd", "Town", "Gas", 35.5f, 13}));
  EXPECT_EQ(session.AutoPayees[2], earlier);
  session.AccountNames[3] = "Kept";
  files.put("account.dat", "Rent\r\nFood\r\n" + ending);
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[2], "Food");
  EXPECT_EQ(session.AccountNames[3], "Kept");
}

const TrailingLinesCase trailingLinesCases[] = {
    {"one empty line", "\r\n"},      {"three empty lines", "\r\n\r\n\r\n"},
    {"a line of blanks", "   \r\n"}, {"blanks without a line end", "  "},
    {"LF line ends", "\n\n"},        {"empty lines before a Ctrl-Z", "\r\n\r\n\x1a\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, TrailingEmptyLines, ::testing::ValuesIn(trailingLinesCases),
                         CaseName{});

TEST_F(RegisterFiles, EmptyLinesBeforeTheLastRecordStayFields) {
  files.put("account.dat", "Rent\r\n\r\nFood\r\n\r\n");
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[2], "");
  EXPECT_EQ(session.AccountNames[3], "Food");
  files.put("checkreg", "000001,01,1,\"A\"\r\n\r\n000002,01,1,\"B\"\r\n\r\n");
  loadRegisterFiles(session);
  EXPECT_EQ(session.Register.entryCount(), 3) << "the empty line between is read as it always was";
}

// The readers work on a file layer alone: a folder read without any session.
TEST_F(RegisterFiles, TheFilesAreReadWithoutASession) {
  files.put("checkreg", registerFileOf(2) + "\r\n");
  files.put("balance", "-7.5\r\n");
  files.put("CHK1126.ACV", "000003,05,12.5,\"X\"\r\n000004,05");
  const StoredRegister stored = readRegisterFiles(files);
  ASSERT_TRUE(stored.entries);
  EXPECT_EQ(stored.entries->size(), 2u);
  EXPECT_EQ(stored.entries->at(1).docNumber, 2);
  EXPECT_EQ(stored.balance, -7.5f);
  EXPECT_TRUE(stored.readable());

  const FileRead archive = files.read("CHK1126.ACV");
  ASSERT_TRUE(archive.found());
  const RegisterRecords records = readRegisterRecords(archive.contents());
  ASSERT_EQ(records.entries.size(), 2u);
  EXPECT_EQ(records.entries[0], (RegisterEntry{3, 5, 12.5f, "X"}));
  EXPECT_EQ(records.entries[1], (RegisterEntry{4, 5, 0, ""}));
  EXPECT_TRUE(records.lastRecordPartial);

  EXPECT_TRUE(files.read("CHK1226.ACV").isMissing()) << "a missing file is no trouble";
  FaultyFileLayer faulty(files);
  faulty.failFromOperation(1);
  const StoredRegister unreadable = readRegisterFiles(faulty);
  EXPECT_FALSE(unreadable.entries);
  EXPECT_FALSE(unreadable.balance);
  EXPECT_EQ(unreadable.unreadable,
            (std::vector<UnreadableFile>{{"checkreg", FileTrouble::ReadError, 0, EIO},
                                         {"balance", FileTrouble::ReadError, 0, EIO}}));
}

TEST_F(RegisterFiles, FieldsOfATruncatedRecordKeepTheirValues) {
  session.Register[2] = {77, 7, 7.5f, "old"};
  files.put("checkreg", "000001,01,1,\"A\"\r\n000003,04");
  loadRegisterFiles(session);
  ASSERT_EQ(session.Register.entryCount(), 2);
  EXPECT_EQ(session.Register[2], (RegisterEntry{3, 4, 7.5f, "old"}));
}

TEST_F(RegisterFiles, AMissingRegisterFileIsAnEmptyRegister) {
  session.Register.assign(std::vector<RegisterEntry>(5));
  files.put("balance", "42\r\n");
  loadRegisterFiles(session);
  EXPECT_EQ(session.Register.entryCount(), 0);
  EXPECT_EQ(session.balance, 42);
}

TEST_F(RegisterFiles, BalanceIsReadAsOneNumber) {
  files.put("checkreg", "");
  files.put("balance", "123456.78\r\n");
  loadRegisterFiles(session);
  EXPECT_EQ(session.balance, 123456.78f);
  files.put("balance", " -.5 \r\n7\r\n");
  loadRegisterFiles(session);
  EXPECT_EQ(session.balance, -0.5f);
}

TEST_F(RegisterFiles, SavedBalanceComesBackWithSevenDigits) {
  session.balance = 123456.78f;
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
  session.balance = 0;
  loadRegisterFiles(session);
  EXPECT_EQ(session.balance, 123456.8f);
}

TEST_F(RegisterFiles, AMissingOrEmptyBalanceFileLeavesTheBalance) {
  session.balance = 12.5f;
  loadRegisterFiles(session);
  EXPECT_EQ(session.balance, 12.5f);
  files.put("balance", "");
  loadRegisterFiles(session);
  EXPECT_EQ(session.balance, 12.5f);
}

TEST_F(RegisterFiles, AnUnreadableFileIsKeptAndNeverWrittenOver) {
  files.put("checkreg", registerFileOf(3));
  files.put("balance", "5\r\n");
  FaultyFileLayer faulty(files);
  faulty.failFromOperation(1);  // every read fails; the files are still there
  Session watched(faulty, printer, clock);
  watched.Register.assign(std::vector<RegisterEntry>(3));
  watched.balance = 8;
  EXPECT_FALSE(loadRegisterFiles(watched));
  EXPECT_EQ(watched.Register.entryCount(), 3) << "the register stays as it was";
  EXPECT_EQ(watched.balance, 8);
  EXPECT_TRUE(watched.dataFilesUnreadable);

  Session onHealthyDisk(files, printer, clock);
  onHealthyDisk.dataFilesUnreadable = true;
  EXPECT_EQ(saveRegisterFiles(onHealthyDisk), CommitResult::Refused);
  EXPECT_EQ(files.contents("checkreg"), registerFileOf(3));
  EXPECT_EQ(files.contents("balance"), "5\r\n");
}

TEST_F(RegisterFiles, MissingFilesAreTheEmptyStateAndCanBeWritten) {
  session.Register.assign(std::vector<RegisterEntry>(2));
  EXPECT_TRUE(loadRegisterFiles(session));
  EXPECT_EQ(session.Register.entryCount(), 0);
  EXPECT_FALSE(session.dataFilesUnreadable);
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
}

TEST_F(RegisterFiles, GarbageNeverBreaksTheLoaders) {
  std::mt19937 random(26);
  for (int round = 0; round < 300; ++round) {
    std::string garbage(random() % 4096, '\0');
    for (char& ch : garbage) {
      ch = static_cast<char>(random() % 256);
    }
    for (const char* name : {"checkreg", "balance", "autochk.dat", "account.dat"}) {
      files.put(name, garbage);
    }
    loadRegisterFiles(session);
    loadAutoPayees(session);
    loadAccountNames(session);
    ASSERT_GE(session.Register.entryCount(), 0);
    ASSERT_LE(session.Register.entryCount(), MaxEntries);
    ASSERT_TRUE(session.AccountNames[0].empty());
    ASSERT_EQ(session.AutoPayees[0], AutoPayee{});
  }
}

// Payees.

TEST_F(RegisterFiles, PayeeRecordsFillTheSlotsInTurn) {
  files.put("autochk.dat",
            "\"Water Dept.\",100 Main St.,\"Hometown, ST 00000\",Water bill,0,12\r\n"
            "Gas Co,1 Pipe Rd,Town,Gas,35.5,13\r\n");
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1],
            (AutoPayee{"Water Dept.", "100 Main St.", "Hometown, ST 00000", "Water bill", 0, 12}));
  EXPECT_EQ(session.AutoPayees[2], (AutoPayee{"Gas Co", "1 Pipe Rd", "Town", "Gas", 35.5f, 13}));
  EXPECT_EQ(session.AutoPayees[3], AutoPayee{});
}

TEST_F(RegisterFiles, AnUnquotedCommaShiftsEveryLaterField) {
  files.put("autochk.dat", "Acme, Inc.,12 Elm St.,Town,Rent,500,3\r\n");
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], (AutoPayee{"Acme", "Inc.", "12 Elm St.", "Town", 0, 500}));
  EXPECT_EQ(session.AutoPayees[2].name, "3");
}

TEST_F(RegisterFiles, FieldsMayBeSplitOverLines) {
  files.put("autochk.dat", "Name\r\nStreet\r\nCity\r\nMemo\r\n10\r\n4\r\n");
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], (AutoPayee{"Name", "Street", "City", "Memo", 10, 4}));
}

TEST_F(RegisterFiles, PayeeSlotsTheFileDoesNotReachKeepTheirContents) {
  const AutoPayee earlier{"Old", "Road", "City", "Memo", 9, 9};
  for (std::size_t slot = 1; slot <= MaxAutoPayees; ++slot) {
    session.AutoPayees[slot] = earlier;
  }
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], earlier) << "missing file";
  files.put("autochk.dat", "");
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], earlier) << "empty file";
  files.put("autochk.dat", "New,A,B");
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[1], (AutoPayee{"New", "A", "B", "Memo", 9, 9})) << "truncated";
  EXPECT_EQ(session.AutoPayees[2], earlier);
}

TEST_F(RegisterFiles, AtMostFortyPayeesAreRead) {
  std::string contents;
  for (int k = 1; k <= 45; ++k) {
    contents += 'P';
    contents += std::to_string(k);
    contents += ",a,b,c,1,2\r\n";
  }
  files.put("autochk.dat", contents);
  loadAutoPayees(session);
  EXPECT_EQ(session.AutoPayees[40].name, "P40");
  EXPECT_TRUE(session.AutoPayees[0].name.empty());
}

// Account names.

std::string accountLines(int count) {
  std::string contents;
  for (int k = 1; k <= count; ++k) {
    contents += "Account " + std::to_string(k) + "\r\n";
  }
  return contents;
}

TEST_F(RegisterFiles, FortyEightAccountNamesLeaveTheLastTwoEmpty) {
  files.put("account.dat", accountLines(48));
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[1], "Account 1");
  EXPECT_EQ(session.AccountNames[48], "Account 48");
  EXPECT_EQ(session.AccountNames[49], "");
  EXPECT_EQ(session.AccountNames[50], "");
  EXPECT_EQ(session.AccountNames[0], "");
}

TEST_F(RegisterFiles, NamesBeyondFiftyAreIgnored) {
  files.put("account.dat", accountLines(60));
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[50], "Account 50");
  EXPECT_EQ(session.AccountNames[0], "");
}

TEST_F(RegisterFiles, AccountNamesFollowTheFieldRules) {
  files.put("account.dat", "  Rent  \r\n\"Food, drink\"\r\nCar,Fuel\r\n");
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[1], "Rent");
  EXPECT_EQ(session.AccountNames[2], "Food, drink");
  EXPECT_EQ(session.AccountNames[3], "Car");
  EXPECT_EQ(session.AccountNames[4], "Fuel");
}

TEST_F(RegisterFiles, AMissingAccountFileLeavesTheNames) {
  session.AccountNames[3] = "Kept";
  loadAccountNames(session);
  EXPECT_EQ(session.AccountNames[3], "Kept");
}

}  // namespace
}  // namespace tally
