// The built program and its check sheets from outside: a kill after printed checks keeps their
// sheet, a fake lp on PATH gets its options or fails, and `tallymate checks` with a layout file
// moved from a built-in one, its test page read back with poppler.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pdf_words.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

bool hasWord(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& word : words) {
    if (word.text == text) {
      return true;
    }
  }
  return false;
}

void writeScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

class ChecksProgram : public testing::Test {
 protected:
  void SetUp() override {
    copyExamplesTo(work_);
    fs::create_directories(bin_);
    // The fake lp keeps its arguments and a copy of the file it was given.
    writeScript(bin_ / "lp", "printf '%s\\n' \"$@\" >" + shellQuoted(folder_ / "lp-arguments") +
                                 "\nfor last; do :; done\ncp \"$last\" " +
                                 shellQuoted(folder_ / "lp-copy.pdf") +
                                 "\nexit \"${LP_STATUS:-0}\"\n");
  }

  // The program in an 80x25 terminal with the fake lp first on PATH; on to the payee list.
  void start(const std::string& lpStatus = "0") {
    if (!tmuxAvailable()) {
      GTEST_SKIP() << "tmux is not installed";
    }
    const std::string command = "cd " + shellQuoted(work_) + " && PATH=" + shellQuoted(bin_) +
                                ":$PATH LP_STATUS=" + lpStatus + " exec " +
                                shellQuoted(TALLYMATE_BINARY);
    session_ = std::make_unique<TmuxSession>(folder_ / "socket", command);
    ASSERT_TRUE(session_->started());
    ASSERT_TRUE(session_->waitForText("PRESS ANY KEY TO CONTINUE")) << screen();
    session_->sendKeys({"x"});
    ASSERT_TRUE(session_->waitForText("Do you want bold printing")) << screen();
    session_->sendKeys({"n"});
    ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU")) << screen();
    session_->sendKeys({"8"});
    ASSERT_TRUE(session_->waitForText("Enter the First Check Number")) << screen();
    session_->sendKeys({"7001", "Enter"}, false);
    ASSERT_TRUE(session_->waitForText("Enter the Date for this Check Run")) << screen();
    session_->sendKeys({"Jan 31"}, true);
    session_->sendKeys({"Enter"});
    ASSERT_TRUE(session_->waitForText("ENTER X,D,Q or #")) << screen();
  }

  // A check for a typed payee, confirmed; back at the payee list.
  void typeCheck(const std::string& name, const std::string& amount) {
    for (const std::string& line :
         {std::string("q"), name, std::string("1 Elm St"), std::string("Hometown"),
          std::string("Rent"), amount, std::string("2")}) {
      session_->sendKeys({line}, true);
      session_->sendKeys({"Enter"});
    }
    ASSERT_TRUE(session_->waitForText("Is That Correct?")) << screen();
    session_->sendKeys({"y"});
    ASSERT_TRUE(session_->waitForText("ENTER X,D,Q or #", 10000)) << screen();
  }

  std::string screen() { return session_->screenText(); }
  void conf(const std::string& text) { std::ofstream(work_ / "checks.conf") << text; }

  const TemporaryFolder temporary_{"tallymate-checks"};
  const fs::path folder_ = temporary_.path();
  const fs::path work_ = folder_ / "work";
  const fs::path bin_ = folder_ / "bin";
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ChecksProgram, AKillLosesNoPrintedChecksPage) {
  conf("output = file\n");
  start();
  typeCheck("Alpha Roofing", "1234.56");
  typeCheck("Beta Plumbing", "9999.99");
  const int pid = std::stoi(session_->display("#{pane_pid}"));
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  const std::vector<PdfWord> words = pdfWords(work_ / "checks-7001.pdf");
  EXPECT_TRUE(hasWord(words, "Alpha")) << screen();
  EXPECT_TRUE(hasWord(words, "**1,234.56"));
  EXPECT_TRUE(hasWord(words, "Beta"));
  EXPECT_TRUE(hasWord(words, "**9,999.99"));
  EXPECT_TRUE(hasWord(words, "NINE"));
  // Nothing went to the line printer.
  EXPECT_FALSE(fs::exists(work_ / "printer.prn"));
}

