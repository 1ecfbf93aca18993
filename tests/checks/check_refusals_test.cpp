// What the check printer refuses, and the messages it shows while it pauses: a run date of the
// wrong length, amounts whose words do not fit or cannot be written, account codes the register
// file has no room for, and a full register.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "checks/check_screens.h"
#include "console/virtual_console.h"
#include "files/register_files.h"
#include "files/register_line.h"
#include "support/check_run.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

// A message in 15 on 4 at its place, and nothing highlighted right after it.
void expectMessage(const Grid& screen, int row, int column, std::string_view text) {
  EXPECT_EQ(textAt(screen, row, column, text.size()), text);
  const int after = column + static_cast<int>(text.size());
  expectColours(screen, row, column, after - 1, WhiteOnRed);
  if (after <= 80) {
    EXPECT_EQ(screen.at(row, after).bg, 0) << "row " << row << " column " << after;
  }
}

// The other payee BOB with only an amount and an account code, confirmed with `answer`.
void typeCheck(VirtualConsole& console, std::string_view amount, std::string_view code,
               std::string_view answer = "Y") {
  console.typeLines({"q", "BOB"});
  for (int field = 0; field < 3; ++field) {
    console.typeLine("");
  }
  console.typeLines({amount, code});
  console.type(answer);
}

class CheckRefusals : public testing::Test {
 protected:
  CheckRefusals() {
    f.session.AutoPayees[1] =
        AutoPayee{"ACME HARDWARE", "12 MAIN STREET", "SPRINGFIELD IL 62701", "SHELVES", 45.5f, 5};
    f.session.AccountNames[5] = "Household";
    f.session.balance = 1000;
  }

  // Runs the screen over the scripted keys, which must end with the X that leaves it.
  Screen run() { return checkPrinter(f.session, f.console); }

  SessionFixture f;
};

TEST_F(CheckRefusals, RunDateOfTheWrongLength) {
  for (const std::string date : {"Jan3", "January", "", "Jan 311"}) {
    SessionFixture g;
    g.console.typeLines({"101", date});
    // Only the date is asked again: the number is kept.
    g.console.typeLines({"Jan 31", "X"});
    EXPECT_EQ(checkPrinter(g.session, g.console), Screen::MainMenu) << date;
    ASSERT_EQ(g.console.pauseSnapshots().size(), 1u) << date;
    const auto& pause = g.console.pauseSnapshots()[0];
    EXPECT_EQ(pause.seconds, 2) << date;
    EXPECT_EQ(pause.beeps, 1) << date;
    EXPECT_EQ(pause.screen.rowText(10),
              rowWith({{10, " You must use the MMM DD format, i.e.  Jan 31 "}}))
        << date;
    expectMessage(pause.screen, 10, 10, " You must use the MMM DD format, i.e.  Jan 31 ");
    EXPECT_EQ(g.session.checks.nextCheckNumber, 101) << date;
    EXPECT_EQ(g.session.checks.checkRunDate, "Jan 31, 2026") << date;
  }
}

// A check numbered 0 would be lost: a register of that one entry reads back as empty.
TEST_F(CheckRefusals, FirstCheckNumberOfZeroIsAskedAgain) {
  for (const std::string zero : {"0", "", "-0", "0.0", "0E5"}) {
    SessionFixture g;
    g.console.typeLine(zero);
    EXPECT_EQ(g.runUntilKeysEnd(Screen::CheckPrinter), Screen::CheckPrinter) << zero;
    EXPECT_EQ(g.row(7), rowWith({{10, " Enter the First Check Number in the Printer:  ? " + zero}}))
        << zero;
    EXPECT_EQ(g.trimmedRow(8), "Redo from start") << zero;
    EXPECT_EQ(g.trimmedRow(9), "?") << zero;
    EXPECT_EQ(g.session.checks.nextCheckNumber, 0) << zero;
  }
}

TEST_F(CheckRefusals, ACheckAfterARefusedZeroIsKeptOverARestart) {
  f.console.typeLines({"0", "7", "Jan 31", "1"});
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  ASSERT_EQ(saveRegisterFiles(f.session), CommitResult::Done);

  SessionParts restarted(f.files);
  loadRegisterFiles(restarted.session);
  ASSERT_EQ(restarted.session.Register.entryCount(), 1);
  EXPECT_EQ(restarted.session.Register[1].docNumber, 7);
  EXPECT_EQ(restarted.session.balance, 1000 - 45.5f);
}

