// tallymate export --format csv read back by Python's csv module: one row per document with
// its kind, status, date, account and signed amount, the payee whole and in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/calendar.h"
#include "devices/clock.h"
#include "support/export_folders.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

using Row = std::vector<std::string>;

constexpr std::string_view ReadBack =
    "import csv, sys\n"
    "sys.stdout.reconfigure(encoding='utf-8')\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    for row in csv.reader(f, strict=True):\n"
    "        print('\\x1f'.join(row))\n";

std::vector<Row> readBack(const std::filesystem::path& folder, const std::string& csv) {
  writeFiles(folder, {{"export.csv", csv}, {"read_back.py", std::string(ReadBack)}});
  const ProgramRun run = runProgramIn(folder, {"/usr/bin/python3", "read_back.py", "export.csv"});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<Row> rows;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    // Every field, the empty last one too.
    Row row;
    for (std::size_t start = 0;;) {
      const std::size_t end = line.find('\x1f', start);
      row.push_back(line.substr(start, end - start));
      if (end == std::string::npos) {
        break;
      }
      start = end + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// Today as the program's clock gives it, YYYY-MM-DD.
std::string today() {
  return isoText(SystemClock().today());
}

TEST(ExportCsv, APythonReaderGetsEveryDocumentBack) {
  const TemporaryFolder folder("export-csv");
  writeFiles(folder.path(), oddFolder());
  // The day the export ran: no row is dated after it. Run again if midnight came between.
  std::string ranOn;
  ProgramRun exported;
  for (int attempt = 0; attempt < 2 && (ranOn.empty() || ranOn != today()); ++attempt) {
    ranOn = today();
    exported = runProgramIn(folder.path(), {TALLYMATE_BINARY, "export", "--format", "csv"});
  }
  ASSERT_EQ(exported.status, 0) << exported.errors;
  const auto notAfterTheRun = [&](std::string date) { return std::min(date, ranOn); };
  EXPECT_NE(exported.output.find("\r\n"), std::string::npos) << "rows end with CR LF";

  const TemporaryFolder reader("export-csv-reader");
  const std::vector<Row> rows = readBack(reader.path(), exported.output);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), (Row{"date", "number", "kind", "status", "account_code", "account_name",
                               "payee", "amount", "file", "line", "register_payee"}));
  // Every line of checkreg and of the two month archives; CHKab12.ACV is left out.
  EXPECT_EQ(rows.size(), 1u + 17 + 7 + 5);

  const std::vector<Row> expected = {
      {notAfterTheRun("2026-10-15"), "101526", "automatic withdrawal", "cleared", "34", "",
       "^ AUTO WITHDRAWAL ^", "-44.44", "CHK1026.ACV", "4"},
      {notAfterTheRun("2026-10-31"), "990", "check", "cleared", "1", "Groceries", "Corner; Market",
       "-11.11", "CHK1026.ACV", "1"},
      {notAfterTheRun("2026-10-31"), "992", "check", "cleared", "6", "Semi;colon",
       "\u00dflpha \u00a2", "-3.33", "CHK1026.ACV", "3"},
      {notAfterTheRun("2026-10-31"), "125003", "service charge", "cleared", "48", "",
       "{{ SERVICE }}", "-6.50", "CHK1026.ACV", "5"},
      {notAfterTheRun("2026-10-31"), "150001", "deposit", "cleared", "50", "", "<< DEPOSIT >>",
       "1250.00", "CHK1026.ACV", "6"},
      {notAfterTheRun("2026-10-31"), "150002", "automatic deposit", "cleared", "50", "",
       "~~ AUTOMATIC ~~", "18.25", "CHK1026.ACV", "7"},
      {notAfterTheRun("2026-12-31"), "993", "check", "cleared", "0", "", "Code zero", "-5.00",
       "CHK1226.ACV", "1"},
      // Documents of checkreg without a date of their own take the day the export ran.
      {ranOn, "1001", "check", "pending", "1", "Groceries", "Bob \"Q\" Smith", "-10.50", "checkreg",
       "1"},
      {ranOn, "1002", "check", "pending", "2", "Rent: Home", "Acme, Inc.; Tools", "-20.00",
       "checkreg", "2"},
      {ranOn, "1003", "check", "pending", "3", "Caf\u00e9", "Caf\u00e9 \u00f1and\u00fc", "-30.25",
       "checkreg", "3"},
      {ranOn, "1004", "check", "pending", "4", "Spaced   Out", "padded", "-1.00", "checkreg", "4"},
      {ranOn, "1005", "check", "pending", "17", "", "", "-2.50", "checkreg", "5"},
      {ranOn, "-12", "check", "pending", "1", "Groceries", "Negative number", "-3.00", "checkreg",
       "6"},
      {notAfterTheRun("2027-01-05"), "010527", "automatic withdrawal", "pending", "49", "",
       "^ AUTO WITHDRAWAL ^", "-45.25", "checkreg", "7"},
      // 13/99/99 is no date.
      {ranOn, "139999", "automatic withdrawal", "pending", "9", "Books", "^ AUTO WITHDRAWAL ^",
       "-7.00", "checkreg", "8"},
      {ranOn, "150007", "deposit", "pending", "50", "", "<< DEPOSIT >>", "100.00", "checkreg", "9"},
      {ranOn, "1006", "check", "cleared", "77", "", "Refund", "5.00", "checkreg", "10"},
      {notAfterTheRun("2027-01-03"), "010327", "automatic withdrawal", "cleared", "49", "",
       "^ AUTO WITHDRAWAL ^", "-8.00", "checkreg", "11"},
      {ranOn, "125009", "service charge", "cleared", "48", "", "{{ SERVICE }}", "-6.50", "checkreg",
       "12"},
      {ranOn, "150010", "automatic deposit", "cleared", "50", "", "~~ AUTOMATIC ~~", "12.25",
       "checkreg", "13"},
      {ranOn, "150011", "deposit", "cleared", "50", "", "<< DEPOSIT >>", "500.00", "checkreg",
       "14"},
      // A service charge cleared a second time.
      {ranOn, "625012", "service charge", "cleared", "48", "", "{{ SERVICE }}", "-1.00", "checkreg",
       "15"},
  };
  for (const Row& row : expected) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& candidate) {
      return candidate.size() == 11 && candidate[8] == row[8] && candidate[9] == row[9];
    });
    ASSERT_NE(found, rows.end()) << row[8] << " line " << row[9];
    // No statement was applied here: the payee is the register's.
    Row withRegisterPayee = row;
    withRegisterPayee.push_back(row[6]);
    EXPECT_EQ(*found, withRegisterPayee);
  }
  EXPECT_TRUE(std::is_sorted(rows.begin() + 1, rows.end(),
                             [](const Row& a, const Row& b) { return a[0] < b[0]; }));
}

}  // namespace
}  // namespace tally::test
