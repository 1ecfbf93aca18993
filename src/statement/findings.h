// What the statement command found, for both reports: one line per statement row in the
// statement's order, then one per outstanding document, and the totals as Balance Statement
// shows them once the statement is applied.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/register_model.h"
#include "core/statement_totals.h"
#include "statement/formats/rows.h"
#include "statement/row_record.h"

namespace tally::statement {

// "matched", "booked", ... as the CSV report writes them.
std::string_view statusWord(Status status);
// Whether the line is left for the user.
bool needsTheUser(Status status);

// A document still open in the applied register, with its payee in UTF-8.
struct OutstandingDocument {
  RegisterEntry entry;
  std::string payee;
};

// The documents of the applied register that are still open, in its order.
std::vector<OutstandingDocument> outstandingDocuments(std::span<const RegisterEntry> entries);

// Whether the texts from outside that a note quotes (an applied row's key or account, an
// archive's name, the bank's note) are added as they are or with their control characters
// escaped.
enum class OutsideTexts { AsTheyAre, Escaped };

// One line of a report, as both reports show it.
struct ReportLine {
  Status status = Status::Matched;
  // The bank date; nothing for an outstanding document.
  std::optional<std::chrono::year_month_day> date;
  // Signed, money out negative; an outstanding document's amount with the sign of its kind.
  std::int64_t cents = 0;
  // The statement's check number, 0 for none.
  int checkNumber = 0;
  std::string_view ref;
  // UTF-8: the bank's text, or an outstanding document's payee.
  std::string_view text;
  // Numbered as the archive numbers it (without ClearedOffset).
  std::optional<std::int64_t> document;
  // What the line says of the row and what the user is to do about it (the program's own
  // words, in printable ASCII, and the texts from outside it quotes).
  std::string note;
};

// The YYYY-MM-DD texts of the lines' dates. The rows come day by day: the text of a day is
// made once for its rows.
class DayTexts {
 public:
  std::string_view of(std::chrono::year_month_day date);

 private:
  std::optional<std::chrono::year_month_day> day_;
  std::string text_;
};

struct Findings {
  std::string statementName;
  std::string accountId;
  Format format = Format::Csv;
  // The statement's rows (which point into its file and its applied rows: both outlive
  // the findings).
  std::vector<RowRecord> rows;
  std::vector<OutstandingDocument> outstanding;
  std::optional<std::int64_t> closingCents;
  std::optional<std::chrono::year_month_day> closingDate;
  // The register's totals and balance once the statement is applied.
  StatementTotals totals;
  float balance = 0;
  // --apply was given, and whether it wrote anything.
  bool applyAsked = false;
  bool written = false;

  // The rows, then the outstanding documents.
  std::size_t lineCount() const { return rows.size() + outstanding.size(); }
  Status statusAt(std::size_t at) const {
    return at < rows.size() ? rows[at].status : Status::Outstanding;
  }
  ReportLine lineAt(std::size_t at) const;
  // The same into `line`, whose note keeps its room from one line to the next.
  void lineAt(std::size_t at, ReportLine& line,
              OutsideTexts inNote = OutsideTexts::AsTheyAre) const;
  // The balance error Balance Statement shows with the statement's closing balance once the
  // statement is applied; nothing without a closing balance.
  std::optional<float> balanceError() const;
};

// The words of a row's reason, and of the bank's note on its check number.
std::string noteOf(const RowRecord& record);
// The same, added to `out`.
void appendNote(std::string& out, const RowRecord& record,
                OutsideTexts outside = OutsideTexts::AsTheyAre);

// 0 when every row is matched, booked, seen or archived and Balance Statement would show no
// balance error; 3 when a row is left for the user or the balance error is not 0.00.
int exitStatusOf(const Findings& findings);
}  // namespace tally::statement
