// How fast the statement readers read 50,000 rows in every format, and the whole command on
// the same files, as a ratio to reading the file from the disk, and how much memory each takes
// a row. Run with `make bench`.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "base/buffered_output.h"
#include "devices/clock.h"
#include "files/register_line.h"
#include "full_register.h"
#include "statement/command.h"
#include "statement/formats/reader.h"
#include "support/memory_file_layer.h"

namespace {

// The heap bytes in use and the most there were since the last reset. The counter must be
// global: every allocation of the binary goes through the operators below.
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* counted(void* block) {
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  const std::size_t now = heapInUse += malloc_usable_size(block);
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void uncounted(void* block) {
  if (block != nullptr) {
    heapInUse -= malloc_usable_size(block);
    std::free(block);
  }
}

}  // namespace

void* operator new(std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
  return counted(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* block) noexcept {
  uncounted(block);
}
void operator delete[](void* block) noexcept {
  uncounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
  uncounted(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  uncounted(block);
}

namespace tally::bench {
namespace {

constexpr int ReadRows = 50000;

using namespace std::chrono;

// One row of the statements below: the same mix in every format (checks, $20 withdrawals,
// deposits of 500, fees, other debits), so that the formats compare.
struct BenchRow {
  year_month_day date;
  std::int64_t cents;
  int check;  // 0 for none
  std::string id;
  std::string name;
};

BenchRow benchRow(int row) {
  const year_month_day date{sys_days{2026y / January / 1} + days{(row / 137) % 365}};
  BenchRow made{date, 0, 0, "T" + std::to_string(row), "ROW " + std::to_string(row)};
  switch (row % 5) {
    case 0:
      made.check = row % 97 + 1;
      made.cents = -(made.check * 100 + 25);
      break;
    case 1:
      made.cents = -2000;
      break;
    case 2:
      made.cents = 50000;
      break;
    case 3:
      made.cents = -500;
      break;
    default:
      made.cents = -((row % 1000) * 100 + 17);
      break;
  }
  return made;
}

// YYYYMMDD, or YYYY-MM-DD with "-" between.
std::string dateText(year_month_day date, const char* between = "") {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%s%02u%s%02u", static_cast<int>(date.year()), between,
                static_cast<unsigned>(date.month()), between, static_cast<unsigned>(date.day()));
  return text;
}

// Cents as the formats write them: "-12.25", or with `mark` as the decimal mark and no sign.
std::string amountText(std::int64_t cents, char mark = '.', bool signed_ = true) {
  const std::int64_t size = cents < 0 ? -cents : cents;
  std::string fraction = std::to_string(size % 100);
  if (fraction.size() < 2) {
    fraction.insert(0, "0");
  }
  return (signed_ && cents < 0 ? "-" : "") + std::to_string(size / 100) + mark + fraction;
}

std::string ofxRows(bool closed) {
  std::string text;
  for (int at = 0; at < ReadRows; ++at) {
    const BenchRow row = benchRow(at);
    const char* type = row.check != 0 ? "CHECK" : (row.cents > 0 ? "CREDIT" : "DEBIT");
    const auto field = [closed](const char* name, const std::string& value) {
      return "<" + std::string(name) + ">" + value + (closed ? "</" + std::string(name) + ">" : "");
    };
    text += "<STMTTRN>" + field("TRNTYPE", type) + field("DTPOSTED", dateText(row.date)) +
            field("TRNAMT", amountText(row.cents)) + field("FITID", row.id) +
            (row.check != 0 ? field("CHECKNUM", std::to_string(row.check)) : "") +
            field("NAME", row.name) + "</STMTTRN>\n";
  }
  return text;
}

std::string ofx(bool version2) {
  const std::string start =
      version2 ? "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"202\"?>\n"
               : "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n";
  const auto field = [version2](const char* name, const std::string& value) {
    return "<" + std::string(name) + ">" + value + (version2 ? "</" + std::string(name) + ">" : "");
  };
  return start + "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>" + field("CURDEF", "USD") +
         "<BANKACCTFROM>" + field("BANKID", "1") + field("ACCTID", "111") +
         field("ACCTTYPE", "CHECKING") + "</BANKACCTFROM><BANKTRANLIST>\n" + ofxRows(version2) +
         "</BANKTRANLIST><LEDGERBAL>" + field("BALAMT", "1000.00") + field("DTASOF", "20261231") +
         "</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

std::string qif() {
  std::string text = "!Type:Bank\n";
  for (int at = 0; at < ReadRows; ++at) {
    const BenchRow row = benchRow(at);
    text += "D" + dateText(row.date, "/").substr(5) + "/" + dateText(row.date).substr(0, 4) +
            "\nT" + amountText(row.cents) +
            (row.check != 0 ? "\nN" + std::to_string(row.check) : "") + "\nP" + row.name + "\n^\n";
  }
  return text;
}

std::string camt() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
      "<GrpHdr><MsgId>M1</MsgId></GrpHdr>\n<Stmt><Id>S1</Id><Acct><Id><IBAN>NL00BANK0123456789"
      "</IBAN></Id></Acct>\n";
  for (int at = 0; at < ReadRows; ++at) {
    const BenchRow row = benchRow(at);
    text +=
        "<Ntry><Amt Ccy=\"EUR\">" + amountText(row.cents, '.', false) + "</Amt><CdtDbtInd>" +
        (row.cents < 0 ? "DBIT" : "CRDT") + "</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>" +
        dateText(row.date, "-") + "</Dt></BookgDt><AcctSvcrRef>" + row.id +
        "</AcctSvcrRef><NtryDtls><TxDtls>" +
        (row.check != 0 ? "<Refs><ChqNb>" + std::to_string(row.check) + "</ChqNb></Refs>" : "") +
        "<RmtInf><Ustrd>" + row.name + "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
  }
  return text + "</Stmt>\n</BkToCstmrStmt></Document>\n";
}

std::string mt940() {
  std::string text = ":20:BENCH\n:25:NL00BANK0123456789\n:28C:1\n:60F:C260101EUR0,00\n";
  std::int64_t sum = 0;
  for (int at = 0; at < ReadRows; ++at) {
    const BenchRow row = benchRow(at);
    sum += row.cents;
    const std::string date = dateText(row.date).substr(2);
    text += ":61:" + date + date.substr(2) + (row.cents < 0 ? "D" : "C") +
            amountText(row.cents, ',', false) + (row.check != 0 ? "NCHK" : "NTRF") +
            (row.check != 0 ? std::to_string(row.check) : std::string("NONREF")) + "//" + row.id +
            "\n:86:" + row.name + "\n";
  }
  return text + ":62F:" + (sum < 0 ? "D" : "C") + "261231EUR" + amountText(sum, ',', false) +
         "\n-\n";
}

std::string csv() {
  std::string text;
  for (int at = 0; at < ReadRows; ++at) {
    const BenchRow row = benchRow(at);
    text += dateText(row.date, "-") + "," + row.name + "," + amountText(row.cents) + "," +
            (row.check != 0 ? std::to_string(row.check) : "") + "\n";
  }
  return text;
}

const statement::RulesFile CsvRules{"bench.csv.rules",
                                    "fields date, description, amount, check\n"
                                    "date-format %Y-%m-%d\n"};

double secondsSince(steady_clock::time_point start) {
  return duration<double>(steady_clock::now() - start).count();
}

// The shortest of a few reads of the whole file from the disk into memory, as the program
// reads a file: its size asked, then one read.
double fileReadSeconds(const std::filesystem::path& path) {
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    const auto start = steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    std::string contents(std::filesystem::file_size(path), '\0');
    in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    benchmark::DoNotOptimize(contents.data());
    best = std::min(best, secondsSince(start));
  }
  return best;
}

// The shortest of a few runs of `cat FILE > /dev/null`: the reading of a file as a user times
// it from the shell.
double catSeconds(const std::filesystem::path& path) {
  const std::string command = "cat '" + path.string() + "' > /dev/null";
  double best = 1e9;
  for (int round = 0; round < 10; ++round) {
    const auto start = steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      return 0;
    }
    best = std::min(best, secondsSince(start));
  }
  return best;
}

// How long reading the file takes: into memory in one read, and with `cat` from the shell.
struct FileReading {
  double fileRead = 0;
  double cat = 0;
};

FileReading timeFileReading(const std::string& contents) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tallymate-bench-" + std::to_string(::getpid()));
  std::ofstream(path, std::ios::binary) << contents;
  const FileReading reading{fileReadSeconds(path), catSeconds(path)};
  std::filesystem::remove(path);
  return reading;
}

// The figures both benchmarks report, from the seconds of all runs and the most heap in use;
// `timeName` names the milliseconds of one run.
void reportFigures(benchmark::State& state, const char* timeName, const std::string& contents,
                   const FileReading& file, double seconds, std::size_t heapAbove,
                   std::size_t rows) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["file_MB"] = static_cast<double>(contents.size()) / (1024.0 * 1024.0);
  state.counters["file_read_ms"] = file.fileRead * 1000;
  state.counters[timeName] = seconds * 1000 / runs;
  state.counters["x_file_read"] = seconds / runs / file.fileRead;
  state.counters["cat_ms"] = file.cat * 1000;
  state.counters["x_cat"] = file.cat > 0 ? seconds / runs / file.cat : 0;
  state.counters["bytes_a_row"] = static_cast<double>(heapAbove) / ReadRows;
}

