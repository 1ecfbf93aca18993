// The Automatic Check Printer through the virtual console: the first check number and the run
// date, the payee list, typed payees, the confirmation, and runs of printed, booked checks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "files/register_line.h"
#include "support/check_run.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// The 17 lines of a check without double strike; `wordsLine` with its "*" fill.
std::string plainCheck(std::string_view date, std::string_view figures, std::string_view wordsLine,
                       const AutoPayee& payee) {
  return blanks(46) + std::string(date) + "\r\n\r\n\r\n" + blanks(45) + std::string(figures) +
         "\r\n" + std::string(wordsLine) + "\r\n\r\n       " + payee.name + "\r\n       " +
         payee.address + "\r\n       " + payee.cityStateZip + "\r\n\r\n  For: " + payee.memo +
         "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

class CheckPrinter : public testing::Test {
 protected:
  CheckPrinter() {
    Session& s = f.session;
    s.AutoPayees[1] = acme;
    s.AutoPayees[2] = water;
    s.AutoPayees[20] = AutoPayee{"LAST LEFT", "", "", "", 1, 1};
    s.AutoPayees[21] = AutoPayee{"TOP RIGHT", "", "", "", 2, 2};
    s.AutoPayees[40] = AutoPayee{"LAST RIGHT", "", "", "", 3, 3};
    s.AccountNames[5] = "Household";
    s.AccountNames[12] = "Utilities";
    s.balance = 1000;
  }

  Screen runToEnd() { return f.runOne(Screen::CheckPrinter); }
  Screen runUntilWaiting() { return f.runUntilKeysEnd(Screen::CheckPrinter); }

  SessionFixture f;
  const AutoPayee acme{
      "ACME HARDWARE", "12 MAIN STREET", "SPRINGFIELD IL 62701", "SHELVES", 45.5f, 5};
  const AutoPayee water{"CITY WATER DEPT", "PO BOX 7", "SPRINGFIELD IL 62702", "WATER BILL", 0, 12};
};

TEST_F(CheckPrinter, AsksTheFirstCheckNumber) {
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(2).substr(20, 37), " --- TALLYMATE BALANCING PROGRAM --- ");
  EXPECT_EQ(f.row(3), rowWith({{27, " Automatic Check Printer "}}));
  expectColours(f, 3, 27, 51, BlackOnGreen);
  EXPECT_EQ(f.row(7), rowWith({{10, " Enter the First Check Number in the Printer:  ? "}}));
  expectColours(f, 7, 10, 56, LightCyanOnBlack);
  expectColours(f, 7, 57, 58, GreyOnBlack);
}

TEST_F(CheckPrinter, AsksTheRunDate) {
  f.console.typeLine("101");
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 101);
  EXPECT_EQ(f.row(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(f.row(7), rowWith({{10, "Enter the Date for this Check Run <MMM DD>: ? "}}));
  expectColours(f, 7, 10, 53, LightCyanOnBlack);
  expectColours(f, 7, 54, 55, GreyOnBlack);
}

TEST_F(CheckPrinter, RunDateOfFiveOrSixCharactersGetsTodaysYear) {
  const std::pair<std::string, std::string> cases[] = {
      {"Jan 31", "Jan 31, 2026"}, {"Jan 1", "Jan 1, 2026"}, {"12345", "12345, 2026"}};
  for (const auto& [typed, date] : cases) {
    SessionFixture g;
    g.console.typeLines({"101", typed});
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter);
    EXPECT_EQ(g.session.checks.checkRunDate, date) << typed;
    EXPECT_EQ(g.row(24).substr(0, 20), " X-Return to Master ") << typed;
  }
}

