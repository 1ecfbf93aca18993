// Finding a statement's format from its first bytes, and handing it to its reader.
#include "statement/formats/reader.h"

#include "base/ascii.h"
#include "statement/formats/camt_reader.h"
#include "statement/formats/charset.h"
#include "statement/formats/csv_reader.h"
#include "statement/formats/fields.h"
// A statement's lines are those of every file the program reads (files/text_lines): a lone CR
// ends a line as CR LF and LF do, so that a QIF or MT940 file saved with the CR line ends of
// older systems reads line by line. No bank puts a lone CR inside a line's text; none of the
// public statements the readers are tried on holds one.
#include "files/text_lines.h"
#include "statement/formats/mt940_reader.h"
#include "statement/formats/ofx_reader.h"
#include "statement/formats/qif_reader.h"
#include "statement/formats/read_error.h"
#include "statement/formats/row_rules.h"

namespace tally::statement {
namespace {

using ascii::isBlank;

std::string_view withoutLeadingBlanks(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

bool startsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && upperText(text.substr(0, start.size())) == start;
}

// The name of the first element of a markup file, its prefix dropped; whether a processing
// instruction <?OFX ...?> comes before it.
struct MarkupStart {
  std::string element;
  bool ofxInstruction = false;
  bool xmlDeclaration = false;
};

MarkupStart markupStart(std::string_view text) {
  MarkupStart start;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && isBlank(text[pos])) {
      ++pos;
    }
    const std::string_view rest = text.substr(pos);
    if (!rest.starts_with("<")) {
      return start;
    }
    std::string_view end = ">";
    if (rest.starts_with("<?")) {
      start.xmlDeclaration = start.xmlDeclaration || startsWithNoCase(rest, "<?XML");
      start.ofxInstruction = start.ofxInstruction || startsWithNoCase(rest, "<?OFX");
      end = "?>";
    } else if (rest.starts_with("<!--")) {
      end = "-->";
    } else if (!rest.starts_with("<!")) {
      std::size_t stop = 1;
      while (stop < rest.size() && !isBlank(rest[stop]) && rest[stop] != '>' && rest[stop] != '/') {
        ++stop;
      }
      std::string_view name = rest.substr(1, stop - 1);
      const std::size_t colon = name.rfind(':');
      if (colon != std::string_view::npos) {
        name.remove_prefix(colon + 1);
      }
      start.element = std::string(name);
      return start;
    }
    const std::size_t found = rest.find(end);
    if (found == std::string_view::npos) {
      return start;
    }
    pos += found + end.size();
  }
  return start;
}

// Whether the lines hold an MT940 statement: a field :20: and then :25: and a balance or a
// statement line.
bool looksLikeMt940(std::string_view text) {
  bool reference = false;
  bool account = false;
  LineCursor lines(text);
  while (const std::optional<std::string_view> next = lines.next()) {
    std::string_view line = *next;
    const std::size_t block = line.find("{4:");
    if (block != std::string_view::npos) {
      line.remove_prefix(block + 3);
    }
    if (line.starts_with(":20:")) {
      reference = true;
    } else if (reference && line.starts_with(":25:")) {
      account = true;
    } else if (account && (line.starts_with(":60F:") || line.starts_with(":60M:") ||
                           line.starts_with(":61:") || line.starts_with(":62F:") ||
                           line.starts_with(":62M:"))) {
      return true;
    }
  }
  return false;
}

bool looksLikeQif(std::string_view text) {
  LineCursor lines(text);
  while (const std::optional<std::string_view> next = lines.next()) {
    const std::string_view line = trimmedText(*next);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    return startsWithNoCase(line, "!TYPE:") || startsWithNoCase(line, "!ACCOUNT") ||
           startsWithNoCase(line, "!OPTION");
  }
  return false;
}

// How far into a file a damaged OFX download is looked for.
constexpr std::size_t OfxLookAhead = 4096;

// Whether the file's first bytes name OFX as only an OFX file does: a header line
// "OFXHEADER", or the root element <OFX>, after bytes that broke its start.
bool namesOfx(std::string_view text) {
  const std::string start = upperText(text.substr(0, OfxLookAhead));
  return start.find("OFXHEADER") != std::string::npos || start.find("<OFX>") != std::string::npos;
}

// A CAMT.053 message is a Document, sometimes inside an envelope of the bank's own.
bool isCamt(std::string_view text) {
  return text.find("BkToCstmrStmt>") != std::string_view::npos;
}

