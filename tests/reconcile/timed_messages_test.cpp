// The timed messages of the reconciliation screens, seen while they stand, and the refusals
// they announce: the re-enter message, the deposits message, a full register, a wrong month
// and an archive that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reconcile/reconcile_screens.h"
#include "support/faulty_session_fixture.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

void fillRegister(Session& session, int entries) {
  for (int index = 1; index <= entries; ++index) {
    session.Register.append(RegisterEntry{static_cast<float>(index), 5, 1, "CHECK"});
  }
}

TEST(ReconcileMessages, ReEnterMessageShowsWithTheLastDocumentLocated) {
  SessionFixture f;
  f.session.returnContext = ReturnContext::ReturnedWithdrawal;
  f.session.reconcile.lastDocumentLocated = 101;
  EXPECT_THROW(removeReturned(f.session, f.console), ScriptEnded);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
  EXPECT_EQ(pause.seconds, 2);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(textAt(pause.screen, 15, 25, 36), " Re-Enter Returned Document Number  ");
  // 4 on 15: a background above 7 is shown as the background 8 less.
  expectColours(pause.screen, 15, 25, 59, RedOnGrey);
  EXPECT_EQ(pause.screen.at(15, 60), (Cell{' ', 7, 0}));
  EXPECT_EQ(textAt(pause.screen, 20, 42, 6), "   101");
}

TEST(ReconcileMessages, DepositsMessageStandsForTwoSeconds) {
  SessionFixture f;
  f.console.typeLine("150001");
  f.console.type("y");
  EXPECT_THROW(removeReturned(f.session, f.console), ScriptEnded);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
  EXPECT_EQ(pause.seconds, 2);
  EXPECT_EQ(textAt(pause.screen, 15, 25, 48), " You must return to Main Menu to Enter Deposits ");
  expectColours(pause.screen, 15, 25, 72, WhiteOnRed);
  EXPECT_EQ(textAt(pause.screen, 17, 25, 37), " Do you want to enter it now? <Y/N>: ");
}

// 199 entries: the service charge takes the last slot, the automatic deposit is refused
// (and not asked for again) and the register is sorted all the same.
TEST(ReconcileMessages, AFullRegisterRefusesTheAutomaticDeposit) {
  SessionFixture f;
  fillRegister(f.session, MaxEntries - 1);
  f.session.balance = 100;
  f.console.typeLines({"0", "5", "20"});
  EXPECT_EQ(removeReturned(f.session, f.console), Screen::SortCheckFile);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register[MaxEntries], (RegisterEntry{625200, 48, 5, "{{ SERVICE }}"}));
  EXPECT_EQ(f.session.balance, 95.0f);
  EXPECT_EQ(f.session.returnContext, ReturnContext::RectifySort);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
  EXPECT_EQ(pause.seconds, RegisterFullPause);
  EXPECT_EQ(textAt(pause.screen, 15, 25, RegisterFullMessage.size()), RegisterFullMessage);
  expectColours(pause.screen, 15, 25, 24 + static_cast<int>(RegisterFullMessage.size()),
                WhiteOnRed);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(f.console.grid().rowText(17), std::string(80, ' '));
  EXPECT_EQ(f.console.grid().rowText(15), std::string(80, ' '));
}

TEST(ReconcileMessages, AFullRegisterRefusesTheServiceCharge) {
  SessionFixture f;
  fillRegister(f.session, MaxEntries);
  f.session.balance = 100;
  const auto before = f.session.Register;
  f.console.typeLines({"0", "5", "0"});
  EXPECT_EQ(removeReturned(f.session, f.console), Screen::SortCheckFile);
  EXPECT_EQ(f.session.Register.entryCount(), MaxEntries);
  EXPECT_EQ(f.session.Register, before);
  EXPECT_EQ(f.session.balance, 100.0f);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  EXPECT_EQ(textAt(f.console.pauseSnapshots()[0].screen, 15, 25, RegisterFullMessage.size()),
            RegisterFullMessage);
  EXPECT_EQ(textAt(f.console.pauseSnapshots()[0].screen, 10, 47, 9), "$    5.00");
}

