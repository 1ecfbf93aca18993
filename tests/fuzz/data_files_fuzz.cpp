// Hostile data files: the input is taken as checkreg, balance, autochk.dat and account.dat at
// once, read field by field and through the load operations. Nothing may crash or read out of
// bounds, every read must consume something, and what the save operation writes from the
// loaded register must read back as that register, up to what the register line keeps.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "files/field_reader.h"
#include "files/register_files.h"
#include "fuzz/fuzz_support.h"
#include "session/session.h"
#include "support/memory_file_layer.h"

namespace {

using tally::fuzz::require;

// A session over a folder in memory, as the program has it at start-up.
struct Program {
  tally::test::MemoryFileLayer files;
  tally::StringPrinterSink printerSink;
  tally::Printer printer{printerSink};
  tally::FixedClock clock{tally::CalendarDate{2026, 12, 23}};
  tally::Session session{files, printer, clock};
};

// Reads fields of one kind until the file has nothing left. A read that finds something left
// consumes at least one byte, so a file of n bytes holds at most n fields.
template <typename Read>
void readEveryField(std::string_view contents, Read read) {
  tally::FieldReader reader(contents);
  std::size_t fields = 0;
  while (read(reader)) {
    ++fields;
    require(fields <= contents.size(), "a field read consumed nothing");
  }
  require(!reader.hasMore(), "a read failed while the file had more");
}

// Every n-th field a text, the others numbers: the mix the payee file has.
void readMixedFields(std::string_view contents, std::size_t textEvery) {
  tally::FieldReader reader(contents);
  for (std::size_t field = 0; reader.hasMore(); ++field) {
    const bool read =
        field % textEvery == 0 ? reader.readText().has_value() : reader.readNumber().has_value();
    require(read, "a read failed while the file had more");
    require(field < contents.size(), "a field read consumed nothing");
  }
}

// One session's load of the two files, and the files its save writes from what it read.
struct Round {
  std::unique_ptr<Program> program = std::make_unique<Program>();
  std::string registerFile;
  std::string balanceFile;
  // False when the load found a file it could not use, which no save may then write over.
  bool saved = false;
};

Round loadAndSave(const std::string& registerFile, const std::string& balanceFile) {
  Round round;
  auto& files = round.program->files;
  tally::Session& session = round.program->session;
  files.put(std::string(tally::RegisterFileName), registerFile);
  files.put(std::string(tally::BalanceFileName), balanceFile);
  const bool usable = tally::loadRegisterFiles(session);
  require(session.Register.entryCount() >= 0 && session.Register.entryCount() <= tally::MaxEntries,
          "entryCount outside 0 to MaxEntries");
  if (!usable) {
    require(tally::saveRegisterFiles(session) == tally::CommitResult::Refused,
            "a save wrote over a file it could not use");
    require(files.contents(std::string(tally::RegisterFileName)) == registerFile,
            "a register file that could not be used was changed");
    return round;
  }
  require(tally::saveRegisterFiles(session) == tally::CommitResult::Done,
          "the save failed in memory");
  round.saved = true;
  require(files.names().size() == 2, "the save left a temporary file or lost a file");
  round.registerFile = files.contents(std::string(tally::RegisterFileName));
  round.balanceFile = files.contents(std::string(tally::BalanceFileName));
  return round;
}

// Number text keeps 7 significant digits: what it reads back lies within 5 units of the 8th
// digit, and a little more for the rounding to a single.
bool closeTo(float back, float value, double magnitudeAtLeast) {
  const double magnitude = std::max(magnitudeAtLeast, std::fabs(static_cast<double>(value)));
  return std::fabs(static_cast<double>(back) - static_cast<double>(value)) <= 6e-7 * magnitude;
}

// The register read back after a save is the one that was saved, as its files carry it.
void checkReadBack(const tally::Session& saved, const tally::Session& read) {
  require(read.Register.entryCount() == saved.Register.entryCount(),
          "a saved register reads back with another count");
  require(closeTo(read.balance, saved.balance, 0), "a saved balance reads back changed");
  for (int index = 1; index <= saved.Register.entryCount(); ++index) {
    const tally::RegisterEntry& before = saved.Register[index];
    const tally::RegisterEntry& after = read.Register[index];
    require(after.payee == tally::fuzz::payeeFieldText(before.payee), "a payee reads back changed");
    require(after.accountCode == std::nearbyint(before.accountCode),
            "an account code does not read back as its whole number");
    if (before.docNumber == std::nearbyint(before.docNumber)) {
      require(after.docNumber == before.docNumber, "a whole docNumber reads back changed");
    } else {
      require(closeTo(after.docNumber, before.docNumber, 1), "a docNumber reads back changed");
    }
    require(closeTo(after.amount, before.amount, 0), "an amount reads back changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);

  readEveryField(contents, [](tally::FieldReader& reader) { return reader.readNumber(); });
  readEveryField(contents, [](tally::FieldReader& reader) { return reader.readText(); });
  readMixedFields(contents, 4);
  readMixedFields(contents, 6);

  auto program = std::make_unique<Program>();
  for (std::string_view name : {tally::RegisterFileName, tally::BalanceFileName,
                                tally::AutoPayeeFileName, tally::AccountNameFileName}) {
    program->files.put(std::string(name), contents);
  }
  tally::loadRegisterFiles(program->session);
  tally::loadAutoPayees(program->session);
  tally::loadAccountNames(program->session);
  require(program->session.AccountNames[0].empty(), "account name slot 0 was filled");
  require(program->session.AutoPayees[0] == tally::AutoPayee{}, "payee slot 0 was filled");

  // What the first session read and saved, a second one reads back; from then on nothing
  // changes any more, to the byte.
  const Round first = loadAndSave(contents, contents);
  if (!first.saved) {
    return 0;
  }
  const Round second = loadAndSave(first.registerFile, first.balanceFile);
  checkReadBack(first.program->session, second.program->session);
  const Round third = loadAndSave(second.registerFile, second.balanceFile);
  require(third.registerFile == second.registerFile, "a register saved twice changed again");
  require(third.balanceFile == second.balanceFile, "a balance saved twice changed again");
  return 0;
}
