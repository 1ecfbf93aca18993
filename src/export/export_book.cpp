#include "export/export_book.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/cp437.h"
#include "core/amounts.h"
#include "core/cents.h"
#include "core/number_formats.h"
#include "files/data_file_names.h"

namespace tally {

namespace {

// ledger refuses a journal line of more than 4096 bytes; an account.dat name can be longer.
// Cut to this many code page 437 characters (at most three UTF-8 bytes each), a posting line
// stays well inside it.
constexpr std::size_t MaxAccountLeafCharacters = 200;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The bank's text on one line: a memory edited by hand may hold any byte.
std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& ch : line) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
      ch = ' ';
    }
  }
  return std::string(trimmed(line));
}

// One level below Expenses or Income: a colon would make a sub-account, a semicolon begins
// a comment for hledger, and two blanks end an account name.
std::string accountLeaf(std::string_view name) {
  std::string leaf;
  for (const char ch : name) {
    const char mapped = ch == ':' ? '-' : ch == ';' ? ',' : ch;
    if (mapped == ' ' && (leaf.empty() || leaf.back() == ' ')) {
      continue;
    }
    leaf += mapped;
  }
  while (!leaf.empty() && leaf.back() == ' ') {
    leaf.pop_back();
  }
  return leaf;
}

// An applied statement row that dates a document, and whether one has taken it.
struct BankDate {
  const AppliedRow* row;
  CalendarDate date;
  bool taken = false;
};

class BookBuilder {
 public:
  BookBuilder(const RegisterFolder& folder, CalendarDate today) : folder_(folder), today_(today) {
    for (const AppliedRow& row : folder.appliedRows) {
      if (row.document != 0 && row.date.ok()) {
        bankDates_.push_back({&row, CalendarDate(row.date)});
      }
    }
  }

  ExportBook build() {
    for (const ArchiveFile& archive : folder_.archives) {
      for (const SourceRecord& record : archive.records) {
        add(record, archive.name, archive.monthEnd);
      }
    }
    for (const SourceRecord& record : folder_.registerRecords) {
      add(record, std::string(RegisterFileName), std::nullopt);
    }
    nameAccounts();
    std::stable_sort(book_.documents.begin(), book_.documents.end(),
                     [](const Document& a, const Document& b) { return a.date < b.date; });

    book_.balanceCents = centsOf(folder_.balance);
    long long documentCents = 0;
    for (const Document& document : book_.documents) {
      documentCents += document.cents;
    }
    book_.openingCents = book_.balanceCents - documentCents;
    book_.openingDate = book_.documents.empty() ? today_ : book_.documents.front().date;

    std::set<std::string> accounts{std::string(CheckingAccount), std::string(OpeningAccount)};
    for (const Document& document : book_.documents) {
      accounts.insert(document.account);
    }
    book_.accounts.assign(accounts.begin(), accounts.end());
    return std::move(book_);
  }

 private:
  // `monthEnd` is the last day of the archive's month, nothing for checkreg.
  void add(const SourceRecord& record, const std::string& file,
           std::optional<CalendarDate> monthEnd) {
    const RegisterEntry& entry = record.entry;
    // An archive keeps its documents without the offset of clearing.
    const DocumentNumber number =
        monthEnd ? decodeArchivedNumber(entry.docNumber) : decodeDocumentNumber(entry.docNumber);
    Document document;
    document.kind = documentKindOf(number, entry.payee);
    document.status = number.cleared ? DocumentStatus::Cleared : DocumentStatus::Pending;
    document.number = numberText(number.archiveNumber);
    std::optional<CalendarDate> ownDate;
    if (document.kind == DocumentKind::AutomaticWithdrawal) {
      // Its century is the one nearest the month it was archived in, or the day of the export.
      ownDate = withdrawalDate(number.archiveNumber, monthEnd.value_or(today_));
      if (ownDate) {
        // mmddyy as it was typed: 010327, not 10327.
        document.number.insert(0, 6 - std::min<std::size_t>(document.number.size(), 6), '0');
      }
    }
    const long long cents = centsOf(entry.amount);
    // A number of no kind is not a deposit the program made: it lowered the balance.
    document.cents = isIncome(document.kind) ? cents : -cents;
    if (document.status == DocumentStatus::Cleared) {
      // The day the bank booked it and the bank's text, where a statement applied to the
      // register tells them.
      if (const BankDate* bank =
              bankRowOf(number.archiveNumber, document.cents, entry.accountCode, monthEnd)) {
        ownDate = bank->date;
        document.bankText = oneLine(bank->row->text.value_or(""));
      }
    }
    document.date = bookingDate(ownDate, monthEnd, today_);
    document.accountCode = static_cast<int>(roundHalfToEven(entry.accountCode));
    if (document.accountCode >= 1 && document.accountCode <= AccountNameSlots) {
      document.accountName = cp437::toUtf8(
          trimmed(folder_.accountNames[static_cast<std::size_t>(document.accountCode)]));
    }
    document.payee = cp437::toUtf8(trimmed(entry.payee));
    document.sourceFile = file;
    document.sourceLine = record.line;
    book_.documents.push_back(std::move(document));
  }