TEST_F(CheckPrinter, PayeeListShowsAllFortySlots) {
  typeCheckRunTo(f, CheckRunStep::PayeeList);
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(f.row(4), rowWith({{5, " 1. ACME HARDWARE"}, {40, "21. TOP RIGHT"}}));
  EXPECT_EQ(f.row(5), rowWith({{5, " 2. CITY WATER DEPT"}, {40, "22. "}}));
  EXPECT_EQ(f.row(13), rowWith({{5, "10. "}, {40, "30. "}}));
  EXPECT_EQ(f.row(23), rowWith({{5, "20. LAST LEFT"}, {40, "40. LAST RIGHT"}}));
  for (int row = 4; row <= 23; ++row) {
    expectColours(f, row, 5, 8, LightRedOnBlack);
    expectColours(f, row, 40, 43, LightRedOnBlack);
  }
  expectColours(f, 4, 9, 21, LightRedOnBlack);
  EXPECT_EQ(f.row(24),
            " X-Return to Master Menu   D-New Date   Q-Other Payee    ENTER X,D,Q or #: "
            "     ");
  expectColours(f, 24, 1, 75, LightCyanOnBlue);
  expectColours(f, 24, 76, 80, GreyOnBlack);
  EXPECT_EQ(f.console.row(), 24);
  EXPECT_EQ(f.console.column(), 78);
}

TEST_F(CheckPrinter, XLeavesForTheMainMenu) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "x");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.printed(), "");
}

TEST_F(CheckPrinter, ConfirmationOfAStoredPayee) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(f.row(8), rowWith({{20, "Check Number  101 will be"}}));
  EXPECT_EQ(f.row(9), rowWith({{20, "Written to: ACME HARDWARE"}}));
  EXPECT_EQ(f.row(10), rowWith({{20, "In the Amount of: $   45.50"}}));
  EXPECT_EQ(f.row(11), rowWith({{20, "From the Household Account"}}));
  EXPECT_EQ(f.row(15), rowWith({{15, "Is That Correct? <Y/N> "}}));
  for (int row = 8; row <= 15; ++row) {
    expectColours(f, row, 1, 80, GreyOnBlack);
  }
}

// The choice is the numeric value of the whole answer, rounded halves to even; 0 is the
// empty payee.
TEST_F(CheckPrinter, ChoiceSelectsASlot) {
  const std::pair<std::string, std::string> cases[] = {{"21", "TOP RIGHT"},
                                                       {"40", "LAST RIGHT"},
                                                       {"39.6", "LAST RIGHT"},
                                                       {"1.5", "CITY WATER DEPT"},
                                                       {"2.5", "CITY WATER DEPT"},
                                                       {" 2", "CITY WATER DEPT"},
                                                       {"2abc", "CITY WATER DEPT"},
                                                       {"", ""},
                                                       {"x ", ""},
                                                       {"Z", ""},
                                                       {"0.5", ""}};
  for (const auto& [choice, name] : cases) {
    SessionFixture g;
    g.session.AutoPayees = f.session.AutoPayees;
    typeCheckRunTo(g, CheckRunStep::PayeeChosen, choice);
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter);
    EXPECT_EQ(g.row(9), rowWith({{20, "Written to: " + name}})) << "choice '" << choice << "'";
  }
}

TEST_F(CheckPrinter, ChoiceOutsideTheListDrawsItAgain) {
  for (const std::string choice : {"41", "-1", "40.4", "40.5", "1e9", "-0.1"}) {
    SessionFixture g;
    typeCheckRunTo(g, CheckRunStep::PayeeChosen, choice);
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter);
    EXPECT_EQ(g.row(24).substr(0, 24), " X-Return to Master Menu") << choice;
    EXPECT_EQ(g.console.column(), 78) << choice;
    EXPECT_EQ(g.row(15).find("Is That Correct"), std::string::npos) << choice;
  }
}

TEST_F(CheckPrinter, EmptyPayeeIsAskedItsAmount) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "");
  f.console.typeLines({"0"});
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(9), rowWith({{20, "Written to: "}}));
  EXPECT_EQ(f.row(10), rowWith({{20, "Enter the Amount for this Check: ? "}}));
  EXPECT_EQ(f.trimmedRow(11), "");
}

