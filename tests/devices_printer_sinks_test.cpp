#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "devices/printer.h"
#include "devices/printer_sinks.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

using test::readFile;

class PrinterSinks : public ::testing::Test {
 protected:
  const test::TemporaryFolder temporary_{"tallymate-printer"};
  const fs::path folder_ = temporary_.path();
};

TEST_F(PrinterSinks, AFileSinkAppendsEveryJob) {
  const fs::path path = folder_ / "printer.prn";
  FilePrinterSink sink(path);
  Printer printer(sink);
  printer.text("first");
  printer.lineEnd();
  printer.endJob();
  printer.text("second");
  printer.lineEnd();
  printer.endJob();
  EXPECT_EQ(readFile(path), "first\r\nsecond\r\n");
}

TEST_F(PrinterSinks, AFileThatCannotBeOpenedLosesTheOutputOnly) {
  FilePrinterSink sink(folder_ / "missing" / "printer.prn");
  EXPECT_FALSE(sink.open());
  EXPECT_FALSE(sink.write("x"));
  Printer printer(sink);
  printer.text("lost");
  printer.endJob();
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterSinks, AFifoThatNobodyReadsFailsAtOnce) {
  const fs::path path = folder_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  FilePrinterSink sink(path);
  EXPECT_FALSE(sink.open()) << "opening must not wait for a reader";
  Printer printer(sink);
  printer.text("lost");
  printer.lineEnd();
  printer.endJob();
}

TEST_F(PrinterSinks, ACommandReceivesTheJobOnItsInput) {
  const fs::path out = folder_ / "out.txt";
  auto sink = printerSinkFromEnvironment(("|cat > '" + out.string() + "'").c_str());
  ASSERT_NE(dynamic_cast<CommandPrinterSink*>(sink.get()), nullptr);
  Printer printer(*sink);
  printer.doubleStrikeOn();
  printer.text("Pay to the order of");
  printer.lineEnd();
  printer.endJob();
  EXPECT_EQ(readFile(out), "\x1bGPay to the order of\r\n") << "complete once the job has ended";

  printer.text("again");
  printer.endJob();
  EXPECT_EQ(readFile(out), "again") << "every job runs the command anew";
}

TEST_F(PrinterSinks, ACommandThatCannotRunCostsOnlyTheOutput) {
  CommandPrinterSink sink("/nonexistent/printer-program");
  ASSERT_TRUE(sink.open()) << "the shell itself starts";
  // Far more than a pipe holds, so that the writes meet the closed pipe.
  const std::string page(1 << 20, 'x');
  bool allWritten = true;
  for (int k = 0; k < 4; ++k) {
    allWritten = sink.write(page) && allWritten;
  }
  EXPECT_FALSE(allWritten);
  EXPECT_FALSE(sink.close());
}

TEST_F(PrinterSinks, ACommandThatFailsIsReportedByClose) {
  CommandPrinterSink sink("cat > /dev/null; exit 3");
  ASSERT_TRUE(sink.open());
  EXPECT_TRUE(sink.write("text"));
  EXPECT_FALSE(sink.close());
  EXPECT_FALSE(sink.close()) << "closing twice is harmless";
}

TEST_F(PrinterSinks, ACommandThatStopsReadingDoesNotStopThePrinter) {
  CommandPrinterSink sink("exit 0");
  Printer printer(sink);
  const std::string line(79, 'x');
  for (int k = 0; k < 20000; ++k) {
    printer.text(line);
    printer.lineEnd();
  }
  printer.endJob();
  EXPECT_EQ(printer.position(), 0);
}

TEST_F(PrinterSinks, TheSettingChoosesTheSink) {
  EXPECT_NE(dynamic_cast<FilePrinterSink*>(printerSinkFromEnvironment(nullptr).get()), nullptr);
  EXPECT_NE(dynamic_cast<FilePrinterSink*>(printerSinkFromEnvironment("").get()), nullptr);
  EXPECT_NE(dynamic_cast<CommandPrinterSink*>(printerSinkFromEnvironment("|lpr").get()), nullptr);

  const fs::path named = folder_ / "named.prn";
  auto sink = printerSinkFromEnvironment(named.c_str());
  ASSERT_NE(dynamic_cast<FilePrinterSink*>(sink.get()), nullptr);
  ASSERT_TRUE(sink->open());
  sink->write("to the named file");
  sink->close();
  EXPECT_EQ(readFile(named), "to the named file");
}

}  // namespace
}  // namespace tally
