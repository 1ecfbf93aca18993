// The built program in a real 80x25 terminal: the title screen as the terminal shows it, the
// session through the menu, and the terminal given back whole after E.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

using tally::test::parseCapture;
using tally::test::readFile;
using tally::test::shellQuoted;
using tally::test::TmuxSession;

class ProgramInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!tally::test::tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    tally::test::copyExamplesTo(folder_ / "work");
    const std::string command = "cd " + shellQuoted(folder_ / "work") + "; stty -g >" +
                                file("before") + "; " + shellQuoted(TALLYMATE_BINARY) +
                                "; echo $? >" + file("status") + "; stty -g >" + file("after") +
                                "; echo PROGRAM-ENDED; exec sleep 120";
    session_ = std::make_unique<TmuxSession>(folder_ / "socket", command);
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->waitForText("PRESS ANY KEY TO CONTINUE")) << screen();
  }

  std::string file(const std::string& name) const { return shellQuoted(folder_ / name); }
  std::string screen() { return session_->screenText(); }
  std::string waitForFile(const std::string& name) { return session_->waitForFile(folder_ / name); }

  // The tmux server (with its socket in the folder) goes before the folder.
  const tally::test::TemporaryFolder temporary_{"tallymate-program"};
  const std::filesystem::path folder_ = temporary_.path();
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ProgramInTmux, TitleScreenTextsAndColours) {
  const std::vector<std::string> lines = session_->capture();
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0], std::string(34, ' ') + "TALLYMATE");
  EXPECT_EQ(lines[1], std::string(29, ' ') + "Version 3.2 (Color)");
  EXPECT_EQ(lines[23], std::string(25, ' ') + " PRESS ANY KEY TO CONTINUE");
  const auto cells = parseCapture(session_->capture(true));
  const auto cell = [&cells](int row, int column) {
    return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
  };
  EXPECT_EQ(cell(1, 35).text, "T");
  EXPECT_EQ(cell(1, 35).fg, 13);  // light magenta
  EXPECT_EQ(cell(1, 35).bg, 0);
  EXPECT_EQ(cell(24, 26).bg, 4);  // the blank in front shows its red background
  EXPECT_EQ(cell(24, 27).text, "P");
  EXPECT_EQ(cell(24, 27).fg, 15);  // white on red
  EXPECT_EQ(cell(24, 27).bg, 4);
  EXPECT_EQ(cell(1, 1).bg, 0);  // blank cells are black, said explicitly
}

TEST_F(ProgramInTmux, EndOfSessionSavesAndGivesTheTerminalBack) {
  session_->sendKeys({"x"});
  ASSERT_TRUE(session_->waitForText("Do you want bold printing")) << screen();
  session_->sendKeys({"n"});
  ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU")) << screen();
  std::filesystem::remove(folder_ / "work" / "balance");
  session_->sendKeys({"e"});
  EXPECT_EQ(waitForFile("status"), "0\n") << screen();
  EXPECT_TRUE(session_->waitForText("PROGRAM-ENDED")) << screen();
  EXPECT_EQ(readFile(folder_ / "after"), readFile(folder_ / "before"));
  EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
  // The screen was left cleared: what the shell printed next stands at the top.
  EXPECT_EQ(session_->capture().at(0), "PROGRAM-ENDED") << screen();
  EXPECT_EQ(readFile(folder_ / "work" / "balance"), "3127.46\r\n");
  EXPECT_EQ(readFile(folder_ / "work" / "checkreg"),
            readFile(std::filesystem::path(TALLYMATE_SOURCE_DIR) / "examples" / "checkreg"));
}

}  // namespace