TEST_F(CheckPrinter, AmountTypedAtTheConfirmationStaysOutOfThePayeeTable) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "2");
  f.console.typeLines({"-3", "12.5"});
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(10), rowWith({{20, "In the Amount of: $   12.50"}}));
  EXPECT_EQ(f.row(11), rowWith({{20, "From the Utilities Account"}}));
  EXPECT_EQ(f.session.AutoPayees[2].amount, 0);
}

TEST_F(CheckPrinter, RefusedConfirmationBooksNothing) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("n");
  f.console.typeLine("1");
  f.console.press("\r");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.session.balance, 1000);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 101);
  EXPECT_EQ(f.printed(), "");
}

TEST_F(CheckPrinter, TwoChecksInARun) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("y");
  f.console.typeLines({"2", "12.5"});
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);

  ASSERT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 5, 45.5f, "ACME HARDWARE"}));
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{102, 12, 12.5f, "CITY WATER DEPT"}));
  EXPECT_EQ(registerLine(f.session.Register[1]), "000101,05,45.5,\"ACME HARDWARE       \"\r\n");
  EXPECT_EQ(registerLine(f.session.Register[2]), "000102,12,12.5,\"CITY WATER DEPT     \"\r\n");
  EXPECT_EQ(f.session.balance, 942);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 103);

  const std::string expected =
      plainCheck("Jan 31, 2026", "  45.50",
                 "** FORTY FIVE and 50/100 DOLLARS " + std::string(22, '*'), acme) +
      plainCheck("Jan 31, 2026", "  12.50", "** TWELVE and 50/100 DOLLARS " + std::string(26, '*'),
                 water);
  EXPECT_EQ(f.printed(), expected);
  // The run is one print job, ended when the user leaves.
  ASSERT_EQ(f.printerSink.jobs().size(), 1u);
  EXPECT_EQ(f.printerSink.closeCount(), 1);
  // One second after each printed check.
  EXPECT_EQ(f.console.elapsedSeconds(), 2);
  EXPECT_EQ(f.console.beeps(), 0);
}

TEST_F(CheckPrinter, CountingGoesOnWhenTheUserComesBack) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);

  // Coming back asks only the date: the first key goes to the date prompt.
  f.console.typeLines({"Feb 1", "21"});
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  ASSERT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[2], (RegisterEntry{102, 2, 2, "TOP RIGHT"}));
  EXPECT_EQ(f.session.checks.checkRunDate, "Feb 1, 2026");
  EXPECT_EQ(f.printerSink.jobs().size(), 2u);
  EXPECT_EQ(f.printerSink.jobs()[1].substr(0, 59), blanks(46) + "Feb 1, 2026\r\n");
}

TEST_F(CheckPrinter, NewDateAsksOnlyTheDate) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "d");
  f.console.typeLines({"Mar 15", "1"});
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.session.checks.checkRunDate, "Mar 15, 2026");
  EXPECT_EQ(f.printed().substr(0, 60), blanks(46) + "Mar 15, 2026\r\n");
}

TEST_F(CheckPrinter, LongNameIsPrintedWholeAndBookedCutToTwenty) {
  f.session.AutoPayees[3] = AutoPayee{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "", "", "", 5, 5};
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "3");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.session.Register[1].payee, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_NE(f.printed().find("\r\n       ABCDEFGHIJKLMNOPQRSTUVWXYZ1234\r\n"), std::string::npos);
}

