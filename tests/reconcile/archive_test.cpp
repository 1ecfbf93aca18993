// Output Archive File: the month question, the archive lines, their sort, and an archive of
// the same month that exists already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/register_data.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

TEST(OutputArchive, AsksForTheMonthAtRow10) {
  SessionFixture f;
  EXPECT_EQ(f.runUntilKeysEnd(Screen::OutputArchive), Screen::OutputArchive);
  EXPECT_EQ(f.trimmedRow(2), "                     --- TALLYMATE BALANCING PROGRAM ---");
  EXPECT_EQ(f.row(10),
            "         Enter the MONTH and YEAR of this statement: <mmyy> " + std::string(20, ' '));
  EXPECT_EQ(f.console.cellAt(10, 10), (Cell{'E', 7, 0}));
  EXPECT_EQ(f.console.row(), 10);
  EXPECT_EQ(f.console.column(), 61);
  EXPECT_TRUE(f.console.cursorShown());
}

TEST(OutputArchive, RefusesAnythingButFourLettersOrDigits) {
  for (const char* answer : {"188", "01888", "", "01/8", "1 88", " 188", "0188 ", "01-8"}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    SessionFixture f;
    f.console.typeLine(answer);
    EXPECT_EQ(f.runUntilKeysEnd(Screen::OutputArchive), Screen::OutputArchive);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.elapsedSeconds(), 2);
    // Asked again on a new screen.
    EXPECT_EQ(f.console.textAt(10, 10, 51), "Enter the MONTH and YEAR of this statement: <mmyy> ");
    EXPECT_EQ(f.trimmedRow(15), "");
    EXPECT_EQ(f.files.names(), std::vector<std::string>{});
  }
}

TEST(OutputArchive, TheMonthItselfIsNotTested) {
  for (const std::string answer : {"0188", "ab12", "9999", "XYZW"}) {
    SCOPED_TRACE(answer);
    SessionFixture f;
    f.console.typeLine(answer);
    EXPECT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
    EXPECT_EQ(f.console.beeps(), 0);
    EXPECT_EQ(f.files.names(),
              (std::vector<std::string>{"CHK" + answer + ".ACV", "balance", "checkreg"}));
  }
}

TEST(OutputArchive, ARefusedAnswerIsFollowedByTheNextOne) {
  SessionFixture f;
  f.console.typeLines({"1/88", "0188"});
  EXPECT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"CHK0188.ACV", "balance", "checkreg"}));
}

// A month's work: clearing on Remove Returned Documents, the service charge and an
// automatic deposit, then the archive. The sort of the register in between does not matter
// to the archive: it takes every cleared entry wherever it stands.
TEST(OutputArchive, AMonthsReconciliationEndsInTheArchiveFile) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(102, 7, 40, "CITY WATER");
  f.addEntry(31589, 49, 35.75f, "^ AUTO WITHDRAWAL ^");
  f.addEntry(150004, 50, 250, "<< DEPOSIT >>");
  f.addEntry(103, 5, 9.99f, "CORNER SHOP");
  f.addEntry(150006, 50, 100, "<< DEPOSIT >>");
  f.addEntry(1234, 12, 100000.5f, "A PAYEE LONGER THAN TWENTY");
  f.session.balance = 1251.76f;
  for (const char* typed : {"101", "31589", "150004", "1234", "102", "0", "5", "20.5"}) {
    f.console.typeLine(typed);
  }
  f.console.type("y");
  f.console.typeLine("3.33");
  f.console.type("n");
  ASSERT_EQ(f.runOne(Screen::RemoveReturned), Screen::SortCheckFile);
  EXPECT_EQ(docNumbers(f.session), (std::vector<float>{500101, 500102, 531589, 650004, 103, 150006,
                                                       501234, 625008, 650009, 650010}));
  EXPECT_FLOAT_EQ(f.session.balance, 1251.76f - 5 + 20.5f + 3.33f);
  const float balance = f.session.balance;
  const int beeps = f.console.beeps();

  f.console.typeLine("0188");
  ASSERT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
  EXPECT_EQ(f.files.contents("CHK0188.ACV"),
            "000101,05,12.5,\"ACME HARDWARE       \"\r\n"
            "000102,07,40,\"CITY WATER          \"\r\n"
            "001234,12,100000.5,\"A PAYEE LONGER THAN \"\r\n"
            "031589,49,35.75,\"^ AUTO WITHDRAWAL ^ \"\r\n"
            "125008,48,5,\"{{ SERVICE }}       \"\r\n"
            "150004,50,250,\"<< DEPOSIT >>       \"\r\n"
            "150009,50,20.5,\"~~ AUTOMATIC ~~     \"\r\n"
            "150010,50,3.33,\"~~ AUTOMATIC ~~     \"\r\n");
  // No batch file, sort file or temporary file is left; the register files are written with
  // the archive, without the archived entries.
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"CHK0188.ACV", "balance", "checkreg"}));
  EXPECT_EQ(f.files.contents("checkreg"),
            "000103,05,9.99,\"CORNER SHOP         \"\r\n"
            "150006,50,100,\"<< DEPOSIT >>       \"\r\n");
  ASSERT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{103, 5, 9.99f, "CORNER SHOP"}));
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{150006, 50, 100, "<< DEPOSIT >>"}));
  EXPECT_EQ(f.session.Register[3], RegisterEntry{});
  EXPECT_EQ(f.session.balance, balance);

  EXPECT_EQ(f.trimmedRow(10), "                      Calculating Cancelled Transactions");
  EXPECT_EQ(f.trimmedRow(11), "                           and Writing Archive File");
  EXPECT_EQ(f.console.cellAt(10, 22), (Cell{' ', 11, 1}));
  EXPECT_EQ(f.console.cellAt(11, 52), (Cell{' ', 11, 1}));
  EXPECT_EQ(f.console.beeps(), beeps);
}

