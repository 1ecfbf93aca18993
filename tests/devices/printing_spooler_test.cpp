// Printing through a real spooler: the program in a terminal prints a register and a run of
// checks through `lp` to a CUPS scheduler of the test's own. A raw queue receives the printer
// stream byte for byte as printer.prn holds it; a PDF printer, through the spooler's text
// filter, keeps every line and column of it on A4 and Letter paper with the options the README
// gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/private_spooler.h"
#include "support/temporary_folder.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tally::test::PrivateSpooler;
using tally::test::readFile;
using tally::test::runCommand;
using tally::test::shellQuoted;
using tally::test::TmuxSession;

class PrintingThroughASpooler : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> missing = PrivateSpooler::missingPrerequisites();
    if (!tally::test::tmuxAvailable()) {
      missing.emplace_back("tmux");
    }
    if (!missing.empty()) {
      std::string list;
      for (const std::string& item : missing) {
        list += " " + item;
      }
      // Where the packages can be installed (as root, or in CI), their absence is a fault.
      if (std::getenv("CI") == nullptr && ::geteuid() != 0) {
        GTEST_SKIP() << "missing (scripts/install-deps.sh installs them):" << list;
      }
      FAIL() << "missing (scripts/install-deps.sh installs them):" << list;
    }
    // The spooler's filters run as its own user (lp), which must reach the spool inside.
    fs::permissions(folder_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    spooler_ = std::make_unique<PrivateSpooler>(folder_ / "spooler");
    ASSERT_TRUE(spooler_->started()) << spooler_->log();
    ASSERT_TRUE(spooler_->addRawQueue("tallyraw")) << spooler_->log();
    ASSERT_TRUE(spooler_->addPdfQueue("tallypdf")) << spooler_->log();
  }

  // Runs the program in a working folder of its own, made from the examples, with
  // TALLYMATE_PRINTER set to `printer` (unset when empty), bold printing off: prints the
  // register (4, Y), then two checks (8: the first payee, then the second with its amount
  // typed), and ends the session. Returns the working folder.
  fs::path printSession(const std::string& name, const std::string& printer) {
    const fs::path work = folder_ / name;
    tally::test::copyExamplesTo(work);
    const std::string setting = printer.empty()
                                    ? "unset TALLYMATE_PRINTER; "
                                    : "export TALLYMATE_PRINTER=" + shellQuoted(printer) + "; ";
    const std::string command =
        "cd " + shellQuoted(work) + "; export CUPS_SERVER=" + shellQuoted(spooler_->server()) +
        "; " + setting + shellQuoted(TALLYMATE_BINARY) + "; echo $? >status; exec sleep 120";
    TmuxSession session(folder_ / (name + ".socket"), command);
    EXPECT_TRUE(session.started());
    const auto step = [&session](const std::vector<std::string>& keys, const std::string& next) {
      session.sendKeys(keys);
      EXPECT_TRUE(session.waitForText(next)) << "waiting for " << next << "\n"
                                             << session.screenText();
    };
    EXPECT_TRUE(session.waitForText("PRESS ANY KEY TO CONTINUE")) << session.screenText();
    step({"x"}, "Do you want bold printing");
    step({"n"}, "TALLYMATE MAIN MENU");
    step({"4"}, "Do you want to PRINT the Account?");
    step({"y"}, "Check Printer Alignment then Press any key");
    step({"z"}, "TALLYMATE MAIN MENU");
    step({"8"}, "Enter the First Check Number in the Printer");
    step({"101", "Enter"}, "Enter the Date for this Check Run");
    step({"Dec 24", "Enter"}, "ENTER X,D,Q or #:");
    step({"1", "Enter"}, "Is That Correct?");
    step({"y"}, "ENTER X,D,Q or #:");
    step({"2", "Enter"}, "Enter the Amount for this Check");
    step({"42.18", "Enter"}, "Is That Correct?");
    step({"y"}, "ENTER X,D,Q or #:");
    step({"x", "Enter"}, "TALLYMATE MAIN MENU");
    session.sendKeys({"e"});
    EXPECT_EQ(session.waitForFile(work / "status"), "0\n") << session.screenText();
    return work;
  }

  // The printer stream of the session with the default printer, printer.prn.
  std::string printerFile() {
    const std::string stream = readFile(printSession("plain", "") / "printer.prn");
    EXPECT_FALSE(stream.empty());
    return stream;
  }

  std::string jobs(const std::string& queue, std::size_t count) {
    const std::vector<fs::path> files = spooler_->waitForJobs(queue, count);
    EXPECT_EQ(files.size(), count) << spooler_->log();
    std::string all;
    for (const fs::path& file : files) {
      all += readFile(file);
    }
    return all;
  }

  // The text of each PDF job as pdftotext -layout reads it when told the width of a character,
  // for a text printed at `charactersPerInch`; left to guess the width from the gaps between
  // words, it puts a word a column off here and there. The width given is a hair under the
  // true one (72 points divided by the characters per inch): a character then stands a little
  // past the column it is in, never on the edge between two, where rounding could go either way.
  std::vector<std::string> pdfTexts(std::size_t count, double charactersPerInch) {
    const std::string characterWidth = std::to_string(72.0 / charactersPerInch * 0.999);
    std::vector<std::string> texts;
    for (const fs::path& file : spooler_->waitForJobs("tallypdf", count)) {
      const auto text =
          runCommand({"python3", std::string(TALLYMATE_SOURCE_DIR) + "/tests/tools/pdf_text.py",
                      file, "-fixed", characterWidth});
      EXPECT_EQ(text.status, 0) << file << "\n" << spooler_->log();
      texts.push_back(text.output);
    }
    EXPECT_EQ(texts.size(), count) << spooler_->log();
    return texts;
  }

  const tally::test::TemporaryFolder temporary_{"tallymate-spooler"};
  const fs::path folder_ = temporary_.path();
  std::unique_ptr<PrivateSpooler> spooler_;
};