// Runs `work` as the benchmark's iterations: the seconds it takes, and the most heap it holds
// above what was in use before it.
template <typename Work>
std::pair<double, std::size_t> timeAndHeap(benchmark::State& state, Work work) {
  double seconds = 0;
  std::size_t heapAbove = 0;
  for (auto _ : state) {
    const std::size_t before = heapInUse.load();
    heapPeak = before;
    const auto start = steady_clock::now();
    work();
    seconds += secondsSince(start);
    heapAbove = std::max(heapAbove, heapPeak.load() - before);
  }
  return {seconds, heapAbove};
}

void ReadFiftyThousandRows(benchmark::State& state, std::string (*make)(), bool withRules) {
  const std::string contents = make();
  const FileReading file = timeFileReading(contents);
  const statement::RulesFile* rules = withRules ? &CsvRules : nullptr;
  std::size_t rows = 0;
  const auto [seconds, heapAbove] = timeAndHeap(state, [&] {
    const statement::StatementFile read = statement::readStatement("bench", contents, rules);
    rows = read.accounts.empty() ? 0 : read.accounts.front().rows.size();
    benchmark::DoNotOptimize(read.accounts.data());
  });
  reportFigures(state, "read_ms", contents, file, seconds, heapAbove, rows);
}

// With TALLYMATE_BENCH_FOLDERS=DIR, each command benchmark leaves its folder there (checkreg,
// balance, the statement and its rules), so that the built program's reports of the same
// files can be compared from one version to the next.
void dumpFolder(const char* formatName, const std::string& contents,
                const std::string& registerText, const statement::RulesFile* rules) {
  const char* into = std::getenv("TALLYMATE_BENCH_FOLDERS");
  if (into == nullptr) {
    return;
  }
  const std::filesystem::path folder = std::filesystem::path(into) / formatName;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "checkreg", std::ios::binary) << registerText;
  std::ofstream(folder / "balance", std::ios::binary) << "1000\r\n";
  std::ofstream(folder / "statement", std::ios::binary) << contents;
  if (rules != nullptr) {
    std::ofstream(folder / "statement.rules", std::ios::binary) << rules->text;
  }
}