TEST_F(ChecksProgram, LpGetsTheSheetWithItsOptionsAndItLeavesNothingBehind) {
  conf("printer = office\n");
  start();
  typeCheck("Alpha Roofing", "20");
  session_->sendKeys({"X", "Enter"});
  ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU", 10000)) << screen();
  EXPECT_EQ(readFile(folder_ / "lp-arguments"),
            "-o\nmedia=Letter\n-o\nprint-scaling=none\n-o\nsides=one-sided\n-d\noffice\n-t\n"
            "checks 7001-7001\nchecks-7001.pdf\n");
  EXPECT_TRUE(hasWord(pdfWords(folder_ / "lp-copy.pdf"), "Alpha"));
  EXPECT_FALSE(fs::exists(work_ / "checks-7001.pdf"));
}

TEST_F(ChecksProgram, ASheetLpRefusesIsKeptAndSaidLost) {
  conf("output = print\n");
  start("1");
  typeCheck("Alpha Roofing", "20");
  session_->sendKeys({"X", "Enter"});
  EXPECT_TRUE(session_->waitForText("Printer Output NOT Printed")) << screen();
  ASSERT_TRUE(session_->waitForText("TALLYMATE MAIN MENU", 10000)) << screen();
  EXPECT_TRUE(hasWord(pdfWords(work_ / "checks-7001.pdf"), "Alpha"));
}

TEST_F(ChecksProgram, ASignalEndsTheWaitOnAnLpThatHangs) {
  writeScript(bin_ / "lp", "touch " + shellQuoted(folder_ / "lp-started") + "\nexec sleep 30\n");
  conf("stock = voucher-top\n");
  start();
  for (const std::string& line :
       {std::string("q"), std::string("Alpha Roofing"), std::string(""), std::string(""),
        std::string(""), std::string("20"), std::string("2")}) {
    session_->sendKeys({line}, true);
    session_->sendKeys({"Enter"});
  }
  ASSERT_TRUE(session_->waitForText("Is That Correct?")) << screen();
  session_->sendKeys({"y"});
  const auto waitFor = [](const auto& done) {
    for (int tries = 0; tries < 200 && !done(); ++tries) {
      ::usleep(10000);
    }
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return fs::exists(folder_ / "lp-started"); })) << screen();
  const int pid = std::stoi(session_->display("#{pane_pid}"));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Within two seconds, where lp's own limit is five.
  EXPECT_TRUE(waitFor([&] { return ::kill(pid, 0) != 0; }));
}

TEST_F(ChecksProgram, ALayoutFileMovedFromABuiltInOneAndItsTestPage) {
  const ProgramRun layout =
      runProgramIn(work_, {TALLYMATE_BINARY, "checks", "layout", "letter-3up"});
  ASSERT_EQ(layout.status, 0) << layout.errors;
  std::string text = layout.output;
  const std::string from = "field payee 90 102 380";
  ASSERT_NE(text.find(from), std::string::npos) << text;
  text.replace(text.find(from), from.size(), "field payee 100 100 370");
  std::ofstream(work_ / "mine.layout") << text;
  conf("stock = mine.layout\noffset = 4 -2\noutput = file\n");

  const ProgramRun check = runProgramIn(work_, {TALLYMATE_BINARY, "checks", "check"});
  EXPECT_EQ(check.status, 0) << check.errors;
  const ProgramRun page =
      runProgramIn(work_, {TALLYMATE_BINARY, "checks", "test-page", "-o", "align.pdf"});
  ASSERT_EQ(page.status, 0) << page.errors;
  const fs::path pdf = work_ / "align.pdf";
  EXPECT_NE(toolOutput({"pdfinfo", pdf.string()}).find("Page size:       612 x 792 pts"),
            std::string::npos);
  int status = -1;
  toolOutput({"qpdf", "--check", pdf.string()}, &status);
  EXPECT_EQ(status, 0);
  // The payee's box is named at its new place, the offset added, on each of the three checks.
  int payees = 0;
  for (const PdfWord& word : pdfWords(pdf)) {
    if (word.text == "payee") {
      ++payees;
      EXPECT_NEAR(word.xMin, 104, 1);
      const float top = word.yMax < 252 ? 0 : word.yMax < 504 ? 252 : 504;
      EXPECT_NEAR(word.yMax - 0.21F * 10, top + 98, 1);
    }
  }
  EXPECT_EQ(payees, 3);
  EXPECT_FALSE(fs::exists(folder_ / "lp-arguments"));
}

