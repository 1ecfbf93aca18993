// A bank statement as the statement readers give it, whatever its format: the accounts it
// covers and, for each, its rows in the statement's order with exact cents.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally::statement {

enum class Format { Ofx1, Ofx2, Qif, Camt053, Mt940, Csv };

// What a row is, as far as the bank's file tells it.
enum class RowKind { Check, Fee, Interest, OtherDebit, OtherCredit };

// Whether an account is a checking account, as far as its file says.
enum class IsChecking { Yes, No, NotSaid };

// What the file says of an account: a checking account, an account of another kind (the
// words a refusal names it by), or nothing, as MT940, CSV and most CAMT files say.
struct AccountKind {
  IsChecking isChecking = IsChecking::NotSaid;
  // "a savings account"; empty unless the account is not checking.
  std::string_view name;
  bool operator==(const AccountKind&) const = default;
};

// The kinds the readers tell apart.
namespace account_kinds {
inline constexpr AccountKind Checking{IsChecking::Yes, ""};
inline constexpr AccountKind NotSaid{IsChecking::NotSaid, ""};
inline constexpr AccountKind Savings{IsChecking::No, "a savings account"};
inline constexpr AccountKind CreditCard{IsChecking::No, "a credit-card account"};
inline constexpr AccountKind LineOfCredit{IsChecking::No, "a line of credit"};
inline constexpr AccountKind Loan{IsChecking::No, "a loan account"};
inline constexpr AccountKind CertificateOfDeposit{IsChecking::No, "a certificate of deposit"};
inline constexpr AccountKind Cash{IsChecking::No, "a cash account"};
inline constexpr AccountKind OtherAsset{IsChecking::No, "an asset account"};
inline constexpr AccountKind OtherLiability{IsChecking::No, "a liability account"};
inline constexpr AccountKind Investment{IsChecking::No, "an investment account"};
// A kind the file names that is none of these.
inline constexpr AccountKind Other{IsChecking::No,
                                   "an account of a kind the program does not know"};
}  // namespace account_kinds

// The members are ordered so that the numbers pack together before the texts: a large file
// holds many rows at once.
struct StatementRow {
  // The line of the statement file on which the row starts (1 on).
  int line = 0;
  // The posting date; time and time zone are dropped.
  std::chrono::year_month_day date{};
  // Money in is positive, money out negative; never more than MaxStatementCents
  // (statement/formats/cents.h) either way, so that sums of rows cannot overflow.
  std::int64_t cents = 0;
  // 1 to 9999 for a check, else 0.
  int checkNumber = 0;
  RowKind kind = RowKind::OtherDebit;
  // The bank's own id of the row (OFX FITID, CAMT AcctSvcrRef or NtryRef, MT940 bank
  // reference); empty where it gives none (MT940 NONREF is none).
  std::string bankId;
  // The bank's text (payee, name, memo), UTF-8 on one line: control characters are blanks.
  std::string text;
  // What the report says of how the file gave the row, empty when there is nothing to say: a
  // number that is no check number (0, 10000 or more, not a number, or a number given with
  // money in, which is no check of this register), such as: number "0" is no check number
  // (1 to 9999); a line the reader could take only part of.
  std::string note;
};

// All statements of one account in the file, read as one: their rows in file order.
struct AccountStatement {
  // The account's id: OFX ACCTID, the CAMT IBAN or other id, the MT940 :25: field, the name
  // of a QIF !Account record; empty where the file gives none (CSV, most QIF files).
  std::string id;
  AccountKind kind = account_kinds::NotSaid;
  std::vector<StatementRow> rows;
  // The closing (ledger) balance of the newest statement, in cents, and its date.
  std::optional<std::int64_t> closingCents;
  std::optional<std::chrono::year_month_day> closingDate;
};

struct StatementFile {
  Format format = Format::Csv;
  std::vector<AccountStatement> accounts;
  // Said on the standard error and read on: an opening balance plus the rows that does not
  // come to the closing balance, each naming the statement.
  std::vector<std::string> warnings;
};

}  // namespace tally::statement
