// The timed messages of the entry screens, caught while they are on the screen: text, place,
// colours and pause.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/virtual_console.h"
#include "entry/entry_screens.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "ui/screen_messages.h"

namespace tally::test {
namespace {

struct Case {
  const char* name;
  Screen (*screen)(Session&, Console&);
  std::function<void(SessionFixture&)> setUp;
  std::vector<std::string> answers;
  std::string message;
  int column;
  Colour colour;
  double seconds;
};

void fillRegister(SessionFixture& f) {
  for (int i = 1; i <= MaxEntries; ++i) {
    f.addEntry(static_cast<float>(i), 1, 1, "X");
  }
}

void checkInHelp(SessionFixture& f) {
  f.addEntry(101, 0, 1, "A");
}

TEST(EntryMessages, ShownAtTheirPlaceForTheirPause) {
  const auto none = [](SessionFixture&) {};
  const Case cases[] = {
      {"duplicate check",
       enterChecks,
       [](SessionFixture& f) { f.addEntry(101, 1, 1, "A"); },
       {"101"},
       " That Check Number Already Exists ",
       10,
       WhiteOnRed,
       1},
      {"invalid code for a check",
       enterChecks,
       none,
       {"101", "A", "1", "46"},
       " Invalid Account Number ",
       10,
       WhiteOnRed,
       1},
      {"invalid code for a withdrawal",
       enterWithdrawals,
       none,
       {"10588", "1", "49"},
       " Invalid Account Number ",
       10,
       WhiteOnRed,
       1},
      {"invalid code on the help screen",
       accountHelp,
       checkInHelp,
       {""},
       "Invalid Account Number",
       20,
       GreyOnBlack,
       1},
      {"duplicate date",
       enterWithdrawals,
       [](SessionFixture& f) { f.addEntry(10588, 49, 1, "^ AUTO WITHDRAWAL ^"); },
       {"10588"},
       " Only One Withdrawal Per Day Allowed ",
       10,
       WhiteOnRed,
       1},
      {"full register at Enter Checks",
       enterChecks,
       fillRegister,
       {},
       std::string(RegisterFullMessage),
       10,
       WhiteOnRed,
       RegisterFullPause},
      {"full register at Enter Deposits",
       enterDeposits,
       fillRegister,
       {},
       std::string(RegisterFullMessage),
       10,
       WhiteOnRed,
       RegisterFullPause},
      {"full register at Enter Automatic Withdrawals",
       enterWithdrawals,
       fillRegister,
       {},
       std::string(RegisterFullMessage),
       10,
       WhiteOnRed,
       RegisterFullPause},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    c.setUp(f);
    for (const std::string& answer : c.answers) {
      f.console.typeLine(answer);
    }
    try {
      c.screen(f.session, f.console);
    } catch (const ScriptEnded&) {
    }
    ASSERT_EQ(f.console.pauseSnapshots().size(), 1u);
    const PauseSnapshot& frame = f.console.pauseSnapshots()[0];
    EXPECT_EQ(frame.seconds, c.seconds);
    const auto last = c.column + static_cast<int>(c.message.size()) - 1;
    EXPECT_EQ(frame.screen.rowText(22),
              std::string(c.column - 1, ' ') + c.message + std::string(80 - last, ' '));
    expectColours(frame.screen, 22, c.column, last, c.colour);
    // Erased after the pause.
    EXPECT_EQ(f.row(22), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace tally::test
