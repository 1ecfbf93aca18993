#include "checks/check_form.h"

#include <string>

#include "checks/amount_in_words.h"
#include "core/number_formats.h"
#include "core/user_text.h"

namespace tally {

namespace {

constexpr std::size_t DateIndent = 46;
constexpr std::size_t AmountIndent = 45;
constexpr std::size_t AddressIndent = 7;
constexpr int TrailingEmptyLines = 6;

std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

void printLine(Printer& printer, std::string_view text) {
  printer.text(text);
  printer.lineEnd();
}

}  // namespace

void printCheckForm(Printer& printer, const AutoPayee& check, std::string_view checkRunDate,
                    std::string_view amountWords, bool doubleStrike) {
  if (doubleStrike) {
    // The "G" of the sequence takes the first of the date's leading positions.
    printer.doubleStrikeOn();
    printer.text(blanks(DateIndent - 1));
  } else {
    printer.text(blanks(DateIndent));
  }
  printLine(printer, checkRunDate);
  printer.lineEnd();
  printer.lineEnd();
  printLine(printer, blanks(AmountIndent) + formatNumber("####.##", check.amount));
  std::string wordsLine(amountWords);
  if (wordsLine.size() < MaxAmountWordsLength) {
    wordsLine.append(MaxAmountWordsLength - wordsLine.size(), '*');
  }
  printLine(printer, wordsLine);
  printer.lineEnd();
  // The fields come from a file the user wrote: a tab or an escape in them must not reach
  // the printer, where an escape begins a printer command.
  printLine(printer, blanks(AddressIndent) + blankControlCharacters(check.name));
  printLine(printer, blanks(AddressIndent) + blankControlCharacters(check.address));
  printLine(printer, blanks(AddressIndent) + blankControlCharacters(check.cityStateZip));
  printer.lineEnd();
  printLine(printer, "  For: " + blankControlCharacters(check.memo));
  for (int line = 0; line < TrailingEmptyLines; ++line) {
    printer.lineEnd();
  }
}

}  // namespace tally