TEST_F(ChecksProgram, ABadSetupIsNamedWithItsLine) {
  conf("output = file\nstart = left\n");
  const ProgramRun check = runProgramIn(work_, {TALLYMATE_BINARY, "checks", "check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.errors, "checks.conf, line 2: start is top, middle or bottom, not 'left'\n");
  // A quoted control character is shown, not sent to the terminal.
  conf("start = \x1b[31mleft\n");
  EXPECT_EQ(runProgramIn(work_, {TALLYMATE_BINARY, "checks", "check"}).errors,
            "checks.conf, line 1: start is top, middle or bottom, not '\\x1b[31mleft'\n");
  const ProgramRun page = runProgramIn(work_, {TALLYMATE_BINARY, "checks", "test-page"});
  EXPECT_EQ(page.status, 1);
  EXPECT_FALSE(fs::exists(work_ / "checks-test.pdf"));
  conf("stock = low.layout\n");
  std::ofstream(work_ / "low.layout")
      << "page 612 792\nchecks 252 0\n\nfield memo 40 220 200 Helvetica 9\n";
  EXPECT_EQ(runProgramIn(work_, {TALLYMATE_BINARY, "checks", "check"}).errors,
            "low.layout, line 4: the field is in the bottom 45 pt of the check, where the bank "
            "reads the MICR line\n");
  EXPECT_EQ(runProgramIn(work_, {TALLYMATE_BINARY, "checks", "layout", "legal"}).status, 2);
}

// The test page replaces its file: a slip of its name costs no file of the folder and no sheet
// of booked checks, not even through a link.
TEST_F(ChecksProgram, TheTestPageNeverWritesOverTheFoldersFilesOrASheet) {
  conf("output = file\n");
  std::ofstream(work_ / "checks-7001.pdf") << "the sheet of 7001";
  fs::create_symlink("checkreg", work_ / "register.pdf");
  fs::create_symlink("checks-7001.pdf", work_ / "sheet.pdf");
  const struct {
    std::string file;
    std::string error;
  } cases[] = {
      {"checkreg", "checkreg: the test page is a PDF: name a file that ends in .pdf\n"},
      {"checks.conf", "checks.conf: the test page is a PDF: name a file that ends in .pdf\n"},
      {"checks-7001.pdf", "checks-7001.pdf: is a sheet of checks; it is not written over\n"},
      {"register.pdf",
       "register.pdf: leads to checkreg, which is no .pdf file; it is not written over\n"},
      {"sheet.pdf",
       "sheet.pdf: leads to checks-7001.pdf, a sheet of checks; it is not written over\n"},
  };
  const std::string registerBefore = readFile(work_ / "checkreg");
  for (const auto& [file, error] : cases) {
    const ProgramRun page =
        runProgramIn(work_, {TALLYMATE_BINARY, "checks", "test-page", "-o", file});
    EXPECT_EQ(page.status, 1) << file;
    EXPECT_EQ(page.errors, error);
  }
  EXPECT_EQ(readFile(work_ / "checkreg"), registerBefore);
  EXPECT_EQ(readFile(work_ / "checks.conf"), "output = file\n");
  EXPECT_EQ(readFile(work_ / "checks-7001.pdf"), "the sheet of 7001");
  EXPECT_EQ(
      runProgramIn(work_, {TALLYMATE_BINARY, "checks", "test-page", "-o", "Align.PDF"}).status, 0);
}

TEST_F(ChecksProgram, TheTestPageGoesToLpWhenTheSetupPrints) {
  conf("printer = office\n");
  const ProgramRun page = runProgramIn(work_, {"env", "PATH=" + bin_.string() + ":/usr/bin:/bin",
                                               TALLYMATE_BINARY, "checks", "test-page"});
  ASSERT_EQ(page.status, 0) << page.errors;
  EXPECT_EQ(readFile(folder_ / "lp-arguments"),
            "-o\nmedia=Letter\n-o\nprint-scaling=none\n-o\nsides=one-sided\n-d\noffice\n-t\n"
            "checks test page\nchecks-test.pdf\n");
  EXPECT_TRUE(hasWord(pdfWords(work_ / "checks-test.pdf"), "VOID"));
}

TEST_F(ChecksProgram, WithoutLpTheTestPageIsKeptAndTheFailureSaid) {
  conf("output = print\n");
  const ProgramRun page = runProgramIn(work_, {"env", "PATH=" + (folder_ / "empty").string(),
                                               TALLYMATE_BINARY, "checks", "test-page"});
  EXPECT_EQ(page.status, 1);
  EXPECT_EQ(page.errors, "checks-test.pdf: written, but lp did not take it\n");
  EXPECT_TRUE(hasWord(pdfWords(work_ / "checks-test.pdf"), "VOID"));
}

}  // namespace
}  // namespace tally::test