  // The applied statement row of a cleared document, found by its number, its cents and (where
  // the row of the memory keeps it) its account code: the latest that is not after the
  // archive's month. A number comes back month after month, so each row names one document
  // only, the first that it may be, archives month by month and the register last. Nothing
  // without a statement row for it.
  const BankDate* bankRowOf(float number, long long cents, float accountCode,
                            std::optional<CalendarDate> monthEnd) {
    BankDate* latest = nullptr;
    for (BankDate& candidate : bankDates_) {
      const AppliedRow& row = *candidate.row;
      if (candidate.taken || row.document != static_cast<std::int64_t>(number) ||
          row.cents != cents ||
          (row.accountCode && *row.accountCode != static_cast<int>(roundHalfToEven(accountCode)))) {
        continue;
      }
      if ((!monthEnd || candidate.date <= *monthEnd) &&
          (!latest || latest->date < candidate.date)) {
        latest = &candidate;
      }
    }
    if (latest) {
      latest->taken = true;
    }
    return latest;
  }

  // The account.dat name below Expenses or Income, "Code 17" where the file gives none, the
  // code added where two codes share a name.
  void nameAccounts() {
    for (int code = 1; code <= AccountNameSlots; ++code) {
      const std::string_view name = trimmed(folder_.accountNames[static_cast<std::size_t>(code)]);
      book_.accountNames[static_cast<std::size_t>(code)] =
          cp437::toUtf8(name.substr(0, MaxAccountLeafCharacters));
    }
    const std::map<int, std::string> leaves =
        accountLeaves(book_, {[](std::string_view name) { return accountLeaf(name); },
                              [](int code) { return "Code " + std::to_string(code); },
                              [](const std::string& leaf, int code) {
                                return leaf + " (code " + std::to_string(code) + ")";
                              }});
    for (Document& document : book_.documents) {
      document.account = std::string(isIncome(document.kind) ? "Income:" : "Expenses:") +
                         leaves.at(document.accountCode);
    }
  }

  const RegisterFolder& folder_;
  std::vector<BankDate> bankDates_;
  CalendarDate today_;
  ExportBook book_;
};

}  // namespace

std::string_view kindName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Check:
      return "check";
    case DocumentKind::Deposit:
      return "deposit";
    case DocumentKind::AutomaticWithdrawal:
      return "automatic withdrawal";
    case DocumentKind::ServiceCharge:
      return "service charge";
    case DocumentKind::AutomaticDeposit:
      return "automatic deposit";
    case DocumentKind::Other:
      break;
  }
  return "other";
}

std::map<int, std::string> accountLeaves(const ExportBook& book, const LeafRules& rules) {
  const auto leafOf = [&](int code) {
    std::string leaf;
    if (code >= 1 && code <= AccountNameSlots) {
      leaf = rules.leafOf(book.accountNames[static_cast<std::size_t>(code)]);
    }
    return leaf.empty() ? rules.unnamed(code) : leaf;
  };
  std::map<int, std::string> leaves;
  for (int code = 1; code <= AccountNameSlots; ++code) {
    leaves[code] = leafOf(code);
  }
  for (const Document& document : book.documents) {
    leaves[document.accountCode] = leafOf(document.accountCode);
  }
  std::map<std::string, int> codesOfLeaf;
  for (const auto& [code, leaf] : leaves) {
    ++codesOfLeaf[leaf];
  }
  for (auto& [code, leaf] : leaves) {
    if (codesOfLeaf[leaf] > 1) {
      leaf = rules.withCode(leaf, code);
    }
  }
  return leaves;
}

CalendarDate bookingDate(std::optional<CalendarDate> ownDate,
                         std::optional<CalendarDate> archiveMonthEnd, CalendarDate today) {
  return std::min(ownDate.value_or(archiveMonthEnd.value_or(today)), today);
}

ExportBook buildBook(const RegisterFolder& folder, CalendarDate today) {
  return BookBuilder(folder, today).build();
}

}  // namespace tally