// The OFX version the contents are in, if they are OFX. A markup file is OFX by its first
// element or an <?OFX?> instruction; else a CAMT.053 message wins over an OFX name that a
// damaged download shows further on.
std::optional<Format> ofxVersion(std::string_view text) {
  if (startsWithNoCase(text, "OFXHEADER")) {
    return Format::Ofx1;
  }
  if (text.starts_with("<")) {
    const MarkupStart start = markupStart(text);
    if (start.ofxInstruction || upperText(start.element) == "OFX") {
      return start.xmlDeclaration || start.ofxInstruction ? Format::Ofx2 : Format::Ofx1;
    }
    if (isCamt(text)) {
      return std::nullopt;
    }
  }
  if (namesOfx(text)) {
    return upperText(text.substr(0, OfxLookAhead)).find("<?OFX") != std::string::npos
               ? Format::Ofx2
               : Format::Ofx1;
  }
  return std::nullopt;
}

StatementFile readCsvWithRules(std::string_view fileName, std::string_view text,
                               const RulesFile* rules) {
  return readCsv(fileName, text, *rules);
}

constexpr FormatReader Readers[] = {
    {Format::Ofx1, "OFX 1.x", "an OFX", "OFX or QFX",
     [](std::string_view text) { return ofxVersion(text) == Format::Ofx1; },
     [](std::string_view fileName, std::string_view text, const RulesFile*) {
       return readOfx(fileName, text, Format::Ofx1);
     }},
    {Format::Ofx2, "OFX 2.x", "an OFX", "",
     [](std::string_view text) { return ofxVersion(text) == Format::Ofx2; },
     [](std::string_view fileName, std::string_view text, const RulesFile*) {
       return readOfx(fileName, text, Format::Ofx2);
     }},
    {Format::Qif, "QIF", "a QIF", "QIF",
     [](std::string_view text) { return !text.starts_with("<") && looksLikeQif(text); },
     [](std::string_view fileName, std::string_view text, const RulesFile*) {
       return readQif(fileName, text);
     }},
    {Format::Camt053, "CAMT.053", "a CAMT.053", "CAMT.053",
     [](std::string_view text) { return text.starts_with("<") && isCamt(text); },
     [](std::string_view fileName, std::string_view text, const RulesFile*) {
       return readCamt(fileName, text);
     }},
    {Format::Mt940, "MT940", "an MT940", "MT940",
     [](std::string_view text) { return !text.starts_with("<") && looksLikeMt940(text); },
     [](std::string_view fileName, std::string_view text, const RulesFile*) {
       return readMt940(fileName, text);
     }},
    {Format::Csv, "CSV", "a CSV", "CSV", nullptr, readCsvWithRules},
};

}  // namespace

std::span<const FormatReader> formatReaders() {
  return Readers;
}

const FormatReader& formatReader(Format format) {
  for (const FormatReader& reader : Readers) {
    if (reader.format == format) {
      return reader;
    }
  }
  return Readers[std::size(Readers) - 1];
}

std::string_view formatName(Format format) {
  return formatReader(format).name;
}

std::string listedFormats() {
  std::string list;
  for (const FormatReader& reader : Readers) {
    if (reader.listed.empty()) {
      continue;
    }
    if (!list.empty()) {
      list += reader.format == Format::Csv ? ", or " : ", ";
    }
    list += reader.listed;
  }
  return list;
}

std::optional<Format> detectFormat(std::string_view contents) {
  const std::string_view text = withoutLeadingBlanks(contents);
  for (const FormatReader& reader : Readers) {
    if (reader.detect != nullptr && reader.detect(text)) {
      return reader.format;
    }
  }
  return std::nullopt;
}

StatementFile readStatement(std::string_view fileName, std::string_view contents,
                            const RulesFile* rules, std::string_view soughtRules) {
  const std::optional<Format> format = detectFormat(contents);
  if (!format) {
    if (withoutLeadingBlanks(contents).empty() && rules == nullptr) {
      throw ReadError(ReadError::Kind::Unrecognised, std::string(fileName), 0, "the file is empty");
    }
    if (withoutLeadingBlanks(contents).starts_with("<")) {
      throw ReadError(ReadError::Kind::Unrecognised, std::string(fileName), 0,
                      "a markup file that is neither OFX nor a CAMT.053 statement");
    }
    if (rules == nullptr) {
      const std::string besideIt = std::string(fileName) + ".rules";
      const std::string sought = soughtRules.empty() ? besideIt : std::string(soughtRules);
      throw ReadError(ReadError::Kind::Unrecognised, std::string(fileName), 0,
                      "not an OFX, QIF, CAMT.053 or MT940 statement, and no rules file " + sought +
                          " to read it as CSV" +
                          (sought == besideIt ? " (--rules names one)" : ""));
    }
    return formatReader(Format::Csv).read(fileName, contents, rules);
  }
  const FormatReader& reader = formatReader(*format);
  std::string converted;
  StatementFile file = reader.read(fileName, utf8View(contents, converted), nullptr);
  if (rules != nullptr) {
    std::vector<std::string> notices;
    const RowRules rowRules = parseRowRulesOnly(*rules, notices, reader.article);
    rowRules.apply(file);
    file.warnings.insert(file.warnings.begin(), notices.begin(), notices.end());
  }
  return file;
}

}  // namespace tally::statement
