// The dates of the export: two-digit years, withdrawal dates that are no dates, and the day
// the open documents take.
#include "export/export_book.h"

#include <gtest/gtest.h>

#include <chrono>

#include "export/calendar.h"

namespace tally {
namespace {

TEST(CalendarDates, YearsMonthsAndWithdrawalDates) {
  EXPECT_EQ(fullYear(68), 2068);
  EXPECT_EQ(fullYear(69), 1969);
  EXPECT_EQ(fullYear(0), 2000);
  EXPECT_EQ(fullYear(99), 1999);

  EXPECT_EQ(withdrawalDate(31589), (CalendarDate{1989, 3, 15}));
  EXPECT_EQ(withdrawalDate(22928), (CalendarDate{2028, 2, 29}));
  for (const double noDate : {22927.0, 123299.0, 130126.0, 10026.0, 10588.5, 9999.0, 0.0}) {
    EXPECT_EQ(withdrawalDate(noDate), std::nullopt) << noDate;
  }

  EXPECT_EQ(archiveMonthEnd("CHK0188.ACV"), (CalendarDate{1988, 1, 31}));
  EXPECT_EQ(archiveMonthEnd("CHK0224.ACV"), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(archiveMonthEnd("CHK1226.ACV"), (CalendarDate{2026, 12, 31}));
  for (const char* notAMonth :
       {"CHKab12.ACV", "CHK0026.ACV", "CHK1326.ACV", "chk0126.acv", "CHK012.ACV", "CHK01266.ACV"}) {
    EXPECT_EQ(archiveMonthEnd(notAMonth), std::nullopt) << notAMonth;
  }
  EXPECT_EQ(nextDay({2026, 12, 31}), (CalendarDate{2027, 1, 1}));
  EXPECT_EQ(nextDay({2028, 2, 28}), (CalendarDate{2028, 2, 29}));
  EXPECT_EQ(nextDay({2027, 2, 28}), (CalendarDate{2027, 3, 1}));
  EXPECT_EQ(daysInMonth(2100, 2), 28);
  EXPECT_EQ(daysInMonth(2000, 2), 29);
}

TEST(ExportBook, OpenDocumentsWithoutArchivesTakeTodayAndTheOpeningBalanceMakesUpTheRest) {
  RegisterFolder folder;
  folder.balance = 123456.8f;
  folder.registerRecords = {{{1001, 1, 12.34f, "A"}, 1},
                            {{150002, 50, 50, "<< DEPOSIT >>"}, 2},
                            {{121526, 49, 7.5f, "^ AUTO WITHDRAWAL ^"}, 3}};
  const ExportBook book = buildBook(folder, {2027, 3, 4});
  ASSERT_EQ(book.documents.size(), 3u);
  EXPECT_EQ(book.documents[0].date, (CalendarDate{2026, 12, 15}));
  EXPECT_EQ(book.documents[1].date, (CalendarDate{2027, 3, 4}));
  EXPECT_EQ(book.documents[2].date, (CalendarDate{2027, 3, 4}));
  EXPECT_EQ(book.openingDate, (CalendarDate{2026, 12, 15}));
  // Held as 123456.796875: the program's rounding gives 123456.80.
  EXPECT_EQ(book.balanceCents, 12345680);
  EXPECT_EQ(book.openingCents, book.balanceCents + 1234 - 5000 + 750);
}

// No document is dated after the day the export runs: hledger-ui would hide it as a future
// one and a report for the month would leave it out.
TEST(ExportBook, NoDocumentIsDatedAfterTheDayTheExportRuns) {
  struct Case {
    std::optional<CalendarDate> ownDate;
    std::optional<CalendarDate> monthEnd;
    CalendarDate today;
    CalendarDate booked;
  };
  const Case cases[] = {
      // Open documents take the run date.
      {std::nullopt, std::nullopt, {2026, 12, 26}, {2026, 12, 26}},
      // An archive of an earlier month: its last day.
      {std::nullopt, CalendarDate{2026, 11, 30}, {2026, 12, 26}, {2026, 11, 30}},
      // The archive of this month, made before its end: the run date.
      {std::nullopt, CalendarDate{2026, 12, 31}, {2026, 12, 26}, {2026, 12, 26}},
      // A withdrawal keeps its own date, unless that lies ahead.
      {CalendarDate{2026, 12, 3}, CalendarDate{2026, 12, 31}, {2026, 12, 26}, {2026, 12, 3}},
      {CalendarDate{2027, 1, 5}, std::nullopt, {2026, 12, 26}, {2026, 12, 26}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bookingDate(c.ownDate, c.monthEnd, c.today), c.booked) << isoDate(c.booked);
  }

  RegisterFolder folder;
  folder.archives = {{"CHK1126.ACV", {2026, 11, 30}, {{{1001, 1, 1, "A"}, 1}}},
                     {"CHK1226.ACV", {2026, 12, 31}, {{{1002, 1, 1, "B"}, 1}}}};
  folder.registerRecords = {{{501003, 1, 1, "C"}, 1}, {{1004, 1, 1, "D"}, 2}};
  const ExportBook book = buildBook(folder, {2026, 12, 26});
  std::vector<std::string> dates;
  for (const Document& document : book.documents) {
    dates.push_back(document.number + " " + isoDate(document.date));
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"1001 2026-11-30", "1002 2026-12-26",
                                             "1003 2026-12-26", "1004 2026-12-26"}));
}

// A statement applied to the register gives the day the bank booked each document it cleared
// or booked, found by number and cents, withdrawals included; a row of other cents, an open
// document and a row dated after the archive's month give nothing.
TEST(ExportBook, ClearedDocumentsTakeTheBankDateOfTheStatementApplied) {
  RegisterFolder folder;
  folder.archives = {{"CHK1126.ACV",
                      {2026, 11, 30},
                      {{{101, 1, 20, "A"}, 1}, {{112526, 49, 7.5f, "^ AUTO WITHDRAWAL ^"}, 2}}}};
  folder.registerRecords = {{{500102, 1, 12.5f, "B"}, 1},
                            {{625005, 48, 5, "{{ SERVICE }}"}, 2},
                            {{103, 1, 9, "C"}, 3},
                            {{500104, 1, 4, "D"}, 4}};
  const auto day = [](int year, unsigned month, unsigned dayOfMonth) {
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(month),
                                       std::chrono::day(dayOfMonth)};
  };
  folder.appliedRows = {{"1", "id:a", day(2026, 11, 27), -2000, 101, {}, {}, {}},
                        {"1", "id:b", day(2026, 11, 28), -750, 112526, {}, {}, {}},
                        {"1", "id:c", day(2026, 12, 9), -1250, 102, {}, {}, {}},
                        {"1", "id:d", day(2026, 12, 20), -500, 125005, {}, {}, {}},
                        {"1", "id:e", day(2026, 12, 2), -900, 103, {}, {}, {}},
                        {"1", "id:f", day(2026, 12, 3), -401, 104, {}, {}, {}},
                        // Check 101 of a later month, of the same amount.
                        {"1", "id:g", day(2026, 12, 4), -2000, 101, {}, {}, {}}};
  const ExportBook book = buildBook(folder, {2026, 12, 26});
  std::vector<std::string> dates;
  for (const Document& document : book.documents) {
    dates.push_back(document.number + " " + isoDate(document.date));
  }
  EXPECT_EQ(dates,
            (std::vector<std::string>{"101 2026-11-27", "112526 2026-11-28", "102 2026-12-09",
                                      "125005 2026-12-20", "103 2026-12-26", "104 2026-12-26"}));
}