// The lines of a text that hold something, without the line ends and the blanks after the
// last character; a form feed counts as a line end.
std::vector<std::string> linesWithText(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    std::erase(line, '\r');
    std::erase(line, '\f');
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The lines with the blanks that all of them begin with taken off.
std::vector<std::string> withoutCommonIndent(std::vector<std::string> lines) {
  std::size_t indent = std::string::npos;
  for (const std::string& line : lines) {
    indent = std::min(indent, line.find_first_not_of(' '));
  }
  for (std::string& line : lines) {
    line.erase(0, indent);
  }
  return lines;
}

// Whether the pages of a PDF's text (as pdftotext writes them, pages ended by form feeds) hold
// the lines of the printer stream in order, each whole on one line with its characters in the
// stream's columns. Where the text of a page begins is the page margin, so the columns are
// compared from the leftmost character of each page. Empty when they do; else the first
// difference.
std::string differenceFromStream(const std::string& stream, const std::vector<std::string>& pdfs) {
  const std::vector<std::string> expected = linesWithText(stream);
  std::size_t next = 0;
  int pageNumber = 0;
  for (const std::string& pdf : pdfs) {
    std::size_t start = 0;
    while (start < pdf.size()) {
      const std::size_t end = std::min(pdf.find('\f', start), pdf.size());
      const std::vector<std::string> page =
          withoutCommonIndent(linesWithText(pdf.substr(start, end - start)));
      start = end + 1;
      ++pageNumber;
      if (next + page.size() > expected.size()) {
        return "page " + std::to_string(pageNumber) + " has more lines than the stream";
      }
      const auto first = expected.begin() + static_cast<std::ptrdiff_t>(next);
      const std::vector<std::string> wanted =
          withoutCommonIndent({first, first + static_cast<std::ptrdiff_t>(page.size())});
      next += page.size();
      for (std::size_t i = 0; i < page.size(); ++i) {
        if (wanted[i] != page[i]) {
          return "page " + std::to_string(pageNumber) + ": \"" + page[i] +
                 "\" where the stream has \"" + wanted[i] + "\"";
        }
      }
    }
  }
  if (next != expected.size()) {
    return "the PDF ends before the stream's line \"" + expected[next] + "\"";
  }
  return "";
}

TEST_F(PrintingThroughASpooler, ARawQueueGetsThePrinterStreamByteForByte) {
  const std::string expected = printerFile();
  const fs::path work = printSession("raw", "|lp -d tallyraw -o raw");
  // The register and the run of checks, one job each.
  EXPECT_EQ(jobs("tallyraw", 2), expected);
  EXPECT_FALSE(fs::exists(work / "printer.prn"));
}

TEST_F(PrintingThroughASpooler, TheTextFilterKeepsEveryLineAndColumnOnLetter) {
  const std::string expected = printerFile();
  printSession("letter", "|lp -d tallypdf -o media=Letter");
  EXPECT_EQ(differenceFromStream(expected, pdfTexts(2, 10)), "");
}

TEST_F(PrintingThroughASpooler, TheTextFilterKeepsEveryLineAndColumnOnA4At12Cpi) {
  const std::string expected = printerFile();
  printSession("a4", "|lp -d tallypdf -o media=A4 -o cpi=12");
  EXPECT_EQ(differenceFromStream(expected, pdfTexts(2, 12)), "");
}

// Why the option is needed: at its default 10 characters an inch the text filter fits only 77
// columns on A4 and breaks the longer lines.
TEST_F(PrintingThroughASpooler, OnA4AtTheDefaultPitchLongLinesBreak) {
  const std::string expected = printerFile();
  printSession("a4default", "|lp -d tallypdf -o media=A4");
  EXPECT_NE(differenceFromStream(expected, pdfTexts(2, 10)), "");
}

}  // namespace
