// The format of a statement is found from its contents, never from its name; what is none of
// the formats is CSV, and markup that is neither OFX nor CAMT.053 is refused as such.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "statement/formats/charset.h"
#include "statement/formats/reader.h"
#include "support/case_name.h"
#include "support/statement_text.h"

namespace {

using tally::statement::detectFormat;
using tally::statement::Format;
using tally::test::readError;

struct DetectCase {
  std::string name;
  std::string start;
  std::optional<Format> format;
};

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, FindsTheFormat) {
  EXPECT_EQ(detectFormat(GetParam().start), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Statement, Detection,
    ::testing::Values(
        DetectCase{"ofx1_header", "OFXHEADER:100\nDATA:OFXSGML\n", Format::Ofx1},
        DetectCase{"ofx1_header_after_blank_lines_and_bom", "\xEF\xBB\xBF\n\n\nOFXHEADER:100",
                   Format::Ofx1},
        DetectCase{"ofx_without_header", "\r\n<OFX>\r\n<SIGNONMSGSRSV1>", Format::Ofx1},
        DetectCase{"ofx2", "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX>",
                   Format::Ofx2},
        DetectCase{"ofx2_lower_case_root", "<?xml version=\"1.0\"?><!-- x --><ofx>", Format::Ofx2},
        DetectCase{"camt",
                   "<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:"
                   "xsd:camt.053.001.02\"><BkToCstmrStmt>",
                   Format::Camt053},
        DetectCase{"camt_prefixed", "<ns2:Document xmlns:ns2=\"x\"><ns2:BkToCstmrStmt>",
                   Format::Camt053},
        DetectCase{"camt_in_an_envelope",
                   "<Envelope><Body><Document><BkToCstmrStmt></BkToCstmrStmt></Document></Body>",
                   Format::Camt053},
        DetectCase{"camt054_is_not_a_statement",
                   "<Document><BkToCstmrDbtCdtNtfctn></BkToCstmrDbtCdtNtfctn></Document>",
                   std::nullopt},
        DetectCase{"qif", "!Type:Bank\nD1/1/24\n", Format::Qif},
        DetectCase{"qif_after_comments", "### exported\n\n!type:cat\n", Format::Qif},
        DetectCase{"qif_account_list", "!Account\nNChecking\n", Format::Qif},
        DetectCase{"mt940_bare", ":20:REF\n:25:123\n:28C:1\n:60F:C240101EUR1,\n", Format::Mt940},
        DetectCase{"mt940_swift_blocks", "{1:F01X}{2:O940}{4:\r\n:20:REF\r\n:25:1\r\n:61:2401",
                   Format::Mt940},
        DetectCase{"mt940_bank_header_lines", "ABNANL2A\n940\nABNANL2A\n:20:X\n:25:1\n:60F:C",
                   Format::Mt940},
        DetectCase{"ofx_header_after_broken_bytes", "\x1f\x8b junk\nOFXHEADER:100\nDATA:OFXSGML\n",
                   Format::Ofx1},
        DetectCase{"ofx_root_after_a_web_servers_header", "HTTP/1.1 200 OK\r\n\r\n<OFX>\r\n",
                   Format::Ofx1},
        DetectCase{"ofx_root_after_broken_markup", "<html><OFX><SIGNONMSGSRSV1>", Format::Ofx1},
        DetectCase{"csv", "Date,Description,Amount\n2024-01-01,:20:,1\n", std::nullopt},
        DetectCase{"empty", "", std::nullopt}),
    tally::test::CaseName{});

// Every format has one place in the table, CSV last as what no other format is, so that the
// report's name, the help and the reading of a format cannot miss one.
TEST(StatementFormatTable, HoldsEveryFormatOnceAndCsvLast) {
  const auto readers = tally::statement::formatReaders();
  std::set<Format> formats;
  for (const auto& reader : readers) {
    EXPECT_TRUE(formats.insert(reader.format).second) << reader.name;
    EXPECT_FALSE(reader.name.empty());
    EXPECT_NE(reader.read, nullptr) << reader.name;
  }
  EXPECT_EQ(formats.size(), 6u);
  ASSERT_FALSE(readers.empty());
  EXPECT_EQ(readers.back().format, Format::Csv);
  EXPECT_EQ(readers.back().detect, nullptr);
  EXPECT_EQ(tally::statement::listedFormats(), "OFX or QFX, QIF, CAMT.053, MT940, or CSV");
  EXPECT_EQ(tally::statement::formatName(Format::Ofx2), "OFX 2.x");
}

TEST(StatementDetection, AnEmptyFileIsRefusedAsEmpty) {
  const tally::statement::RulesFile rules{"bank.rules", "fields date, amount\n"};
  EXPECT_EQ(readError("bank.csv", " \r\n\n", &rules), "bank.csv: the file is empty");
  EXPECT_EQ(readError("bank.ofx", ""), "bank.ofx: the file is empty");
}

// A download broken on the way is said to be a damaged OFX file, never read as CSV.
TEST(StatementDetection, ADamagedOfxFileIsRefusedAsOfx) {
  EXPECT_EQ(readError("bank.ofx", "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n"),
            "bank.ofx: a damaged OFX file: an OFX header, but no <OFX> element after it");
  EXPECT_EQ(readError("bank.ofx", "\x1f\x8bOFXHEADER:100\nDATA:OFXSGML\n\xff\xfe,1,2\n"),
            "bank.ofx: a damaged OFX file: an OFX header, but no <OFX> element after it");
  EXPECT_EQ(readError("bank.ofx", "junk\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS></STMTRS>"),
            "bank.ofx, line 2: the file ends before </OFX>: it is cut short");
}

TEST(StatementDetection, MarkupOfNoStatementFormatIsRefusedAsSuch) {
  EXPECT_EQ(readError("notes.xml", "<?xml version=\"1.0\"?><html><body/></html>"),
            "notes.xml: a markup file that is neither OFX nor a CAMT.053 statement");
}

TEST(StatementCharset, ValidUtf8IsKeptAndOtherBytesAreWindows1252) {
  const auto utf8Text = [](std::string_view bytes) {
    std::string converted;
    return std::string(tally::statement::utf8View(bytes, converted));
  };
  EXPECT_EQ(utf8Text("\xEF\xBB\xBF"
                     "Caf\xC3\xA9"),
            "Caf\xC3\xA9");
  EXPECT_EQ(utf8Text("Caf\xE9 \x93ok\x94 \x81"),
            "Caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D \xEF\xBF\xBD");
  // An overlong form is no UTF-8: the bytes are read as Windows-1252.
  EXPECT_EQ(utf8Text("\xC0\xAF"), "\xC3\x80\xC2\xAF");
}

TEST(StatementHostileInput, DeepOrEndlessMarkupEndsWithAMessage) {
  std::string deep = "<OFX>";
  for (int i = 0; i < 200000; ++i) {
    deep += "<STMTRS><BANKTRANLIST><STMTTRN><PAYEE>";
  }
  // Aggregates that are never closed end where the next of their kind starts: no depth grows,
  // and the first transaction is found empty.
  EXPECT_EQ(readError("deep.ofx", deep), "deep.ofx, line 1: the transaction has no DTPOSTED");
  EXPECT_EQ(readError("open.ofx", "<OFX><STMTRS><!-- never closed"),
            "open.ofx, line 1: a comment is not closed");
  EXPECT_EQ(readError("cdata.xml", "<?xml version=\"1.0\"?><OFX><![CDATA[x"),
            "cdata.xml, line 1: a CDATA section is not closed");
  EXPECT_EQ(readError("nul.ofx", std::string("<OFX><STMTRS>\n<\0>", 18)),
            "nul.ofx, line 2: a \"<\" that starts no tag");
}

}  // namespace