TEST(OutputArchive, WithoutClearedEntriesTheArchiveIsEmptyAndTheRegisterStays) {
  SessionFixture f;
  f.addEntry(101, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(150002, 50, 250, "<< DEPOSIT >>");
  const auto before = f.session.Register;
  f.console.typeLine("0188");
  EXPECT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
  EXPECT_EQ(f.files.contents("CHK0188.ACV"), "");
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register, before);
}

struct EarlierArchiveCase {
  const char* name;
  std::string earlier;
};

// The same month archived twice: the earlier lines stay, the new ones join them, and the
// whole file is sorted.
TEST(OutputArchive, AddsToAnArchiveOfTheSameMonth) {
  const EarlierArchiveCase cases[] = {
      {"ended by CR LF",
       "000050,05,10,\"FIRST               \"\r\n150001,50,99,\"<< DEPOSIT >>       \"\r\n"},
      {"last line without a line end",
       "150001,50,99,\"<< DEPOSIT >>       \"\r\n000050,05,10,\"FIRST               \""},
      {"LF line ends",
       "150001,50,99,\"<< DEPOSIT >>       \"\n000050,05,10,\"FIRST               \"\n"},
      {"Ctrl-Z after the lines",
       "000050,05,10,\"FIRST               \"\r\n150001,50,99,\"<< DEPOSIT >>       \"\x1a"},
  };
  for (const EarlierArchiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    f.files.put("CHK0188.ACV", c.earlier);
    f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
    f.addEntry(104, 5, 1, "STAYS");
    f.addEntry(650003, 50, 20, "<< DEPOSIT >>");
    f.console.typeLine("0188");
    EXPECT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
    EXPECT_EQ(f.files.contents("CHK0188.ACV"),
              "000050,05,10,\"FIRST               \"\r\n"
              "000101,05,12.5,\"ACME HARDWARE       \"\r\n"
              "150001,50,99,\"<< DEPOSIT >>       \"\r\n"
              "150003,50,20,\"<< DEPOSIT >>       \"\r\n");
    EXPECT_EQ(f.files.names(), (std::vector<std::string>{"CHK0188.ACV", "balance", "checkreg"}));
    EXPECT_EQ(docNumbers(f.session), std::vector<float>{104});
  }
}

// A register file that could not be read is never written over, so the archive would hold
// the entries that file still holds: nothing is archived.
TEST(OutputArchive, NothingIsArchivedWhileTheRegisterFilesCannotBeWritten) {
  SessionFixture f;
  f.files.put("checkreg", "kept as it is");
  f.session.dataFilesUnreadable = true;
  f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
  f.addEntry(104, 5, 1, "STAYS");
  const auto before = f.session.Register;
  f.console.typeLine("0188");
  EXPECT_EQ(f.runOne(Screen::OutputArchive), Screen::RectifyMenu);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(f.files.names(), std::vector<std::string>{"checkreg"});
  EXPECT_EQ(f.files.contents("checkreg"), "kept as it is");
  EXPECT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register, before);
}

}  // namespace
}  // namespace tally::test
