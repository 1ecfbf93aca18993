// A whole month through the program: entries, printed checks, the reconciliation with a
// detour to Enter Checks, the archive and its summaries, and the files at the end.
#include <gtest/gtest.h>

#include "support/month_script.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

TEST(MonthFlow, AMonthEndsInItsArchiveWithAnEmptyRegister) {
  SessionFixture f;
  addExampleFiles(f.files);
  typeStartup(f.console);
  const std::string archive = typeMonth(f.console, 0);
  f.console.type("E");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Exit)
      << f.console.keysLeft() << " keys left";
  EXPECT_EQ(archive, "CHK0127.ACV");
  EXPECT_EQ(f.session.Register.entryCount(), 0);
  EXPECT_EQ(f.files.contents("checkreg"), "");
  const std::string lines = f.files.contents(archive);
  // 20 checks, the detour check, 2 printed checks, 2 withdrawals, the service charge,
  // 2 deposits and the automatic deposit.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 29) << lines;
  EXPECT_EQ(lines.substr(0, 40), "002001,02,11.07,\"Payee number 1      \"\r\n");
  EXPECT_NE(lines.find("002999,07,9.99,\"Forgotten check     \"\r\n"), std::string::npos);
  EXPECT_NE(lines.find("003001,02,950,\"Oak Street Realty   \"\r\n"), std::string::npos);
  EXPECT_NE(lines.find("010527,49,45.25,\"^ AUTO WITHDRAWAL ^ \"\r\n"), std::string::npos);
  EXPECT_NE(lines.find("125028,48,6.5,\"{{ SERVICE }}       \"\r\n"), std::string::npos);
  EXPECT_NE(lines.find("150021,50,1250,\"<< DEPOSIT >>       \"\r\n"), std::string::npos);
  EXPECT_NE(lines.find("150029,50,12.25,\"~~ AUTOMATIC ~~     \"\r\n"), std::string::npos);
  EXPECT_EQ(f.printerSink.jobs().size(), 1u) << "the two checks are one print job";
}

}  // namespace
}  // namespace tally::test
