// The date forms of the statement formats: only real dates are taken, time and zone dropped.
#include "statement/formats/dates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/calendar.h"
#include "statement/formats/csv_rules.h"
#include "statement/formats/qif_reader.h"
#include "support/case_name.h"

namespace {

using tally::isoText;

// Picks the parser that dateOf calls. A new form needs its own case there: without one the date
// stays unset and every text looks refused.
enum class Form { Ofx, Iso, Qif, Csv };

struct DateCase {
  std::string name;
  Form form;
  std::string text;
  std::string expected;  // YYYY-MM-DD, or empty when the text is no date
  // Used by Form::Csv alone; the default lets the other cases leave it out.
  std::string format = "";
};

std::string dateOf(const DateCase& c) {
  std::optional<std::chrono::year_month_day> date;
  switch (c.form) {
    case Form::Ofx:
      // The first eight digits are YYYYMMDD, so "201120000000" fails on month 20, and seven digits
      // are too few.
      date = tally::statement::compactDate(c.text);
      break;
    case Form::Iso:
      date = tally::statement::isoDate(c.text);
      break;
    case Form::Qif:
      // Takes no format, so the separators tell the order: "2/10/20" is month first, "10.02.2020"
      // day first. Of two-digit years, 20 becomes 2020 and 99 becomes 1999.
      date = tally::statement::qifDate(c.text);
      break;
    case Form::Csv:
      date = tally::statement::csvDate(c.text, c.format);
      break;
  }
  // An empty string stands for no date, the same as in expected, so one comparison serves both
  // real dates and refusals.
  return date ? isoText(*date) : "";
}

class Dates : public ::testing::TestWithParam<DateCase> {};

TEST_P(Dates, AreTheirCalendarDate) {
  EXPECT_EQ(dateOf(GetParam()), GetParam().expected);
}

// What follows the date matters: " 13:45:00" after a space is dropped, while an "x" right behind
// the day makes the text no date. Days that do not exist, such as 2/30/2024, are refused and not
// carried over into the next month. In the CSV forms %d also takes a single digit, as in "5 Jan
// 2024", and %b takes JAN as well as Jan.
INSTANTIATE_TEST_SUITE_P(
    Statement, Dates,
    ::testing::Values(
        DateCase{"ofx_date", Form::Ofx, "20110407", "2011-04-07"},
        DateCase{"ofx_time_and_zone_dropped", Form::Ofx, "20090401235959.000[-5:EST]",
                 "2009-04-01"},
        DateCase{"ofx_february_31", Form::Ofx, "20120231", ""},
        DateCase{"ofx_month_20", Form::Ofx, "201120000000", ""},
        DateCase{"ofx_short", Form::Ofx, "2011040", ""},
        DateCase{"ofx_leap_day", Form::Ofx, "20240229", "2024-02-29"},
        DateCase{"ofx_no_leap_day", Form::Ofx, "20230229", ""},
        DateCase{"iso_date", Form::Iso, "2014-12-31", "2014-12-31"},
        DateCase{"iso_date_time_zone", Form::Iso, "2014-12-31T23:30:00+01:00", "2014-12-31"},
        DateCase{"iso_day_32", Form::Iso, "2014-12-32", ""},
        DateCase{"iso_trailing_word", Form::Iso, "2014-12-31x", ""},
        DateCase{"qif_apostrophe_full_year", Form::Qif, "2/10'2020", "2020-02-10"},
        DateCase{"qif_slashes_full_year", Form::Qif, "02/10/2020", "2020-02-10"},
        DateCase{"qif_two_digit_year", Form::Qif, "2/10/20", "2020-02-10"},
        DateCase{"qif_nineties", Form::Qif, "12/31/99", "1999-12-31"},
        DateCase{"qif_apostrophe_padded_year", Form::Qif, "2/10' 5", "2005-02-10"},
        DateCase{"qif_apostrophe_two_digits", Form::Qif, "1/ 2'07", "2007-01-02"},
        DateCase{"qif_iso", Form::Qif, "2020-02-10", "2020-02-10"},
        DateCase{"qif_day_first_with_points", Form::Qif, "10.02.2020", "2020-02-10"},
        DateCase{"qif_month_13", Form::Qif, "13/10/2020", ""},
        DateCase{"qif_april_31", Form::Qif, "4/31'2020", ""},
        DateCase{"qif_word", Form::Qif, "yesterday", ""},
        DateCase{"qif_three_digit_year", Form::Qif, "2/10/202", ""},
        DateCase{"csv_iso", Form::Csv, "2024-01-05", "2024-01-05", "%Y-%m-%d"},
        DateCase{"csv_us_short", Form::Csv, "1/5/2024", "2024-01-05", "%-m/%-d/%Y"},
        DateCase{"csv_us_padded", Form::Csv, "01/05/2024", "2024-01-05", "%m/%d/%Y"},
        DateCase{"csv_european", Form::Csv, "05.01.24", "2024-01-05", "%d.%m.%y"},
        DateCase{"csv_month_name", Form::Csv, "5 Jan 2024", "2024-01-05", "%d %b %Y"},
        DateCase{"csv_month_name_upper", Form::Csv, "05-JAN-2024", "2024-01-05", "%d-%b-%Y"},
        DateCase{"csv_time_dropped", Form::Csv, "2024-01-05 13:45:00", "2024-01-05", "%Y-%m-%d"},
        DateCase{"csv_literal_mismatch", Form::Csv, "2024/01/05", "", "%Y-%m-%d"},
        DateCase{"csv_impossible", Form::Csv, "2/30/2024", "", "%-m/%-d/%Y"},
        DateCase{"csv_unknown_month", Form::Csv, "5 Foo 2024", "", "%d %b %Y"},
        DateCase{"csv_trailing_garbage", Form::Csv, "2024-01-05x", "", "%Y-%m-%d"}),
    tally::test::CaseName{});

}  // namespace
