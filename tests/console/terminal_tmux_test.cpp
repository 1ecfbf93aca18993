// The terminal console in a real terminal: the demo program runs inside tmux, which the test
// types into and reads back (texts, colours, cursor and modes), before and after it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

using tally::test::CapturedCell;
using tally::test::parseCapture;
using tally::test::shellQuoted;
using tally::test::TmuxSession;

class ConsoleDemoInTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!tally::test::tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    // The terminal's modes before and after the demo, its exit status, and then a shell that
    // keeps the pane open so that its modes can still be asked.
    const std::string command = "stty -g >" + file("before") + "; " +
                                shellQuoted(CONSOLE_DEMO_BINARY) + " " + file("pid") +
                                "; echo $? >" + file("status") + "; stty -g >" + file("after") +
                                "; echo DEMO-ENDED; exec sleep 120";
    session_ = std::make_unique<TmuxSession>(directory_ / "socket", command);
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->waitForText("Press keys; q ends.")) << screen();
  }

  std::string file(const std::string& name) const { return shellQuoted(directory_ / name); }
  std::string screen() { return session_->screenText(); }
  // Waits (boundedly) for a file the pane's shell writes once the demo has ended.
  std::string waitForFile(const std::string& name) {
    return session_->waitForFile(directory_ / name);
  }

  void expectTerminalGivenBack() {
    EXPECT_TRUE(session_->waitForText("DEMO-ENDED")) << screen();
    EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1")
        << "alternate screen left, cursor shown, autowrap on again";
    const std::string before = waitForFile("before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(waitForFile("after"), before) << "the terminal's modes, as stty -g gives them";
    // The demo's screen stayed on the alternate screen.
    EXPECT_EQ(screen().find("TALLYMATE"), std::string::npos) << screen();
  }

  // Waits until the demo's key line names `name` (tmux leaves out the blanks after it).
  bool showsKey(const std::string& name) {
    const std::string line = "Key: " + name;
    const auto shown = [&line](const std::vector<std::string>& lines) {
      return lines.size() > 12 && lines[12] == line;
    };
    return shown(session_->waitFor(shown));
  }

  // The tmux server (with its socket in the folder) goes before the folder; with it goes
  // the pane.
  const tally::test::TemporaryFolder temporary_{"tallymate-tmux"};
  const std::filesystem::path directory_ = temporary_.path();
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ConsoleDemoInTmux, ShowsTextsBoxesAndColours) {
  const std::vector<std::string> lines = session_->capture();
  ASSERT_GE(lines.size(), 25u);
  // (tmux leaves out the blanks at the end of a line.)
  EXPECT_EQ(lines[1], std::string(20, ' ') + " --- TALLYMATE BALANCING PROGRAM ---");
  EXPECT_EQ(lines[3], "         ╔════════════════════╗");
  EXPECT_EQ(lines[4], "         ║ Main Menu          ║");
  EXPECT_EQ(lines[5], "         ╠════════════════════╣");
  EXPECT_EQ(lines[6], "         ╚══════════╩═════════╝");
  // The last cell was written without scrolling the screen up.
  EXPECT_EQ(lines[24], std::string(79, ' ') + "#");

  const auto coloured = parseCapture(session_->capture(true));
  const auto cell = [&coloured](int row, int column) {
    return coloured.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
  };
  const CapturedCell header = cell(2, 22);
  EXPECT_EQ(header.text, "-");
  EXPECT_EQ(header.fg, 15);  // white
  EXPECT_EQ(header.bg, 1);   // on blue
  const CapturedCell yellow = cell(9, 11);
  EXPECT_EQ(yellow.text, "Y");
  EXPECT_EQ(yellow.fg, 14);  // yellow
  EXPECT_EQ(yellow.bg, 4);   // on red
  const CapturedCell blinking = cell(9, 30);
  EXPECT_EQ(blinking.text, "B");
  EXPECT_EQ(blinking.fg, 4);
  EXPECT_TRUE(blinking.blink);
  // Plain text is grey on black said explicitly, not the terminal's own colours.
  const CapturedCell plain = cell(11, 1);
  EXPECT_EQ(plain.text, "P");
  EXPECT_EQ(plain.fg, 7);
  EXPECT_EQ(plain.bg, 0);

  EXPECT_EQ(session_->display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "1 0 0")
      << "alternate screen, cursor hidden, autowrap off";

  session_->sendKeys({"q"});
  EXPECT_EQ(waitForFile("status"), "0\n");
  expectTerminalGivenBack();
}

TEST_F(ConsoleDemoInTmux, KeysAreDecoded) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"F1", "F1"},          {"F5", "F5"},
      {"F12", "F12"},        {"Up", "Up"},
      {"Left", "Left"},      {"Home", "Home"},
      {"End", "End"},        {"PPage", "PageUp"},
      {"NPage", "PageDown"}, {"IC", "Insert"},
      {"DC", "Delete"},      {"Escape", "Escape"},
      {"Enter", "Enter"},    {"BSpace", "Backspace"},
      {"Tab", "Tab"},        {"x", "'x'"},
  };
  for (const auto& [tmuxName, shown] : keys) {
    session_->sendKeys({tmuxName});
    EXPECT_TRUE(showsKey(shown)) << tmuxName << "\n" << screen();
  }
  // A character typed in UTF-8 arrives as its code page 437 byte.
  session_->sendKeys({"é"}, true);
  EXPECT_TRUE(showsKey("byte 130")) << screen();

  session_->sendKeys({"i"});  // the demo now reads with the cursor shown at row 20, column 9
  EXPECT_TRUE(session_->waitForText("Input:"));
  session_->waitFor([this](const auto&) { return session_->display("#{cursor_flag}") == "1"; });
  EXPECT_EQ(session_->display("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 19 8");

  session_->sendKeys({"q"});
  EXPECT_EQ(waitForFile("status"), "0\n");
  expectTerminalGivenBack();
}

TEST_F(ConsoleDemoInTmux, SmallTerminalShowsANoticeUntilEnlarged) {
  session_->resize(60, 20);
  EXPECT_TRUE(session_->waitForText("this one is 60x20. Please enlarge it.")) << screen();
  EXPECT_EQ(screen().find("TALLYMATE"), std::string::npos);
  session_->resize(80, 25);
  EXPECT_TRUE(session_->waitForText("TALLYMATE BALANCING PROGRAM")) << screen();
  EXPECT_TRUE(session_->waitForText("Press keys; q ends."));
  session_->sendKeys({"q"});
  EXPECT_EQ(waitForFile("status"), "0\n");
}

TEST_F(ConsoleDemoInTmux, TerminateSignalRestoresTheTerminal) {
  const std::string pid = waitForFile("pid");
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
  EXPECT_EQ(waitForFile("status"), std::to_string(128 + SIGTERM) + "\n");
  expectTerminalGivenBack();
}

}  // namespace