// Counting up from -1 reaches 0: the number is asked again before that check is confirmed.
TEST_F(CheckRefusals, CountingUpToZeroAsksTheNumberAgain) {
  f.console.typeLines({"-1", "Jan 31", "1"});
  f.console.type("Y");
  f.console.typeLines({"1", "0", "5"});
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  ASSERT_EQ(f.session.Register.entryCount(), 2);
  EXPECT_EQ(f.session.Register[1].docNumber, -1);
  EXPECT_EQ(f.session.Register[2].docNumber, 5);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 6);
  // The run date is kept: the confirmation follows the question at once.
  EXPECT_EQ(f.session.checks.checkRunDate, "Jan 31, 2026");
  const std::string& printed = f.printed();
  EXPECT_NE(printed.find("Jan 31, 2026"), printed.rfind("Jan 31, 2026"));
}

// A printed check shows its writing screen during the one-second pause after it.
TEST_F(CheckRefusals, PrintedCheckPausesOnTheWritingScreen) {
  typeCheckRunTo(f, CheckRunStep::PayeeList);
  typeCheck(f.console, "4321", "5");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const auto& pause = f.console.pauseSnapshots()[0];
  EXPECT_EQ(pause.seconds, 1);
  EXPECT_EQ(pause.beeps, 0);
  EXPECT_EQ(pause.screen.rowText(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(pause.screen.rowText(7), rowWith({{10, "Writing Check Number  101 to BOB"}}));
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_NE(f.printed().find("\r\n" + std::string(45, ' ') + "4321.00\r\n" +
                             "** FOUR THOUSAND THREE HUNDRED TWENTY ONE DOLLARS *****\r\n"),
            std::string::npos);
}

// Words longer than the check line, and amounts that have no words at all, refuse the check:
// nothing is booked or printed and the next check takes the same number.
TEST_F(CheckRefusals, AmountThatCannotBeWrittenInWords) {
  for (const std::string amount :
       {"1234.56", "9999.99", "10000", "10000.01", "99999", "12.345", "0.001", "1e7"}) {
    SessionFixture g;
    g.session.AutoPayees = f.session.AutoPayees;
    g.session.balance = 1000;
    typeCheckRunTo(g, CheckRunStep::PayeeList);
    typeCheck(g.console, amount, "5");
    g.console.typeLine("1");
    g.console.type("Y");
    g.console.typeLine("X");
    EXPECT_EQ(checkPrinter(g.session, g.console), Screen::MainMenu) << amount;
    ASSERT_EQ(g.console.pauseSnapshots().size(), 2u) << amount;
    const auto& refusal = g.console.pauseSnapshots()[0];
    EXPECT_EQ(refusal.seconds, 3) << amount;
    EXPECT_EQ(refusal.beeps, 1) << amount;
    EXPECT_EQ(refusal.screen.rowText(7), rowWith({{10, "Writing Check Number  101 to BOB"}}))
        << amount;
    EXPECT_EQ(refusal.screen.rowText(10),
              rowWith({{15, " Written Amount Exceeds Allowable Length "}}))
        << amount;
    EXPECT_EQ(refusal.screen.rowText(12), rowWith({{20, " Check Will NOT Be Written "}})) << amount;
    expectMessage(refusal.screen, 10, 15, " Written Amount Exceeds Allowable Length ");
    expectMessage(refusal.screen, 12, 20, " Check Will NOT Be Written ");

    ASSERT_EQ(g.session.Register.entryCount(), 1) << amount;
    EXPECT_EQ(g.session.Register[1], (RegisterEntry{101, 5, 45.5f, "ACME HARDWARE"})) << amount;
    EXPECT_EQ(g.session.balance, 954.5f) << amount;
    EXPECT_EQ(g.session.checks.nextCheckNumber, 102) << amount;
    EXPECT_EQ(g.printed().find("BOB"), std::string::npos) << amount;
    EXPECT_NE(g.printed().find("ACME HARDWARE"), std::string::npos) << amount;
  }
}

// The register file keeps the account code in two digits; the code is rounded, halves to even.
TEST_F(CheckRefusals, AccountCodeThatDoesNotFitTheRegisterFile) {
  for (const std::string code : {"100", "-1", "99.5", "-0.6", "1e9", "-1e9"}) {
    SessionFixture g;
    typeCheckRunTo(g, CheckRunStep::PayeeList);
    typeCheck(g.console, "20", code, "y");
    g.console.typeLine("X");
    EXPECT_EQ(checkPrinter(g.session, g.console), Screen::MainMenu) << code;
    ASSERT_EQ(g.console.pauseSnapshots().size(), 1u) << code;
    const auto& refusal = g.console.pauseSnapshots()[0];
    EXPECT_EQ(refusal.seconds, 2) << code;
    EXPECT_EQ(refusal.beeps, 1) << code;
    EXPECT_EQ(refusal.screen.rowText(15), rowWith({{15, "Is That Correct? <Y/N> "}})) << code;
    EXPECT_EQ(refusal.screen.rowText(17), rowWith({{15, " Account Code Must Be 0 to 99 "}}))
        << code;
    expectMessage(refusal.screen, 17, 15, " Account Code Must Be 0 to 99 ");
    EXPECT_EQ(g.session.Register.entryCount(), 0) << code;
    EXPECT_EQ(g.session.balance, 0) << code;
    EXPECT_EQ(g.session.checks.nextCheckNumber, 101) << code;
    EXPECT_EQ(g.printed(), "") << code;
  }
}

TEST_F(CheckRefusals, AccountCodesThatFitAreBooked) {
  const std::pair<std::string, std::string> cases[] = {
      {"99", "99"}, {"0", "00"}, {"51", "51"}, {"-0.5", "00"}, {"99.4", "99"}, {"2.5", "02"}};
  for (const auto& [code, field] : cases) {
    SessionFixture g;
    typeCheckRunTo(g, CheckRunStep::PayeeList);
    typeCheck(g.console, "20", code);
    g.console.typeLine("X");
    EXPECT_EQ(checkPrinter(g.session, g.console), Screen::MainMenu) << code;
    ASSERT_EQ(g.session.Register.entryCount(), 1) << code;
    EXPECT_EQ(registerLine(g.session.Register[1]),
              "000101," + field + ",20,\"BOB                 \"\r\n")
        << code;
    EXPECT_FALSE(g.printed().empty()) << code;
  }
}

TEST_F(CheckRefusals, AFullRegisterTakesNoCheck) {
  for (int i = 1; i <= MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 5, 1, "OLD");
  }
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const auto& refusal = f.console.pauseSnapshots()[0];
  EXPECT_EQ(refusal.seconds, RegisterFullPause);
  EXPECT_EQ(refusal.beeps, 1);
  EXPECT_EQ(refusal.screen.rowText(7),
            rowWith({{10, "Writing Check Number  101 to ACME HARDWARE"}}));
  expectMessage(refusal.screen, 10, 15, RegisterFullMessage);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries].payee, "OLD");
  EXPECT_EQ(f.session.balance, 1000);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 101);
  EXPECT_EQ(f.printed(), "");
}

