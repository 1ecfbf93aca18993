// The check printer with a checks.conf: the same screens, the checks booked as always, and the
// sheets written into the folder after every check or handed to lp; a setup with a problem
// refuses every check at its writing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_printer_steps.h"
#include "support/faulty_session_fixture.h"
#include "support/memory_file_layer.h"
#include "support/recording_runner.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

// The first check number and the run date, then a check for each amount: typed for the other
// payee BOB, or "stored" for the first payee of the list; then X.
void typeChecks(VirtualConsole& console, std::initializer_list<std::string_view> amounts) {
  console.typeLines({"7001", "Jan 31"});
  for (const std::string_view amount : amounts) {
    if (amount == "stored") {
      console.typeLine("1");
    } else {
      console.typeLines({"q", "BOB", "1 ELM ST", "SPRINGFIELD", "RENT", amount, "5"});
    }
    console.type("Y");
  }
  console.typeLine("X");
}

class CheckSheetsScreen : public testing::Test {
 protected:
  CheckSheetsScreen() {
    f.session.AutoPayees[1] =
        AutoPayee{"ACME HARDWARE", "12 MAIN STREET", "SPRINGFIELD IL 62701", "SHELVES", 45.5f, 5};
    f.session.AccountNames[5] = "Household";
    f.session.balance = 20000;
  }

  void typeChecks(std::initializer_list<std::string_view> amounts) {
    test::typeChecks(f.console, amounts);
  }

  Screen run() { return runCheckPrinter(f.session, f.console, spooler); }

  std::vector<std::string> pdfFiles() const {
    std::vector<std::string> names;
    for (const std::string& name : f.files.names()) {
      if (name.ends_with(".pdf")) {
        names.push_back(name);
      }
    }
    return names;
  }

  SessionFixture f;
  RecordingRunner spooler;
};

TEST_F(CheckSheetsScreen, FourChecksFillOneSheetAndBeginAnother) {
  f.files.put("checks.conf", "output = file\n");
  f.session.boldChecks = true;
  // The sheet's file is there as soon as its first check is written.
  std::vector<std::vector<std::string>> filesAtEachKey;
  f.console.onKeyRead([&](const VirtualConsole&) { filesAtEachKey.push_back(pdfFiles()); });
  typeChecks({"stored", "1234.56", "9999.99", "12.5"});
  EXPECT_EQ(run(), Screen::MainMenu);

  EXPECT_EQ(pdfFiles(), (std::vector<std::string>{"checks-7001.pdf", "checks-7004.pdf"}));
  EXPECT_EQ(f.files.contents("checks-7001.pdf").substr(0, 8), "%PDF-1.6");
  ASSERT_EQ(f.session.Register.entryCount(), 4);
  EXPECT_EQ(f.session.Register.entries()[1].docNumber, 7002);
  EXPECT_EQ(f.session.Register.entries()[2].amount, 9999.99f);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 7005);
  // Nothing of a check goes to the line printer, not even the end of double strike.
  EXPECT_EQ(f.printed(), "");
  // The payee list after the first check already found its sheet in the folder.
  bool sawFirstSheetAlone = false;
  for (const auto& names : filesAtEachKey) {
    sawFirstSheetAlone |= names == std::vector<std::string>{"checks-7001.pdf"};
  }
  EXPECT_TRUE(sawFirstSheetAlone);
  EXPECT_TRUE(spooler.commands.empty());
}

TEST_F(CheckSheetsScreen, TenThousandIsRefusedOnASheetAsOnTheForms) {
  f.files.put("checks.conf", "output = file\n");
  typeChecks({"10000"});
  run();
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  ASSERT_FALSE(f.console.pauseSnapshots().empty());
  EXPECT_EQ(textAt(f.console.pauseSnapshots().back().screen, 10, 15, 41),
            " Written Amount Exceeds Allowable Length ");
  EXPECT_TRUE(pdfFiles().empty());
}

TEST_F(CheckSheetsScreen, EachSheetGoesToLpAtActualSizeAndLeavesNothingBehind) {
  f.files.put("checks.conf", "printer = office\nstart = middle\n");
  typeChecks({"stored", "20", "30"});
  run();
  ASSERT_EQ(spooler.commands.size(), 2u);
  EXPECT_EQ(spooler.commands[0],
            (std::vector<std::string>{"lp", "-o", "media=Letter", "-o", "print-scaling=none", "-o",
                                      "sides=one-sided", "-d", "office", "-t", "checks 7001-7002",
                                      "checks-7001.pdf"}));
  // The last sheet goes when the user leaves the check printer.
  EXPECT_EQ(spooler.commands[1].back(), "checks-7003.pdf");
  EXPECT_EQ(spooler.commands[1][10], "checks 7003-7003");
  EXPECT_TRUE(pdfFiles().empty());
  EXPECT_EQ(f.session.Register.entryCount(), 3);
}

TEST_F(CheckSheetsScreen, ASheetLpRefusesStaysInTheFolderAndIsSaidLost) {
  f.files.put("checks.conf", "output = print\n");
  spooler.succeeds = false;
  typeChecks({"stored"});
  run();
  ASSERT_EQ(spooler.commands.size(), 1u);
  EXPECT_EQ(spooler.commands[0].size(), 10u) << "no -d without a printer";
  EXPECT_EQ(pdfFiles(), std::vector<std::string>{"checks-7001.pdf"});
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  const PauseSnapshot& last = f.console.pauseSnapshots().back();
  EXPECT_EQ(textAt(last.screen, 22, 10, PrintJobLostMessage.size()), PrintJobLostMessage);
  EXPECT_EQ(last.seconds, PrintJobLostPause);
}

