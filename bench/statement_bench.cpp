// How fast the statement command reconciles a statement of 50,000 rows with a full register,
// and how much memory it takes. Run with `make bench`.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/statement_totals.h"
#include "full_register.h"
#include "statement/apply.h"
#include "statement/findings.h"
#include "statement/formats/reader.h"
#include "statement/matching.h"
#include "statement/recall.h"
#include "statement/reports.h"
#include "statement/row_record.h"

namespace tally::bench {
namespace {

constexpr int StatementRows = 50000;

using namespace std::chrono;

// The same month over and over: checks, $20 withdrawals, deposits of 500, fees, other rows.
std::string ofxStatement() {
  std::string text =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
      "<CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>111<ACCTTYPE>CHECKING</BANKACCTFROM>"
      "<BANKTRANLIST>\n";
  for (int row = 0; row < StatementRows; ++row) {
    const year_month_day date = dayOfYear(row / 137);
    char posted[16];
    std::snprintf(posted, sizeof posted, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::string amount;
    std::string extra;
    std::string type = "DEBIT";
    switch (row % 5) {
      case 0:
        extra = "<CHECKNUM>" + std::to_string(row % 97 + 1);
        amount = "-" + std::to_string(row % 97 + 1) + ".25";
        type = "CHECK";
        break;
      case 1:
        amount = "-20.00";
        break;
      case 2:
        amount = "500.00";
        type = "CREDIT";
        break;
      case 3:
        amount = "-5.00";
        type = "FEE";
        break;
      default:
        amount = "-" + std::to_string(row % 1000) + ".17";
        break;
    }
    text += "<STMTTRN><TRNTYPE>" + type + "<DTPOSTED>" + posted + "<TRNAMT>" + amount + "<FITID>T" +
            std::to_string(row) + extra + "<NAME>ROW " + std::to_string(row) + "</STMTTRN>\n";
  }
  return text +
         "</BANKTRANLIST><LEDGERBAL><BALAMT>1000.00<DTASOF>20261231</LEDGERBAL></STMTRS>"
         "</STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Seconds spent in each step, summed over the iterations.
struct Phases {
  double read = 0;
  double match = 0;
  double textReport = 0;
  double csvReport = 0;
  // What the records of the rows hold, themselves and on the heap, a row.
  double recordBytesPerRow = 0;
};

double recordBytesPerRow(const std::vector<statement::RowRecord>& records) {
  std::size_t bytes = 0;
  for (const statement::RowRecord& record : records) {
    bytes += sizeof record + record.reason.documents.capacity() * sizeof(float);
  }
  return records.empty() ? 0 : static_cast<double>(bytes) / static_cast<double>(records.size());
}

double secondsSince(steady_clock::time_point start) {
  return duration<double>(steady_clock::now() - start).count();
}

// What the command does between reading the files and writing them: read the statement,
// key and recall its rows, match, apply, and write both reports.
std::size_t reconcileOnce(const std::string& ofx, const std::vector<RegisterEntry>& entries,
                          const std::vector<statement::AppliedRow>& appliedRows, Phases& phases) {
  auto start = steady_clock::now();
  const statement::StatementFile file = statement::readStatement("bench.ofx", ofx, nullptr);
  phases.read += secondsSince(start);
  start = steady_clock::now();
  const statement::AccountStatement& account = file.accounts.front();
  std::vector<statement::RowRecord> records = statement::recordsOf(account.rows);
  statement::recallRows(account.id, records, appliedRows);
  statement::matchRows(records, entries, {4, true});
  const auto applied = statement::applyStatement(entries, 1000, account.id, records, {});
  statement::Findings findings;
  findings.statementName = "bench.ofx";
  findings.accountId = account.id;
  findings.format = file.format;
  findings.rows = std::move(records);
  findings.outstanding = statement::outstandingDocuments(applied.entries);
  findings.closingCents = account.closingCents;
  findings.totals = classify(applied.entries);
  findings.balance = applied.balance;
  phases.match += secondsSince(start);
  phases.recordBytesPerRow = recordBytesPerRow(findings.rows);
  start = steady_clock::now();
  const std::string text = statement::textReport(findings, {});
  phases.textReport += secondsSince(start);
  start = steady_clock::now();
  const std::string csv = statement::csvReport(findings, {});
  phases.csvReport += secondsSince(start);
  return text.size() + csv.size() + applied.newlyApplied.size();
}

void ReconcileFiftyThousandRows(benchmark::State& state) {
  const std::string ofx = ofxStatement();
  // Applied rows that know every other row already, as after an overlapping download.
  std::vector<statement::AppliedRow> appliedRows;
  for (int row = 0; row < StatementRows; row += 2) {
    appliedRows.push_back(
        {"111", "id:T" + std::to_string(row), dayOfYear(row / 137), 0, 0, {}, {}, {}});
  }
  const std::vector<RegisterEntry> entries = fullRegister();
  const double before = peakMegabytes();
  std::size_t produced = 0;
  Phases phases;
  for (auto _ : state) {
    produced = reconcileOnce(ofx, entries, appliedRows, phases);
    benchmark::DoNotOptimize(produced);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["read_ms"] = phases.read * 1000 / runs;
  state.counters["match_apply_ms"] = phases.match * 1000 / runs;
  state.counters["text_report_ms"] = phases.textReport * 1000 / runs;
  state.counters["csv_report_ms"] = phases.csvReport * 1000 / runs;
  state.counters["record_bytes_per_row"] = phases.recordBytesPerRow;
  state.counters["file_MB"] = static_cast<double>(ofx.size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_MB"] = peakMegabytes();
  state.counters["rss_growth_MB"] = peakMegabytes() - before;
  state.counters["report_bytes"] = static_cast<double>(produced);
}
BENCHMARK(ReconcileFiftyThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tally::bench