TEST_F(CheckPrinter, BoldRunSwitchesDoubleStrikeOffOnLeaving) {
  f.session.boldChecks = true;
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("21");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  const std::string& out = f.printed();
  ASSERT_EQ(f.printerSink.jobs().size(), 1u);
  EXPECT_EQ(f.printerSink.closeCount(), 1);
  EXPECT_EQ(out.substr(0, 61), "\x1bG" + blanks(45) + "Jan 31, 2026\r\n");
  const std::size_t second = out.find("\x1bG", 2);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(out.find("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\x1bG"), second - 14);
  EXPECT_EQ(out.find("\x1bH"), out.size() - 2);
  EXPECT_TRUE(out.ends_with("\r\n\x1bH"));
}

TEST_F(CheckPrinter, BoldRunWithoutChecksStillSwitchesDoubleStrikeOff) {
  f.session.boldChecks = true;
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.printed(), "\x1bH");
  EXPECT_EQ(f.printerSink.closeCount(), 1);
}

TEST_F(CheckPrinter, ControlCharactersOfAStoredPayeeBecomeBlanks) {
  f.session.AutoPayees[3] =
      AutoPayee{"TAB\tAND\x1b[1mBOLD", "1\x1b[2J MAIN ST", "TOWN\x1a", "R\x7f", 9, 5};
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "3");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.printed(),
            plainCheck("Jan 31, 2026", "   9.00", "** NINE DOLLARS " + std::string(39, '*'),
                       AutoPayee{"TAB AND [1mBOLD", "1 [2J MAIN ST", "TOWN ", "R ", 9, 5}));
  ASSERT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.Register[1].payee, "TAB AND [1mBOLD");
}

TEST_F(CheckPrinter, PlainRunSendsNoDoubleStrike) {
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  EXPECT_EQ(f.printed().find('\x1b'), std::string::npos);
}

// A fresh run to a typed payee whose four text fields are left empty, up to its amount.
void typeNamelessPayee(SessionFixture& g, std::string_view amount) {
  typeCheckRunTo(g, CheckRunStep::PayeeChosen, "q");
  for (int field = 0; field < 4; ++field) {
    g.console.typeLine("");
  }
  g.console.typeLine(amount);
}

class OtherPayee : public CheckPrinter {
 protected:
  void typePayee(std::string_view amount) {
    typeCheckRunTo(f, CheckRunStep::PayeeList);
    f.console.typeLines(
        {"q", "BOB SMITH", "1 ELM ST, APT 2", "ANYTOWN, OH 44000", "LAWN MOWING", amount});
  }
};

TEST_F(OtherPayee, AsksTheFieldsOfTheCheck) {
  typePayee("25");
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(f.row(7), rowWith({{10, "Enter the Payee for this Check: BOB SMITH"}}));
  EXPECT_EQ(f.row(8), rowWith({{10, "Enter the Payee's Address: 1 ELM ST, APT 2"}}));
  EXPECT_EQ(f.row(9),
            rowWith({{10, "Enter the Payee's City, State, and Zip Code: ANYTOWN, OH 44000"}}));
  EXPECT_EQ(f.row(10), rowWith({{10, "This Check is Written For: LAWN MOWING"}}));
  // The typed amount is covered by the amount in the money format.
  EXPECT_EQ(f.row(12), rowWith({{10, "Enter the Amount of this Check: $   25.00"}}));
  EXPECT_EQ(f.row(13), rowWith({{10, "Enter the Account Code <H for Help>: ? "}}));
  for (int row = 7; row <= 13; ++row) {
    expectColours(f, row, 1, 80, GreyOnBlack);
  }
}

// Only the amount in the money format stays where the amount was typed, however long it was.
TEST_F(OtherPayee, TypedAmountIsErasedWhole) {
  const std::string cases[] = {
      "12.500000000", std::string(33, '0') + "12.5",  // ends in column 80
      std::string(46, '0') + "12.5",                  // runs on to the next row
  };
  for (const std::string& typed : cases) {
    SessionFixture g;
    typeNamelessPayee(g, typed);
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter) << typed;
    EXPECT_EQ(g.row(12), rowWith({{10, "Enter the Amount of this Check: $   12.50"}})) << typed;
    EXPECT_EQ(g.row(13), rowWith({{10, "Enter the Account Code <H for Help>: ? "}})) << typed;
  }
}