// Check numbers are not tested for duplicates, and a new run of the program asks the first one
// again: a number given once more begins a sheet of its own beside the earlier one.
TEST_F(CheckSheetsScreen, ANumberUsedAgainNeverWritesOverTheSheetOfAnEarlierRun) {
  f.files.put("checks.conf", "output = file\n");
  typeChecks({"stored", "20"});
  run();
  const std::string earlier = f.files.contents("checks-7001.pdf");
  f.session.checks.nextCheckNumber = 0;
  typeChecks({"30"});
  run();
  EXPECT_EQ(f.files.contents("checks-7001.pdf"), earlier);
  EXPECT_EQ(pdfFiles(), (std::vector<std::string>{"checks-7001-2.pdf", "checks-7001.pdf"}));
  EXPECT_NE(f.files.contents("checks-7001-2.pdf"), earlier);
}

TEST_F(CheckSheetsScreen, ASheetLpRefusedIsKeptWhenItsNumberIsUsedAgain) {
  f.files.put("checks.conf", "output = print\n");
  spooler.succeeds = false;
  typeChecks({"stored"});
  run();
  const std::string kept = f.files.contents("checks-7001.pdf");
  spooler.succeeds = true;
  f.session.checks.nextCheckNumber = 0;
  typeChecks({"30"});
  run();
  ASSERT_EQ(spooler.commands.size(), 2u);
  EXPECT_EQ(spooler.commands[1].back(), "checks-7001-2.pdf");
  EXPECT_EQ(pdfFiles(), std::vector<std::string>{"checks-7001.pdf"});
  EXPECT_EQ(f.files.contents("checks-7001.pdf"), kept);
}

TEST_F(CheckSheetsScreen, ASetupWithAProblemWritesAndBooksNothing) {
  f.files.put("checks.conf", "output = file\ncolour = red\n");
  typeChecks({"stored", "20"});
  run();
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.session.balance, 20000);
  EXPECT_EQ(f.session.checks.nextCheckNumber, 7001);
  EXPECT_EQ(f.printed(), "");
  EXPECT_TRUE(pdfFiles().empty());
  ASSERT_EQ(f.console.pauseSnapshots().size(), 2u);
  for (const PauseSnapshot& pause : f.console.pauseSnapshots()) {
    EXPECT_EQ(pause.seconds, 3);
    // The reason is cut at the edge of the screen.
    EXPECT_EQ(textAt(pause.screen, 10, 15, 66),
              " checks.conf, line 2: unknown key 'colour' (stock, offset, start, ");
    expectColours(pause.screen, 10, 15, 80, WhiteOnRed);
    EXPECT_EQ(textAt(pause.screen, 12, 20, 27), " Check Will NOT Be Written ");
    expectColours(pause.screen, 12, 20, 46, WhiteOnRed);
  }
  EXPECT_EQ(f.console.pauseSnapshots()[0].beeps, 1);
}

TEST(CheckSheetsFaults, ASheetThatCannotBeWrittenIsSaidLostAndTheCheckStaysBooked) {
  FaultySessionFixture f;
  f.session.AutoPayees[1] = AutoPayee{"ACME HARDWARE", "", "", "", 45.5f, 5};
  f.disk.put("checks.conf", "output = file\n");
  f.files.refuseRenamesOnto("checks-", EIO);
  RecordingRunner spooler;
  typeChecks(f.console, {"stored"});
  EXPECT_EQ(runCheckPrinter(f.session, f.console, spooler), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  EXPECT_EQ(f.disk.contents("checks-7001.pdf"), "<missing>");
  // Said after the check, and again when the run ends and the last try fails too.
  int lost = 0;
  for (const PauseSnapshot& pause : f.console.pauseSnapshots()) {
    lost += textAt(pause.screen, 22, 10, PrintJobLostMessage.size()) == PrintJobLostMessage;
  }
  EXPECT_EQ(lost, 2);
}

TEST(CheckSheetsStartup, TheStartUpNoticeNamesAProblemOfTheSetup) {
  SessionFixture f;
  f.files.put("checks.conf", "stock = voucher-top\noffset = 100 0\n");
  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup) << "waits on the notice";
  EXPECT_EQ(f.trimmedRow(6),
            "          checks.conf, line 2: offset is DX DY, each a number of points from -7");
  expectColours(f, 6, 10, 79, WhiteOnRed);
  EXPECT_EQ(f.trimmedRow(7), "         No check is written or booked until it is mended.");
  EXPECT_EQ(f.console.beeps(), 1);
}

TEST(CheckSheetsStartup, AGoodSetupGoesWithoutANotice) {
  SessionFixture f;
  f.files.put("checks.conf", "stock = wallet-3up\n");
  f.console.type(" ");
  f.runUntilKeysEnd(Screen::Startup);
  EXPECT_NE(f.row(7).find("Do you want bold printing"), std::string::npos);
  EXPECT_EQ(f.console.beeps(), 0);
}

}  // namespace
}  // namespace tally::test
