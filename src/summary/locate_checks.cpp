// Locate Checks for an Account: the documents found, page by page; back to the Return Summary menu.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/amounts.h"
#include "core/number_formats.h"
#include "summary/summary_screens.h"
#include "ui/page_wait.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int RowsPerPage = 16;
constexpr int FirstListRow = 5;
constexpr int LastBlankedRow = 21;
constexpr std::string_view DocNumberFormat = "#####";
// A centred title needs a column of 1 or more.
constexpr std::size_t LongestCentredTitle = ScreenColumns - 2;

struct Title {
  std::string text;
  int column;
};

// Centred on row 3. A title too long to be centred starts at column 1, with the account
// name cut so that the title, file name included, still fits on the row.
Title locateTitle(const Session& session) {
  constexpr std::string_view Before = " Transactions & Amounts for ";
  const std::string after = " from " + session.summary.summaryFileName + " ";
  std::string_view name = session.accountName(session.summary.selectedAccount);
  const std::size_t length = Before.size() + name.size() + after.size();
  if (length <= LongestCentredTitle) {
    const double column = roundHalfToEven((ScreenColumns - static_cast<double>(length)) / 2);
    return {std::string(Before) + std::string(name) + after, static_cast<int>(column)};
  }
  const std::size_t fixedPart = Before.size() + after.size();
  const std::size_t nameRoom = fixedPart < ScreenColumns ? ScreenColumns - fixedPart : 0;
  std::string text = std::string(Before) + std::string(name.substr(0, nameRoom)) + after;
  text.resize(std::min(text.size(), static_cast<std::size_t>(ScreenColumns)));
  return {std::move(text), 1};
}

void writeDocument(const SummaryState& summary, Console& console, int row, int slot, int column) {
  const auto index = static_cast<std::size_t>(slot);
  writeAt(console, row, column, formatNumber(DocNumberFormat, summary.foundDocNumbers[index]),
          palette::Label);
  writeAt(console, row, column + 10, moneyText(summary.foundAmounts[index]), palette::Figure);
}

bool showPagePrompt(Console& console) {
  writePagePrompt(console, palette::Alert);
  return pageWait(console);
}

void blankPage(Console& console) {
  const std::string blanks(ScreenColumns - 1, ' ');
  for (int row = LastBlankedRow; row >= FirstListRow; --row) {
    writeAt(console, row, 1, blanks);
  }
  console.place(FirstListRow, 1);
}

Screen toMainMenu(SummaryState& summary) {
  summary.archiveOpenFlag = false;
  return Screen::MainMenu;
}

}  // namespace

Screen locateChecks(Session& session, Console& console) {
  SummaryState& summary = session.summary;
  int pageLine = 0;
  --summary.nextFoundSlot;
  const int count = summary.nextFoundSlot;

  screenHeader(console);
  const Title title = locateTitle(session);
  screenTitle(console, title.column, title.text);
  console.place(FirstListRow, 1);

  for (int i = 1; i <= count; i += 2) {
    const int row = pageLine + FirstListRow;
    writeDocument(summary, console, row, i, 10);
    // A record whose document number is 0 is still a record: only the count ends the pairs.
    if (i + 1 > count) {
      continue;
    }
    writeDocument(summary, console, row, i + 1, 50);
    console.endLine();
    ++pageLine;
    if (pageLine >= RowsPerPage) {
      if (!showPagePrompt(console)) {
        return toMainMenu(summary);
      }
      blankPage(console);
      pageLine = 0;
    }
  }

  if (!showPagePrompt(console)) {
    return toMainMenu(summary);
  }
  return Screen::SummaryMenu;
}

}  // namespace tally
