// Print Account: the register on the printer; then the main menu, or the Rectify menu.
#include <string>

#include "core/number_formats.h"
#include "core/user_text.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "listings/listing_screens.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

namespace {

constexpr int EntriesPerPage = 50;

std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// The date as the system writes it: mm-dd-yyyy.
std::string dateText(const CalendarDate& date) {
  std::string year = std::to_string(date.year);
  if (year.size() < 4) {
    year.insert(0, 4 - year.size(), '0');
  }
  return twoDigits(date.month) + "-" + twoDigits(date.day) + "-" + year;
}

void printPageHeader(const Session& session, const std::string& today) {
  Printer& printer = session.printer;
  printer.lineEnd();
  printer.tab(31);
  printer.text("TALLYMATE ACCOUNT");
  printer.lineEnd();
  printer.text("Balance: ");
  printer.text(moneyText(session.balance));
  printer.tab(35);
  printer.text(today);
  printer.tab(63);
  printer.text("Transactions: ");
  printer.text(formatNumber("###", static_cast<float>(session.Register.entryCount())));
  printer.lineEnd();
  printer.lineEnd();
  printer.tab(10);
  printer.text("Check#");
  printer.tab(22);
  printer.text("Amount");
  printer.tab(39);
  printer.text("Written to");
  printer.tab(61);
  printer.text("Account");
  printer.lineEnd();
  printer.lineEnd();
}

void printEntry(const Session& session, const RegisterEntry& entry) {
  Printer& printer = session.printer;
  printer.tab(10);
  printer.text(formatNumber("######", entry.docNumber));
  printer.tab(22);
  printer.text(formatNumber("####.##", entry.amount));
  // A hand-edited register or account.dat may hold control characters; sent raw, an escape
  // would start a printer command.
  printer.tab(34);
  printer.text(blankControlCharacters(entry.payee));
  printer.tab(59);
  printer.text(blankControlCharacters(session.accountName(entry.accountCode)));
  printer.lineEnd();
}

}  // namespace

Screen printAccount(Session& session, Console& console) {
  screenHeader(console);
  screenTitle(console, 32, " Print Account ");
  writeAt(console, 10, 15, " Check Printer Alignment then Press any key",
          Colour{colours::DarkGrey, colours::Cyan});
  waitForKey(console);

  const std::string today = dateText(session.clock.today());
  printPageHeader(session, today);
  int lineCounter = 0;
  for (const RegisterEntry& entry : session.Register.entries()) {
    printEntry(session, entry);
    ++lineCounter;
    if (lineCounter == EntriesPerPage) {
      lineCounter = 0;
      session.printer.formFeed();
      printPageHeader(session, today);
    }
  }
  session.printer.formFeed();
  if (!session.printer.endJob()) {
    timedMessage(console, 22, 10, PrintJobLostMessage, PrintJobLostPause);
  }

  return session.returnContext == ReturnContext::RectifyPrint ? Screen::RectifyMenu
                                                              : Screen::MainMenu;
}

}  // namespace tally