TEST_F(OtherPayee, TypedCheckIsConfirmedAndBooked) {
  typePayee("25");
  f.console.typeLine("12.5");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(runToEnd(), Screen::MainMenu);
  const AutoPayee typed{"BOB SMITH", "1 ELM ST, APT 2", "ANYTOWN, OH 44000", "LAWN MOWING", 25,
                        12.5f};
  ASSERT_EQ(f.session.Register.entryCount(), 1);
  // The code is kept as typed; the register file rounds it.
  EXPECT_EQ(f.session.Register[1], (RegisterEntry{101, 12.5f, 25, "BOB SMITH"}));
  EXPECT_EQ(f.session.balance, 975);
  EXPECT_EQ(f.printed(), plainCheck("Jan 31, 2026", "  25.00",
                                    "** TWENTY FIVE DOLLARS " + std::string(32, '*'), typed));
  // The payee table is not changed by a typed payee.
  EXPECT_EQ(f.session.AutoPayees[1], acme);
}

TEST_F(OtherPayee, AmountOfZeroIsAskedAtTheConfirmation) {
  typePayee("");
  f.console.typeLines({"5", "7.25"});
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(9), rowWith({{20, "Written to: BOB SMITH"}}));
  EXPECT_EQ(f.row(10), rowWith({{20, "In the Amount of: $    7.25"}}));
  EXPECT_EQ(f.row(11), rowWith({{20, "From the Household Account"}}));
}

TEST_F(OtherPayee, HelpShowsTheAccountHelpDisplay) {
  f.files.put("accthelp.mnu", "ACCOUNT CODES\r\n 5 Household\r\n12 Utilities\r\n");
  typePayee("25");
  f.console.typeLine("h");
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.trimmedRow(1), "ACCOUNT CODES");
  EXPECT_EQ(f.trimmedRow(2), " 5 Household");
  EXPECT_EQ(f.trimmedRow(3), "12 Utilities");
  EXPECT_EQ(f.row(23), rowWith({{10, "Enter the Account Code: ? "}}));
}

TEST_F(OtherPayee, CodeFromTheHelpDisplay) {
  f.files.put("accthelp.mnu", "ACCOUNT CODES\r\n");
  typePayee("25");
  f.console.typeLines({"H", "12"});
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(11), rowWith({{20, "From the Utilities Account"}}));
}

// Only "H" alone opens the help; any other text is read as a number.
TEST_F(OtherPayee, CodeIsTheNumericValueOfTheText) {
  const std::pair<std::string, float> cases[] = {{"help", 0},    {"5abc", 5},  {"", 0},
                                                 {"\"12\"", 12}, {" 45 ", 45}, {"1 2", 12}};
  for (const auto& [typed, code] : cases) {
    SessionFixture g;
    for (int name = 1; name <= 45; ++name) {
      g.session.AccountNames[static_cast<std::size_t>(name)] = "Code " + std::to_string(name);
    }
    typeNamelessPayee(g, "25");
    g.console.typeLine(typed);
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter);
    const std::string name = code == 0 ? "" : "Code " + std::to_string(static_cast<int>(code));
    EXPECT_EQ(g.row(11), rowWith({{20, "From the " + name + " Account"}})) << typed;
    EXPECT_EQ(g.row(15), rowWith({{15, "Is That Correct? <Y/N> "}})) << typed;
  }
}

TEST_F(OtherPayee, CodeWithoutAnAccountNameShowsAnEmptyName) {
  typePayee("25");
  f.console.typeLine("51");
  EXPECT_EQ(runUntilWaiting(), Screen::CheckPrinter);
  EXPECT_EQ(f.row(11), rowWith({{20, "From the  Account"}}));
}

}  // namespace
}  // namespace tally::test
