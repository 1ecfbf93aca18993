// The files a user writes by hand, account.dat, autochk.dat and accthelp.mnu, read the same
// whether his editor saved them in UTF-8 or in code page 437.
#include <gtest/gtest.h>

#include <string>

#include "core/user_text.h"
#include "files/register_files.h"
#include "support/case_name.h"
#include "support/session_fixture.h"
#include "ui/account_help_display.h"

namespace tally {
namespace {

// Café Müller ½ ╔═╗ in code page 437.
const std::string Expected = "Caf\x82 M\x81ller \xAB \xC9\xCD\xBB";

struct Encoding {
  std::string name;
  std::string text;      // the name as the file holds it
  std::string expected;  // the name in code page 437
};

const Encoding Encodings[] = {
    {"Utf8", "Caf\xC3\xA9 M\xC3\xBCller \xC2\xBD \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", Expected},
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBF"
     "Caf\xC3\xA9 M\xC3\xBCller \xC2\xBD \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97",
     Expected},
    {"CodePage437", Expected, Expected},
    // The euro sign has no code page 437 form; a smiling face has only a control code's.
    {"Utf8WithoutCodePageForm", "5 \xE2\x82\xAC \xE2\x98\xBA rent", "5 ? ? rent"},
    // An overlong form and a lone surrogate are not UTF-8: the bytes are code page 437.
    {"NotUtf8Overlong", "A\xC0\xAF \xC3\xA9", "A\xC0\xAF \xC3\xA9"},
    {"NotUtf8Surrogate", "B\xED\xA0\x80", "B\xED\xA0\x80"},
    {"Ascii", "Water Dept.", "Water Dept."},
};

class HandWrittenFile : public ::testing::TestWithParam<Encoding> {
 protected:
  test::SessionFixture program;
};

TEST_P(HandWrittenFile, GivesTheAccountNames) {
  program.files.put("account.dat", GetParam().text + "\r\nRent\r\n");
  loadAccountNames(program.session);
  EXPECT_EQ(program.session.AccountNames[1], GetParam().expected);
  EXPECT_EQ(program.session.AccountNames[2], "Rent");
}

TEST_P(HandWrittenFile, GivesThePayees) {
  const std::string& text = GetParam().text;
  program.files.put("autochk.dat", text + ",1 Main St.,\"Town, ST\",Rent,12.5,3\r\n");
  loadAutoPayees(program.session);
  const AutoPayee& payee = program.session.AutoPayees[1];
  EXPECT_EQ(payee.name, GetParam().expected);
  EXPECT_EQ(payee.memo, "Rent");
  EXPECT_EQ(payee.cityStateZip, "Town, ST");
  EXPECT_FLOAT_EQ(payee.amount, 12.5F);
  EXPECT_FLOAT_EQ(payee.accountCode, 3);
}

TEST_P(HandWrittenFile, AccountHelpScreen) {
  program.files.put("accthelp.mnu", GetParam().text + "\r\n 1 Rent\r\n");
  showAccountHelpDisplay(program.session.files, program.console);
  EXPECT_EQ(program.trimmedRow(1), GetParam().expected);
  EXPECT_EQ(program.trimmedRow(2), " 1 Rent");
}

INSTANTIATE_TEST_SUITE_P(Encodings, HandWrittenFile, ::testing::ValuesIn(Encodings),
                         test::CaseName{});

TEST(BlankControlCharacters, OnlyControlCodesBecomeBlanks) {
  EXPECT_EQ(blankControlCharacters("a\tb\x1B[c\x7F\r\n\x1A\x82\xC9"), "a b [c    \x82\xC9");
}

}  // namespace
}  // namespace tally