TEST(ReconcileMessages, ImproperMonthFormat) {
  SessionFixture f;
  f.console.typeLines({"01/8", "0188"});
  EXPECT_EQ(outputArchive(f.session, f.console), Screen::RectifyMenu);
  ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
  const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
  EXPECT_EQ(pause.seconds, 2);
  EXPECT_EQ(f.console.beeps(), 1);
  EXPECT_EQ(textAt(pause.screen, 15, 25, 30), " Improper Format!!  Use MMYY  ");
  expectColours(pause.screen, 15, 25, 53, BlackOnGrey);
  EXPECT_EQ(pause.screen.at(15, 54), (Cell{' ', 7, 0}));
  EXPECT_EQ(textAt(pause.screen, 10, 61, 4), "01/8");
}

const std::string EarlierArchive = "000050,05,10,\"FIRST               \"\r\n";

struct FailureCase {
  const char* name;
  bool earlierArchive;
  int failingOperation;  // 0: a disk too full for the new archive
};

// Whatever fails, the register keeps every entry, the archive is as it was, no temporary file
// is left, and a message says that nothing was archived.
TEST(ReconcileMessages, AnArchiveThatCannotBeWrittenLeavesEverythingAsItWas) {
  const FailureCase cases[] = {
      {"reading the earlier archive", true, 1},
      {"creating the new archive", true, 2},
      {"writing it", true, 3},
      {"flushing it", true, 4},
      {"closing it", true, 5},
      {"putting it in place", true, 6},
      {"a full disk", true, 0},
      {"creating a first archive", false, 1},
      {"writing a first archive", false, 2},
      {"putting a first archive in place", false, 5},
      {"a full disk for a first archive", false, 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FaultySessionFixture f;
    if (c.earlierArchive) {
      f.disk.put("CHK0188.ACV", EarlierArchive);
    }
    f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
    f.addEntry(104, 5, 1, "STAYS");
    f.addEntry(650003, 50, 20, "<< DEPOSIT >>");
    f.session.balance = 80;
    const auto before = f.session.Register;
    if (c.failingOperation > 0) {
      f.files.failOperation(c.failingOperation);
    } else {
      f.files.setDiskSpace(40);
    }
    f.console.typeLine("0188");
    EXPECT_EQ(outputArchive(f.session, f.console), Screen::RectifyMenu);
    EXPECT_GE(f.files.failureCount(), c.failingOperation > 0 ? 1 : 0);

    EXPECT_EQ(f.session.Register.entryCount(), 3);
    EXPECT_EQ(f.session.Register, before);
    EXPECT_EQ(f.session.balance, 80.0f);
    if (c.earlierArchive) {
      EXPECT_EQ(f.disk.contents("CHK0188.ACV"), EarlierArchive);
      EXPECT_EQ(f.disk.names(), std::vector<std::string>{"CHK0188.ACV"});
    } else {
      EXPECT_EQ(f.disk.names(), std::vector<std::string>{});
    }

    ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
    const PauseSnapshot& pause = f.console.pauseSnapshots()[0];
    EXPECT_EQ(pause.seconds, 3);
    EXPECT_EQ(textAt(pause.screen, 15, 25, 42), " Archive NOT Written - Register Unchanged ");
    expectColours(pause.screen, 15, 25, 66, WhiteOnRed);
    EXPECT_EQ(textAt(pause.screen, 10, 22, 36), " Calculating Cancelled Transactions ");
    EXPECT_EQ(f.console.beeps(), 1);
    // Erased after its pause.
    EXPECT_EQ(f.console.grid().rowText(15), std::string(80, ' '));
  }
}

TEST(ReconcileMessages, AWrittenArchiveShowsNoMessage) {
  FaultySessionFixture f;
  f.addEntry(500101, 5, 12.5f, "ACME HARDWARE");
  f.console.typeLine("0188");
  EXPECT_EQ(outputArchive(f.session, f.console), Screen::RectifyMenu);
  EXPECT_EQ(f.console.pauseSnapshots().size(), 0u);
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.disk.contents("CHK0188.ACV"), "000101,05,12.5,\"ACME HARDWARE       \"\r\n");
}

}  // namespace
}  // namespace tally::test
