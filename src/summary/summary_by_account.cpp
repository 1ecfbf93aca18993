// Summary by Account: the archive's total of each account code; back to the Return Summary menu.
#include <array>
#include <string_view>

#include "core/number_formats.h"
#include "summary/summary_screens.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int AccountsPerColumn = 15;
constexpr std::size_t NameWidth = 14;
constexpr std::string_view NoTotal = "--------";

struct ColumnGroup {
  int nameColumn;
  int totalColumn;
  int noTotalColumn;
};

// The hyphens of the right group stand two columns right of its amounts, not one.
constexpr std::array<ColumnGroup, 3> Groups = {{{1, 16, 17}, {28, 43, 44}, {55, 70, 72}}};

void writeAccount(const Session& session, Console& console, int row, const ColumnGroup& group,
                  int account) {
  const std::string& name = session.AccountNames[static_cast<std::size_t>(account)];
  writeAt(console, row, group.nameColumn, std::string_view(name).substr(0, NameWidth),
          palette::Label);
  const float total = session.summary.accountTotals[static_cast<std::size_t>(account)];
  if (total > 0) {
    writeAt(console, row, group.totalColumn, moneyText(total), palette::Figure);
  } else {
    writeAt(console, row, group.noTotalColumn, NoTotal,
            Colour{colours::LightGreen, colours::Black});
  }
}

}  // namespace

Screen summaryByAccount(Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 29, " Summarize by Account ");
  for (int i = 1; i <= AccountsPerColumn; ++i) {
    for (std::size_t group = 0; group < Groups.size(); ++group) {
      const int account = i + AccountsPerColumn * static_cast<int>(group);
      writeAccount(session, console, i + 4, Groups[group], account);
    }
  }
  writeAt(console, 24, 10, " Press Any Key to CONTINUE ", palette::Alert);
  waitForKey(console);
  return Screen::SummaryMenu;
}

}  // namespace tally
