// The dates of the export: two-digit years, withdrawal dates that are no dates, and the day
// the open documents take.
#include "export/export_book.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(firstOfNextMonth({2026, 12, 31}), (CalendarDate{2027, 1, 1}));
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

}  // namespace
}  // namespace tally
