// List Account: the register page by page on the screen, or Print Account; then the main menu.
#include <string>
#include <string_view>

#include "core/number_formats.h"
#include "listings/listing_screens.h"
#include "ui/page_wait.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int FirstEntryRow = 8;
constexpr int EntriesPerPage = 15;
// An entry may not reach the page prompt.
constexpr int LastEntryRow = PagePromptRow - 1;

// A console that draws into a grid of its own, to learn how many rows an entry takes
// without touching the screen.
class MeasuringConsole final : public Console {
 public:
  void beep() override {}
  std::string readKey(bool) override { return {}; }
  void pause(double) override {}
};

void drawListingHeader(const Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 31, " Account Listing ");
  writeAt(console, 4, 1, "Balance: ");
  const bool inCredit = session.balance > 0;
  writeAt(console, 4, 10, moneyText(session.balance),
          inCredit ? Colour{colours::LightGreen, colours::Black} : palette::Alert);
  writeAt(
      console, 4, 63,
      "Transactions: " + formatNumber("###", static_cast<float>(session.Register.entryCount())));

  // The tabs write their blanks in the bar's colours, so the bar runs from column 1 to 79.
  console.place(6, 1);
  console.setColor(palette::Banner);
  console.tab(7);
  console.write("Transaction #");
  console.tab(24);
  console.write("Amount");
  console.tab(39);
  console.write("Written to");
  console.tab(61);
  console.write("Account            ");
  console.setColor(palette::Normal);

  writePagePrompt(console, palette::Title);
}

// The payee and the account name go by tab, so a long payee pushes the name to the next row
// and a long name goes to column 1 of the next row; the line end leaves the cursor on the
// row where the next entry starts.
void writeEntry(Console& console, int row, const RegisterEntry& entry,
                std::string_view accountName) {
  console.setColor(palette::Label);
  console.place(row, 10);
  console.write(formatNumber("######", entry.docNumber));
  console.place(row, 22);
  console.write(moneyText(entry.amount));
  console.tab(34);
  console.write(entry.payee);
  console.tab(59);
  console.writeLine(accountName);
  console.setColor(palette::Normal);
}

bool fitsOnPage(int row, const RegisterEntry& entry, std::string_view accountName) {
  MeasuringConsole scratch;
  writeEntry(scratch, row, entry, accountName);
  return scratch.row() - 1 <= LastEntryRow;
}

// Each row whole: blanks by tab up to column 10, then 71 blanks, so columns 1 to 80, where
// an account name of 22 characters ends. The rows go down to LastEntryRow, one below a page
// of one-row entries, since an entry of two rows may have reached it.
void blankEntryRows(Console& console) {
  for (int row = LastEntryRow; row >= FirstEntryRow; --row) {
    console.place(row, 1);
    console.tab(10);
    console.write(std::string(ScreenColumns - 10 + 1, ' '));
  }
}

}  // namespace

Screen listAccount(Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 34, " List Account ");
  writeAt(console, 10, 15, " Do you want to PRINT the Account?  <Y/N>: ", palette::Hint);
  if (isYes(waitForKey(console))) {
    return Screen::PrintAccount;
  }

  drawListingHeader(session, console);
  int row = FirstEntryRow;
  int lineCounter = 0;
  const auto nextPage = [&] {
    lineCounter = 0;
    row = FirstEntryRow;
    if (!pageWait(console)) {
      return false;
    }
    blankEntryRows(console);
    return true;
  };

  for (const RegisterEntry& entry : session.Register.entries()) {
    const std::string& accountName = session.accountName(entry.accountCode);
    // Entries that take more than one row can fill the page early; the page then ends
    // before the entry that would run onto the prompt.
    if (lineCounter > 0 && !fitsOnPage(row, entry, accountName)) {
      if (!nextPage()) {
        return Screen::MainMenu;
      }
    }
    writeEntry(console, row, entry, accountName);
    row = console.row();
    ++lineCounter;
    if (lineCounter == EntriesPerPage) {
      if (!nextPage()) {
        return Screen::MainMenu;
      }
    }
  }
  console.setColor(palette::Normal);
  pageWait(console);
  return Screen::MainMenu;
}

}  // namespace tally
