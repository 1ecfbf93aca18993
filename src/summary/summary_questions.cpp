#include "summary/summary_questions.h"

#include <string_view>

#include "core/amounts.h"
#include "core/register_model.h"
#include "core/typed_answers.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr std::size_t MonthYearLength = 4;
constexpr double ImproperFormatPause = 2;

}  // namespace

float askSelectedAccount(Console& console) {
  while (true) {
    screenHeader(console);
    screenTitle(console, 28, " Print Account Summary ");
    writeAt(console, 10, 10, " Enter the account code you wish to check: ", palette::DimLabel);
    const float account = toSingle(numericValue(lineInput(console)));
    if (account >= 1 && account <= MaxAccountCode) {
      return account;
    }
  }
}

std::optional<std::string> askMonthYear(Console& console) {
  while (true) {
    screenHeader(console);
    screenTitle(console, 22, " Summarize Returned Document Files ");
    console.place(10, 10);
    console.setColor(palette::DimLabel);
    console.write("Enter the MONTH and YEAR to search ");
    console.write("archive: <mmyy> ");
    console.setColor(palette::Normal);
    std::string answer = lineInput(console);
    if (answer.empty()) {
      return std::nullopt;
    }
    if (answer.size() == MonthYearLength) {
      return answer;
    }
    timedMessage(console, 15, 25, " Improper Format!!  Use MMYY ", ImproperFormatPause);
  }
}

}  // namespace tally
