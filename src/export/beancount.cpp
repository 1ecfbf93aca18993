#include "export/beancount.h"

#include <set>

#include "base/ascii.h"
#include "base/utf8.h"
#include "core/calendar.h"
#include "core/cents.h"

namespace tally {

namespace {

constexpr std::string_view Currency = "USD";
constexpr std::string_view Checking = "Assets:Checking";
constexpr std::string_view Opening = "Equity:Opening-Balances";
constexpr std::string_view Indent = "  ";

// The plain letters of U+00C0 to U+00FF; empty for the two signs among them (× and ÷).
constexpr const char* Latin1Letters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The code point of the UTF-8 character at `at`, which moves past it; U+FFFD for a broken one.
char32_t decode(std::string_view text, std::size_t& at) {
  const utf8::Decoded decoded = utf8::decodeFirst(text.substr(at));
  at += decoded.length;
  return decoded.status == utf8::Status::Complete ? decoded.codePoint : U'\uFFFD';
}

// A text in beancount's double quotes.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
    }
    out += ch;
  }
  return out + "\"";
}

void appendPosting(std::string& out, std::string_view account, long long cents) {
  out += Indent;
  out += account;
  out += "  ";
  out += centsText(cents);
  out += " ";
  out += Currency;
  out += "\n";
}

}  // namespace

std::string beancountComponent(std::string_view utf8Name) {
  std::string words;
  bool wordStart = true;
  const auto append = [&](std::string_view letters) {
    if (letters.empty()) {
      wordStart = true;
      return;
    }
    if (wordStart && !words.empty()) {
      words += '-';
    }
    for (const char ch : letters) {
      words += wordStart ? ascii::toUpper(ch) : ch;
      wordStart = false;
    }
  };
  for (std::size_t at = 0; at < utf8Name.size();) {
    const char32_t code = decode(utf8Name, at);
    if (code < 0x80 && ascii::isLetterOrDigit(static_cast<char>(code))) {
      const char letter = static_cast<char>(code);
      append(std::string_view(&letter, 1));
    } else if (code >= 0xC0 && code <= 0xFF) {
      append(Latin1Letters[code - 0xC0]);
    } else {
      append({});
    }
  }
  return words;
}

std::string beancountText(const ExportBook& book) {
  const std::map<int, std::string> leaves = accountLeaves(
      book,
      {beancountComponent, [](int code) { return "Code" + std::to_string(code); },
       [](const std::string& leaf, int code) { return leaf + "-Code" + std::to_string(code); }});
  const auto accountOf = [&](const Document& document) {
    return std::string(isIncome(document.kind) ? "Income:" : "Expenses:") +
           leaves.at(document.accountCode);
  };
  std::set<std::string> accounts{std::string(Checking), std::string(Opening)};
  for (const Document& document : book.documents) {
    accounts.insert(accountOf(document));
  }

  const std::string opened = isoText(book.openingDate);
  std::string out =
      "; The register of a tallymate folder: its monthly archives, its open and cleared\n"
      "; documents, and an opening balance for what the folder no longer holds.\n"
      "\n"
      "option \"title\" \"tallymate register\"\n"
      "option \"operating_currency\" \"" +
      std::string(Currency) + "\"\n\n" + opened + " commodity " + std::string(Currency) + "\n";
  for (const std::string& account : accounts) {
    out += opened + " open " + account + " " + std::string(Currency) + "\n";
  }

  out += "\n" + opened + " * \"Opening balance\"\n";
  out += std::string(Indent) + "source: \"balance\"\n";
  appendPosting(out, Checking, book.openingCents);
  appendPosting(out, Opening, -book.openingCents);

  CalendarDate last = book.openingDate;
  for (const Document& document : book.documents) {
    const std::string payee =
        document.payee.empty() ? std::string(kindName(document.kind)) : document.payee;
    out += "\n" + isoText(document.date);
    out += document.status == DocumentStatus::Cleared ? " * " : " ! ";
    // The bank's text where a statement gave one, else the kind and number.
    const std::string narration = document.bankText.empty()
                                      ? std::string(kindName(document.kind)) + " " + document.number
                                      : document.bankText;
    out += quoted(payee) + " " + quoted(narration) + "\n";
    out += std::string(Indent) + "number: " + quoted(document.number) + "\n";
    out += std::string(Indent) + "source: " + quoted(document.sourceFile) + "\n";
    out += std::string(Indent) + "line: " + std::to_string(document.sourceLine) + "\n";
    appendPosting(out, accountOf(document), -document.cents);
    appendPosting(out, Checking, document.cents);
    last = document.date;
  }

  // Checked at the start of its day, so the day after the last document.
  out += "\n" + isoText(nextDay(last)) + " balance " + std::string(Checking) + "  " +
         centsText(book.balanceCents) + " " + std::string(Currency) + "\n";
  return out;
}

}  // namespace tally