// The standard output of the command, which only counts what it is given.
struct ByteCounter final : ByteWriter {
  std::size_t bytes = 0;
  bool write(std::string_view written) override {
    bytes += written.size();
    return true;
  }
};

// The whole command as `tallymate statement FILE` runs it without --apply: the file read,
// matched to a full register (a first reading: no row applied before) and the text report
// written to an output that counts its bytes, in a folder in memory.
void CommandFiftyThousandRows(benchmark::State& state, std::string (*make)(), bool withRules,
                              const char* formatName) {
  const std::string contents = make();
  const FileReading file = timeFileReading(contents);
  const statement::RulesFile* rules = withRules ? &CsvRules : nullptr;
  test::MemoryFileLayer folder;
  std::string registerText;
  for (const RegisterEntry& entry : fullRegister()) {
    registerText += registerLine(entry);
  }
  folder.put("checkreg", registerText);
  folder.put("balance", "1000\r\n");
  statement::StatementOptions options;
  options.statementPath = "bench";
  const FixedClock clock{{2027, 1, 4}};
  const statement::CommandSurroundings surroundings{clock, [] {}};
  std::size_t rows = 0;
  int status = 0;
  std::size_t reportBytes = 0;
  const auto [seconds, heapAbove] = timeAndHeap(state, [&] {
    const statement::StatementFile read = statement::readStatement("bench", contents, rules);
    const statement::StatementRun run =
        statement::matchStatementFile(folder, "bench-folder", options, {}, read, surroundings);
    rows = read.accounts.empty() ? 0 : read.accounts.front().rows.size();
    status = run.status;
    ByteCounter counter;
    BufferedOutput out(counter);
    statement::writeReport(run, out);
    benchmark::DoNotOptimize(out.flush());
    reportBytes = counter.bytes;
  });
  if (status == 1) {
    state.SkipWithError("the command refused the statement");
  }
  dumpFolder(formatName, contents, registerText, rules);
  reportFigures(state, "command_ms", contents, file, seconds, heapAbove, rows);
  // The bytes of the report written a row (it goes out block by block, and is not held).
  state.counters["report_bytes_a_row"] = static_cast<double>(reportBytes) / ReadRows;
}

std::string ofx1() {
  return ofx(false);
}
std::string ofx2() {
  return ofx(true);
}

BENCHMARK_CAPTURE(ReadFiftyThousandRows, ofx1, ofx1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFiftyThousandRows, ofx2, ofx2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFiftyThousandRows, qif, qif, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFiftyThousandRows, camt053, camt, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFiftyThousandRows, mt940, mt940, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFiftyThousandRows, csv, csv, true)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(CommandFiftyThousandRows, ofx1, ofx1, false, "ofx1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandFiftyThousandRows, ofx2, ofx2, false, "ofx2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandFiftyThousandRows, qif, qif, false, "qif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandFiftyThousandRows, camt053, camt, false, "camt053")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandFiftyThousandRows, mt940, mt940, false, "mt940")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandFiftyThousandRows, csv, csv, true, "csv")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tally::bench
