#include "checks/check_sheets.h"

#include <cmath>
#include <cstdio>

#include "files/file_commit.h"

namespace tally {

namespace {

std::string fourDigits(float number) {
  char text[32];
  std::snprintf(text, sizeof text, "%04ld", std::lround(number));
  return text;
}

std::string sheetNumbers(float first, float last) {
  return fourDigits(first) + "-" + fourDigits(last);
}

}  // namespace

std::string sheetFileName(float firstNumber, int copy) {
  const std::string copyMark = copy > 1 ? "-" + std::to_string(copy) : "";
  return "checks-" + fourDigits(firstNumber) + copyMark + ".pdf";
}

std::string CheckSheets::freeSheetName(float firstNumber) {
  for (int copy = 1; copy <= MostSheetCopies; ++copy) {
    std::string name = sheetFileName(firstNumber, copy);
    if (files_.inspect(name).kind == FileInfo::Kind::Missing) {
      return name;
    }
  }
  return {};
}

std::vector<std::string> lpCommand(const ChecksConfig& config, std::string_view title,
                                   std::string_view file) {
  std::vector<std::string> command = {
      "lp", "-o", "media=Letter", "-o", "print-scaling=none", "-o", "sides=one-sided"};
  if (!config.printer.empty()) {
    command.insert(command.end(), {"-d", config.printer});
  }
  command.insert(command.end(), {"-t", std::string(title), std::string(file)});
  return command;
}

CheckSheets::CheckSheets(const ChecksConfig& config, bool bold, FileLayer& files,
                         CommandRunner& spooler)
    : config_(config),
      bold_(bold),
      files_(files),
      spooler_(spooler),
      nextPosition_(firstPosition(config.start, config.layout.checkTops.size())) {}

bool CheckSheets::wordsFit(std::string_view words) const {
  return tally::wordsFit(config_.layout, words, bold_);
}

bool CheckSheets::add(const CheckContent& check) {
  const bool firstOnSheet = !open_;
  if (firstOnSheet) {
    open_ = true;
    page_ = SheetPage{};
    firstNumber_ = check.number;
    fileName_ = freeSheetName(check.number);
  }
  // A page's stubs tell of its first check.
  placeCheck(page_, config_, nextPosition_, check, bold_, firstOnSheet);
  written_ = false;
  lastNumber_ = check.number;
  ++nextPosition_;
  if (nextPosition_ >= config_.layout.checkTops.size()) {
    return finish();
  }
  written_ = writeSheet();
  // A sheet for lp is only lost once lp cannot have it; the write is tried again at its end.
  return written_ || config_.output == SheetOutput::Print;
}

bool CheckSheets::finish() {
  if (!open_) {
    return true;
  }
  open_ = false;
  nextPosition_ = 0;
  // A write after a check that failed is tried once more.
  if (!written_ && !writeSheet()) {
    return false;
  }
  if (config_.output == SheetOutput::File) {
    return true;
  }
  if (!spooler_.run(
          lpCommand(config_, "checks " + sheetNumbers(firstNumber_, lastNumber_), fileName_))) {
    return false;
  }
  // lp has its own copy now.
  files_.remove(fileName_);
  return true;
}

bool CheckSheets::writeSheet() {
  const SheetDocument document{"Checks " + sheetNumbers(firstNumber_, lastNumber_),
                               config_.layout.pageWidth,
                               config_.layout.pageHeight,
                               {page_}};
  if (fileName_.empty()) {
    return false;
  }
  const std::optional<std::string> pdf = pdfOf(document);
  return pdf && writeFileAtomically(files_, fileName_, *pdf) == CommitResult::Done;
}

}  // namespace tally