// A number comes back: February's applied service charge 125003 and March's, booked by hand
// at the same index, and two withdrawals of one date, one booked by the statement and one
// cleared by hand. Each applied row dates one document, the one it names: the first of its
// number, amount and account code, archives month by month.
TEST(ExportBook, EachAppliedRowDatesOneDocumentOnly) {
  RegisterFolder folder;
  folder.archives = {{"CHK0227.ACV", {2027, 2, 28}, {{{125003, 48, 5, "{{ SERVICE }}"}, 1}}},
                     {"CHK0327.ACV", {2027, 3, 31}, {{{125003, 48, 5, "{{ SERVICE }}"}, 1}}}};
  folder.registerRecords = {{{532727, 12, 30, "^ AUTO WITHDRAWAL ^"}, 1},
                            {{532727, 49, 30, "^ AUTO WITHDRAWAL ^"}, 2}};
  const auto day = [](int year, unsigned month, unsigned dayOfMonth) {
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(month),
                                       std::chrono::day(dayOfMonth)};
  };
  folder.appliedRows = {{"1", "id:fee", day(2027, 2, 27), -500, 125003, 500, 48, day(2027, 3, 2)},
                        {"1", "id:gym", day(2027, 3, 28), -3000, 32727, 3000, 49, day(2027, 4, 2)}};
  const ExportBook book = buildBook(folder, {2027, 4, 10});
  std::vector<std::string> dates;
  for (const Document& document : book.documents) {
    dates.push_back(document.number + " " + std::to_string(document.accountCode) + " " +
                    isoDate(document.date));
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"125003 48 2027-02-27", "032727 12 2027-03-27",
                                             "032727 49 2027-03-28", "125003 48 2027-03-31"}));
}

}  // namespace
}  // namespace tally
