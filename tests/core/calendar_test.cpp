// The register's dates: two-digit years, the century of a withdrawal's mmddyy, month ends, and
// the ISO text.
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <optional>

#include "files/archive_name.h"

namespace tally {
namespace {

CalendarDate date(int year, int month, int day) {
  return {year, month, day};
}

TEST(Calendar, TwoDigitYearsOfTextsWithoutADateToBeNearTo) {
  EXPECT_EQ(fullYear(68), 2068);
  EXPECT_EQ(fullYear(69), 1969);
  EXPECT_EQ(fullYear(0), 2000);
  EXPECT_EQ(fullYear(99), 1999);

  EXPECT_EQ(archiveMonthEnd("CHK0188.ACV"), date(1988, 1, 31));
  EXPECT_EQ(archiveMonthEnd("CHK0224.ACV"), date(2024, 2, 29));
  EXPECT_EQ(archiveMonthEnd("CHK1226.ACV"), date(2026, 12, 31));
  EXPECT_EQ(archiveMonthEnd("CHK0170.ACV"), date(1970, 1, 31));
  for (const char* notAMonth :
       {"CHKab12.ACV", "CHK0026.ACV", "CHK1326.ACV", "chk0126.acv", "CHK012.ACV", "CHK01266.ACV"}) {
    EXPECT_EQ(archiveMonthEnd(notAMonth), std::nullopt) << notAMonth;
  }
}

// The export and the statement command both date a withdrawal by this rule: the century that
// puts its mmddyy nearest the date it is compared with (the archive's month, the day of the
// export, the bank's date of a row); of two equally near, the earlier.
TEST(Calendar, AWithdrawalTakesTheCenturyNearestTheDateItIsComparedWith) {
  struct Case {
    float number;
    CalendarDate near;
    std::optional<CalendarDate> date;
  };
  const Case cases[] = {
      // In 2026, ...70 is 44 years ahead and 56 years back: 2070.
      {10170, date(2026, 12, 26), date(2070, 1, 1)},
      {123170, date(2026, 1, 1), date(2070, 12, 31)},
      // ...77 is 51 years ahead and 49 back: 1977.
      {10177, date(2026, 12, 26), date(1977, 1, 1)},
      // ...76 is 50 years either way: the days decide, and 2076 is nearer to December 2026.
      {10176, date(2026, 12, 26), date(2076, 1, 1)},
      // Exactly as near either way (2100 is no leap year): the earlier.
      {30150, date(2100, 3, 1), date(2050, 3, 1)},
      {31589, date(2026, 12, 26), date(1989, 3, 15)},
      {31589, date(1990, 1, 1), date(1989, 3, 15)},
      {121526, date(2027, 3, 4), date(2026, 12, 15)},
      // Across the turn of a century, a date near it stays on its own side.
      {123199, date(2000, 1, 5), date(1999, 12, 31)},
      {10500, date(1999, 12, 20), date(2000, 1, 5)},
      // February 29 only in the leap year of the nearest century that has one.
      {22928, date(2026, 12, 26), date(2028, 2, 29)},
      {22900, date(2026, 12, 26), date(2000, 2, 29)},
      {22900, date(2090, 1, 1), date(2000, 2, 29)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withdrawalDate(c.number, c.near), c.date) << c.number << " near " << isoText(c.near);
  }
  for (const float noDate :
       {22927.0f, 123299.0f, 130126.0f, 10026.0f, 10588.5f, 9999.0f, 0.0f, -31589.0f, 150001.0f}) {
    EXPECT_EQ(withdrawalDate(noDate, date(2026, 12, 26)), std::nullopt) << noDate;
  }
}

TEST(Calendar, AWithdrawalDateGivesItsNumberBackAndIsShownAsTheScreenShowsIt) {
  EXPECT_EQ(withdrawalNumber(date(1989, 3, 15)), 31589);
  EXPECT_EQ(withdrawalNumber(date(2070, 12, 31)), 123170);
  EXPECT_EQ(withdrawalNumber(date(2000, 1, 5)), 10500);
  for (const float number : {31589.0f, 123170.0f, 10500.0f, 22928.0f}) {
    const auto withdrawal = withdrawalDate(number, date(2026, 12, 26));
    ASSERT_TRUE(withdrawal) << number;
    EXPECT_EQ(withdrawalNumber(*withdrawal), number);
  }
}

TEST(Calendar, MonthEndsNextDaysAndIsoText) {
  EXPECT_EQ(nextDay(date(2026, 12, 31)), date(2027, 1, 1));
  EXPECT_EQ(nextDay(date(2028, 2, 28)), date(2028, 2, 29));
  EXPECT_EQ(nextDay(date(2027, 2, 28)), date(2027, 3, 1));
  EXPECT_EQ(monthEnd(2100, 2), date(2100, 2, 28));
  EXPECT_EQ(monthEnd(2000, 2), date(2000, 2, 29));
  // The standard's dates convert both ways.
  const std::chrono::year_month_day leapDay = std::chrono::year{2028} / 2 / 29;
  EXPECT_EQ(CalendarDate(leapDay), date(2028, 2, 29));
  EXPECT_EQ(date(2028, 2, 29).chrono(), leapDay);

  EXPECT_EQ(isoText(date(987, 3, 5)), "0987-03-05");
  EXPECT_EQ(isoText(date(2026, 12, 31)), "2026-12-31");
  // Fields beyond four and two digits are written whole, a negative year with its sign.
  EXPECT_EQ(isoText(CalendarDate(10000, 1, 1)), "10000-01-01");
  EXPECT_EQ(isoText(CalendarDate(-1, 100, 0)), "-001-100-00");
  EXPECT_EQ(dateOfIsoText("2028-02-29"), date(2028, 2, 29));
  for (const char* notADate : {"2027-02-29", "2027-13-01", "0000-01-01", "2027-1-01", "2027-01-01T",
                               "2027/01/01", "2027-0a-01", ""}) {
    EXPECT_EQ(dateOfIsoText(notADate), std::nullopt) << notADate;
  }
  EXPECT_EQ(realDate(2027, 2, 29), std::nullopt);
  EXPECT_EQ(realDate(10000, 1, 1), std::nullopt);
}

}  // namespace
}  // namespace tally
