// checks.conf read: its keys and defaults, a layout file named as the stock, and every problem
// named with its file and line.
#include "checks/checks_config.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_file_layer.h"

namespace tally {
namespace {

using test::MemoryFileLayer;

TEST(ChecksConfig, WithoutTheFileChecksStayOnTheContinuousForms) {
  MemoryFileLayer files;
  const ChecksSetup setup = readChecksSetup(files);
  EXPECT_FALSE(setup.sheets());
}

TEST(ChecksConfig, AnEmptyFileGivesTheDefaults) {
  MemoryFileLayer files;
  files.put("checks.conf", "# nothing set\r\n\r\n");
  const ChecksSetup setup = readChecksSetup(files);
  ASSERT_TRUE(setup.config);
  EXPECT_EQ(setup.config->stock, "letter-3up");
  EXPECT_EQ(setup.config->layout, *builtInLayout("letter-3up"));
  EXPECT_EQ(setup.config->offsetX, 0);
  EXPECT_EQ(setup.config->offsetY, 0);
  EXPECT_EQ(setup.config->start, StartPosition::Top);
  EXPECT_EQ(setup.config->output, SheetOutput::Print);
  EXPECT_EQ(setup.config->printer, "");
}

TEST(ChecksConfig, EveryKeyIsRead) {
  MemoryFileLayer files;
  files.put("checks.conf",
            "stock=voucher-bottom\n offset = -72 4.5  # one inch left\nstart = middle\n"
            "output = file\nprinter = office_laser\n");
  const ChecksSetup setup = readChecksSetup(files);
  ASSERT_TRUE(setup.config) << problemText(*setup.problem);
  EXPECT_EQ(setup.config->layout, *builtInLayout("voucher-bottom"));
  EXPECT_EQ(setup.config->offsetX, -72);
  EXPECT_EQ(setup.config->offsetY, 4.5f);
  EXPECT_EQ(setup.config->start, StartPosition::Middle);
  EXPECT_EQ(setup.config->output, SheetOutput::File);
  EXPECT_EQ(setup.config->printer, "office_laser");
}

TEST(ChecksConfig, ALayoutFileIsTheStock) {
  MemoryFileLayer files;
  std::string layout = layoutFileText("mine", *builtInLayout("wallet-3up"));
  files.put("my.layout", layout);
  files.put("checks.conf", "stock = my.layout\n");
  const ChecksSetup setup = readChecksSetup(files);
  ASSERT_TRUE(setup.config);
  EXPECT_EQ(setup.config->layout, *builtInLayout("wallet-3up"));
}

struct ConfigProblem {
  const char* what;
  std::string conf;
  std::string problem;
};

TEST(ChecksConfig, EveryProblemNamesItsFileAndLine) {
  const ConfigProblem cases[] = {
      {"unknown key", "output = file\ncolour = red\n",
       "checks.conf, line 2: unknown key 'colour' (stock, offset, start, output, printer)"},
      {"a key of a huge line, quoted in its first 40 bytes", std::string(5'000'000, 'k') + " = 1\n",
       "checks.conf, line 1: unknown key '" + std::string(40, 'k') +
           "...' (stock, offset, start, output, printer)"},
      {"no equals sign", "# a comment\nstock letter-3up\n",
       "checks.conf, line 2: a line is KEY = VALUE"},
      {"unknown stock", "stock = legal-2up\n",
       "checks.conf, line 1: no built-in stock and no layout file 'legal-2up'"},
      {"offset past an inch", "\noffset = 73 0\n",
       "checks.conf, line 2: offset is DX DY, each a number of points from -72 to 72"},
      {"offset of one number", "offset = 5\n",
       "checks.conf, line 1: offset is DX DY, each a number of points from -72 to 72"},
      {"offset not a number", "offset = 5 down\n",
       "checks.conf, line 1: offset is DX DY, each a number of points from -72 to 72"},
      {"start", "start = left\n",
       "checks.conf, line 1: start is top, middle or bottom, not 'left'"},
      {"output", "output = fax\n", "checks.conf, line 1: output is print or file, not 'fax'"},
      {"two outputs", "output = print file\n", "checks.conf, line 1: 'output' wants one value"},
      {"empty value", "start =\n", "checks.conf, line 1: 'start' wants one value"},
      {"key twice", "start = top\nstart = bottom\n", "checks.conf, line 2: 'start' is given twice"},
      {"queue as an option", "printer = -oraw\n",
       "checks.conf, line 1: '-oraw' is not a printer queue name"},
      {"queue with a slash", "printer = a/b\n",
       "checks.conf, line 1: 'a/b' is not a printer queue name"},
      {"layout file in the band", "stock = low.layout\n",
       "low.layout, line 3: the field is in the bottom 45 pt of the check, where the bank reads "
       "the "
       "MICR line"},
  };
  for (const ConfigProblem& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileLayer files;
    files.put("low.layout", "page 612 792\nchecks 252 0\nfield memo 40 230 260 Helvetica 9\n");
    files.put("checks.conf", c.conf);
    const ChecksSetup setup = readChecksSetup(files);
    EXPECT_FALSE(setup.config);
    ASSERT_TRUE(setup.problem);
    EXPECT_TRUE(setup.sheets());
    EXPECT_EQ(problemText(*setup.problem), c.problem);
  }
}

TEST(ChecksConfig, AFileThatCannotBeReadIsAProblemWithoutALine) {
  MemoryFileLayer files;
  files.put("checks.conf", "stock = mine.layout\n");
  files.put("mine.layout", "page 612 792\n");
  files.refuse("mine.layout", MemoryFileLayer::Call::Open, EACCES);
  ASSERT_TRUE(readChecksSetup(files).problem);
  EXPECT_EQ(problemText(*readChecksSetup(files).problem),
            "checks.conf, line 1: layout file 'mine.layout' cannot be read: permission denied");
  files.refuse("checks.conf", MemoryFileLayer::Call::Open, EACCES);
  EXPECT_EQ(problemText(*readChecksSetup(files).problem),
            "checks.conf: cannot be read: permission denied");
}

TEST(ChecksConfig, TheRunStartsWhereStartSays) {
  EXPECT_EQ(firstPosition(StartPosition::Top, 3), 0u);
  EXPECT_EQ(firstPosition(StartPosition::Middle, 3), 1u);
  EXPECT_EQ(firstPosition(StartPosition::Bottom, 3), 2u);
  // A stock of one check a sheet has only its one place.
  EXPECT_EQ(firstPosition(StartPosition::Bottom, 1), 0u);
}

}  // namespace
}  // namespace tally
