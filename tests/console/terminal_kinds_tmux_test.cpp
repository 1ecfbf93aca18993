// The built program in terminals of other kinds, in tmux: a dumb terminal is refused with a
// message and no escape code, and a Latin-1 terminal (through luit, which shows a Latin-1
// program in tmux's UTF-8) gets its box lines as plain characters and keeps "Café Müller"
// typed as a payee.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tally::test::readFile;
using tally::test::runCommand;
using tally::test::shellQuoted;
using tally::test::TmuxSession;

class TerminalKinds : public testing::Test {
 protected:
  void SetUp() override { tally::test::copyExamplesTo(work_); }

  // Skips or fails the test when a program it needs is missing: where the packages can be
  // installed (as root, or in CI), their absence is a fault.
  void require(const std::vector<std::string>& programs) {
    std::string missing;
    for (const std::string& program : programs) {
      if (runCommand({"sh", "-c", "command -v " + shellQuoted(program)}).status != 0) {
        missing += " " + program;
      }
    }
    if (missing.empty()) {
      return;
    }
    if (std::getenv("CI") == nullptr && ::geteuid() != 0) {
      GTEST_SKIP() << "missing (scripts/install-deps.sh installs them):" << missing;
    }
    FAIL() << "missing (scripts/install-deps.sh installs them):" << missing;
  }

  // Runs `command` in the working folder in tmux; its exit status goes to the file "status".
  void start(const std::string& command) {
    session_ = std::make_unique<TmuxSession>(
        folder_ / "socket", "cd " + shellQuoted(work_) + "; " + command + "; echo $? >" +
                                shellQuoted(folder_ / "status") + "; exec sleep 120");
    ASSERT_TRUE(session_->started());
  }
  std::string status() { return session_->waitForFile(folder_ / "status"); }
  std::string screen() { return session_->screenText(); }

  const tally::test::TemporaryFolder temporary_{"tallymate-terminals"};
  const fs::path folder_ = temporary_.path();
  const fs::path work_ = folder_ / "work";
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalKinds, ADumbTerminalIsRefusedWithoutEscapeCodes) {
  require({"tmux", "script"});
  // script records all that the program writes to its terminal.
  start("TERM=dumb script -qec " + shellQuoted(TALLYMATE_BINARY) + " " +
        shellQuoted(folder_ / "typescript"));
  EXPECT_EQ(status(), "1\n") << screen();
  EXPECT_TRUE(session_->waitForText("tallymate: this terminal (TERM=dumb) cannot place its cursor"))
      << screen();
  const std::string written = readFile(folder_ / "typescript");
  EXPECT_NE(written.find("cannot place its cursor"), std::string::npos) << written;
  EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
  EXPECT_EQ(readFile(work_ / "checkreg"),
            readFile(fs::path(TALLYMATE_SOURCE_DIR) / "examples" / "checkreg"));
}

TEST_F(TerminalKinds, ALatin1TerminalShowsPlainBoxesAndKeepsTypedLetters) {
  require({"tmux", "luit", "localedef"});
  // The locale of the program, made in a folder of the test's own (LOCPATH) from the
  // definitions the locales package ships.
  const fs::path locales = folder_ / "locales";
  fs::create_directory(locales);
  ASSERT_EQ(runCommand({"localedef", "-i", "en_US", "-f", "ISO-8859-1",
                        (locales / "en_US.ISO-8859-1").string()})
                .status,
            0)
      << "localedef cannot make en_US.ISO-8859-1";
  start("unset LC_ALL LC_CTYPE; export LOCPATH=" + shellQuoted(locales) +
        " LANG=en_US.ISO-8859-1; luit -encoding ISO-8859-1 -- " + shellQuoted(TALLYMATE_BINARY));
  ASSERT_TRUE(session_->waitForText("PRESS ANY KEY TO CONTINUE")) << screen();
  session_->sendKeys({"x"});
  ASSERT_TRUE(session_->waitForText("Do you want bold printing")) << screen();
  session_->sendKeys({"n"});
  ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU")) << screen();
  const std::vector<std::string> menu = session_->capture();
  ASSERT_GE(menu.size(), 12u);
  EXPECT_EQ(menu[2], std::string(26, ' ') + "+" + std::string(25, '=') + "+") << screen();
  EXPECT_EQ(menu[3], std::string(26, ' ') + "|   TALLYMATE MAIN MENU   |") << screen();
  EXPECT_EQ(menu[4].substr(13, 15), "+============+=") << screen();

  session_->sendKeys({"1"});
  ASSERT_TRUE(session_->waitForText("Check Number: ?")) << screen();
  session_->sendKeys({"2001", "Enter"});
  session_->sendKeys({"Café Müller"}, true);
  EXPECT_TRUE(session_->waitForText("Written to: Café Müller")) << screen();
  session_->sendKeys({"Enter", "10", "Enter", "1", "Enter"});
  ASSERT_TRUE(session_->waitForText("Check Number: ?")) << screen();
  session_->sendKeys({"0", "Enter"});
  ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU")) << screen();
  session_->sendKeys({"e"});
  EXPECT_EQ(status(), "0\n") << screen();
  // Saved in code page 437, where é is 0x82 and ü 0x81.
  const std::string checkreg = readFile(work_ / "checkreg");
  EXPECT_NE(checkreg.find("002001,01,10,\"Caf\x82 M\x81ller         \"\r\n"), std::string::npos)
      << checkreg;
}

}  // namespace
