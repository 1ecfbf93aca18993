#include "export/export_book.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "base/cp437.h"
#include "core/amounts.h"
#include "core/number_formats.h"
#include "files/data_file_names.h"

namespace tally {

namespace {

// Archived service charges are numbered 125000 + index: the cleared range less the offset.
constexpr double ArchivedServiceChargeBase = ServiceChargeBase - ClearedOffset;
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

std::string toUtf8(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    cp437::appendCharacter(out, static_cast<unsigned char>(ch));
  }
  return out;
}

struct Classified {
  DocumentKind kind;
  DocumentStatus status;
  // The number in the form an archive holds it.
  double number;
  // Without every offset of clearing: what tells the kind.
  double base;
};

// Kinds are told by the document number, as everywhere in the program. Only a cleared
// deposit and an automatic deposit share their numbers; the payee marker the program gives
// an automatic deposit tells them apart.
Classified classify(const RegisterEntry& entry, bool archived) {
  double number = entry.docNumber;
  bool cleared = archived;
  if (!archived && number >= ClearedOffset) {
    cleared = true;
    number -= ClearedOffset;
  }
  if (!cleared) {
    const DocumentKind kind = number < CheckNumberLimit ? DocumentKind::Check
                              : number < DepositBase    ? DocumentKind::AutomaticWithdrawal
                                                        : DocumentKind::Deposit;
    return {kind, DocumentStatus::Pending, number, number};
  }
  // A service charge or an automatic deposit cleared once more carries the offset twice.
  double base = number;
  while (base >= ClearedOffset) {
    base -= ClearedOffset;
  }
  DocumentKind kind = DocumentKind::Deposit;
  if (base < CheckNumberLimit) {
    kind = DocumentKind::Check;
  } else if (base < ArchivedServiceChargeBase) {
    kind = DocumentKind::AutomaticWithdrawal;
  } else if (base < DepositBase) {
    kind = DocumentKind::ServiceCharge;
  } else if (trimmed(entry.payee) == AutoDepositPayee) {
    kind = DocumentKind::AutomaticDeposit;
  }
  return {kind, DocumentStatus::Cleared, number, base};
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

class BookBuilder {
 public:
  BookBuilder(const RegisterFolder& folder, CalendarDate today) : folder_(folder), today_(today) {
    for (const SeenRow& row : folder.appliedRows) {
      if (row.document != 0 && row.date.ok()) {
        bankDates_.push_back(
            {&row, CalendarDate{static_cast<int>(row.date.year()),
                                static_cast<int>(static_cast<unsigned>(row.date.month())),
                                static_cast<int>(static_cast<unsigned>(row.date.day()))}});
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

    book_.balanceCents = toCents(folder_.balance);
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
    const Classified classified = classify(entry, monthEnd.has_value());
    Document document;
    document.kind = classified.kind;
    document.status = classified.status;
    document.number = numberText(static_cast<float>(classified.number));
    std::optional<CalendarDate> ownDate;
    if (document.kind == DocumentKind::AutomaticWithdrawal) {
      ownDate = withdrawalDate(classified.base);
      if (ownDate) {
        // mmddyy as it was typed: 010327, not 10327.
        document.number.insert(0, 6 - std::min<std::size_t>(document.number.size(), 6), '0');
      }
    }
    const long long cents = toCents(entry.amount);
    document.cents = isIncome(document.kind) ? cents : -cents;
    if (document.status == DocumentStatus::Cleared) {
      // The day the bank booked it, where a statement applied to the register tells it.
      if (const auto bankDay =
              bankDate(classified.number, document.cents, entry.accountCode, monthEnd)) {
        ownDate = bankDay;
      }
    }
    document.date = bookingDate(ownDate, monthEnd, today_);
    document.accountCode = static_cast<int>(roundHalfToEven(entry.accountCode));
    if (document.accountCode >= 1 && document.accountCode <= AccountNameSlots) {
      document.accountName =
          toUtf8(trimmed(folder_.accountNames[static_cast<std::size_t>(document.accountCode)]));
    }
    document.payee = toUtf8(trimmed(entry.payee));
    document.sourceFile = file;
    document.sourceLine = record.line;
    book_.documents.push_back(std::move(document));
  }

  // The bank's date of a cleared document, found by its number, its cents and (where the row
  // of the memory keeps it) its account code: the latest that is not after the archive's
  // month. A number comes back month after month, so each row dates one document only, the
  // first that it may be, archives month by month and the register last. Nothing without a
  // statement row for it.
  std::optional<CalendarDate> bankDate(double number, long long cents, float accountCode,
                                       std::optional<CalendarDate> monthEnd) {
    BankDate* latest = nullptr;
    for (BankDate& candidate : bankDates_) {
      const SeenRow& row = *candidate.row;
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
    if (!latest) {
      return std::nullopt;
    }
    latest->taken = true;
    return latest->date;
  }

  // The account.dat name below Expenses or Income, "Code 17" where the file gives none, the
  // code added where two codes share a name.
  void nameAccounts() {
    for (int code = 1; code <= AccountNameSlots; ++code) {
      const std::string_view name = trimmed(folder_.accountNames[static_cast<std::size_t>(code)]);
      book_.accountNames[static_cast<std::size_t>(code)] =
          toUtf8(name.substr(0, MaxAccountLeafCharacters));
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
  struct BankDate {
    const SeenRow* row;
    CalendarDate date;
    bool taken = false;
  };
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
  }
  return "check";
}

bool isIncome(DocumentKind kind) {
  return kind == DocumentKind::Deposit || kind == DocumentKind::AutomaticDeposit;
}

long long toCents(float amount) {
  return static_cast<long long>(std::floor(static_cast<double>(amount) * 100 + 0.5));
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