TEST_F(CheckRefusals, LastSlotOfTheRegisterTakesACheck) {
  for (int i = 1; i < MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 5, 1, "OLD");
  }
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("1");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries], (RegisterEntry{101, 5, 45.5f, "ACME HARDWARE"}));
  EXPECT_EQ(f.session.checks.nextCheckNumber, 102);
  EXPECT_EQ(f.session.balance, 954.5f);
}

// The printer is not tested: a check whose printing fails stays booked and the count goes on.
TEST_F(CheckRefusals, FailingPrinterKeepsTheCheckBooked) {
  f.printerSink.failWrites(true);
  typeCheckRunTo(f, CheckRunStep::PayeeChosen, "1");
  f.console.type("Y");
  f.console.typeLine("X");
  EXPECT_EQ(run(), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.session.balance, 954.5f);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 102);
  // When the run ends, the user is told that its checks did not come out of the printer.
  ASSERT_FALSE(f.console.pauseSnapshots().empty());
  const auto& last = f.console.pauseSnapshots().back();
  EXPECT_EQ(last.seconds, PrintJobLostPause);
  EXPECT_EQ(last.screen.rowText(3), rowWith({{27, " Automatic Check Printer "}}));
  EXPECT_EQ(last.screen.rowText(22), rowWith({{10, " Printer Output NOT Printed "}}));
  expectMessage(last.screen, 22, 10, " Printer Output NOT Printed ");
}

}  // namespace
}  // namespace tally::test
