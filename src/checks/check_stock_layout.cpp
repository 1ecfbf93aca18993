#include "checks/check_stock_layout.h"

#include <array>
#include <cmath>
#include <utility>

#include "checks/setup_text.h"
#include "files/text_lines.h"

namespace tally {

namespace {

constexpr float LetterWidth = 612;
constexpr float LetterHeight = 792;
// A business check, three of them on a Letter sheet.
constexpr float BusinessCheckHeight = 252;
// A voucher check stands in one third of the sheet, the stubs in the other two.
constexpr float VoucherThird = 264;
constexpr float WalletCheckHeight = 204;

// What a PDF page can be, each way; a larger or smaller one would make no sheet at all.
constexpr float SmallestPageSide = 3;
constexpr float LargestPageSide = 14400;

constexpr float SmallestFontSize = 4;
constexpr float LargestFontSize = 72;
constexpr int AddressLines = 3;

constexpr std::array<std::string_view, 5> StockNames = {
    "letter-3up", "voucher-top", "voucher-middle", "voucher-bottom", "wallet-3up"};

constexpr std::array<std::pair<FieldKind, std::string_view>, 8> FieldNames = {{
    {FieldKind::Date, "date"},
    {FieldKind::Payee, "payee"},
    {FieldKind::Amount, "amount"},
    {FieldKind::Words, "words"},
    {FieldKind::Address, "address"},
    {FieldKind::Memo, "memo"},
    {FieldKind::Number, "number"},
    {FieldKind::Account, "account"},
}};

constexpr std::array<std::pair<SheetFont, std::string_view>, 4> FontNames = {{
    {SheetFont::Helvetica, "Helvetica"},
    {SheetFont::HelveticaBold, "Helvetica-Bold"},
    {SheetFont::Courier, "Courier"},
    {SheetFont::CourierBold, "Courier-Bold"},
}};

template <typename Value, std::size_t Count>
std::string_view nameIn(const std::array<std::pair<Value, std::string_view>, Count>& names,
                        Value value) {
  for (const auto& [candidate, name] : names) {
    if (candidate == value) {
      return name;
    }
  }
  return {};
}

template <typename Value, std::size_t Count>
std::optional<Value> valueIn(const std::array<std::pair<Value, std::string_view>, Count>& names,
                             std::string_view name) {
  for (const auto& [value, candidate] : names) {
    if (candidate == name) {
      return value;
    }
  }
  return std::nullopt;
}

LayoutField field(FieldKind kind, float x, float y, float width, SheetFont font, float size,
                  FieldAlignment alignment = FieldAlignment::Left, int lines = 1) {
  return LayoutField{kind, x, y, width, font, size, alignment, lines};
}

// The fields of a business check, as letter-3up and the voucher checks have them.
std::vector<LayoutField> businessCheckFields() {
  return {
      field(FieldKind::Date, 468, 67, 120, SheetFont::Helvetica, 10),
      field(FieldKind::Payee, 90, 102, 380, SheetFont::Helvetica, 10),
      field(FieldKind::Amount, 500, 102, 100, SheetFont::Courier, 11, FieldAlignment::Right),
      field(FieldKind::Words, 40, 132, 520, SheetFont::Helvetica, 9),
      field(FieldKind::Address, 72, 156, 300, SheetFont::Helvetica, 9, FieldAlignment::Left,
            AddressLines),
      field(FieldKind::Memo, 40, 204, 260, SheetFont::Helvetica, 9),
  };
}

// A voucher stub in the third of the sheet that begins at `top`.
void addVoucherStub(std::vector<LayoutField>& stubs, float top) {
  stubs.push_back(field(FieldKind::Number, 40, top + 40, 150, SheetFont::Helvetica, 10));
  stubs.push_back(field(FieldKind::Date, 468, top + 40, 120, SheetFont::Helvetica, 10));
  stubs.push_back(field(FieldKind::Payee, 40, top + 70, 380, SheetFont::Helvetica, 10));
  stubs.push_back(
      field(FieldKind::Amount, 500, top + 70, 100, SheetFont::Courier, 11, FieldAlignment::Right));
  stubs.push_back(field(FieldKind::Account, 40, top + 100, 380, SheetFont::Helvetica, 9));
  stubs.push_back(field(FieldKind::Memo, 40, top + 130, 380, SheetFont::Helvetica, 9));
}

CheckStockLayout voucher(int checkThird) {
  CheckStockLayout layout{LetterWidth,           LetterHeight,
                          BusinessCheckHeight,   {VoucherThird * static_cast<float>(checkThird)},
                          businessCheckFields(), {}};
  for (int third = 0; third < 3; ++third) {
    if (third != checkThird) {
      addVoucherStub(layout.stubs, VoucherThird * static_cast<float>(third));
    }
  }
  return layout;
}

// A personal check on the right 432 points of its row, its stub on the left 180.
CheckStockLayout wallet() {
  return CheckStockLayout{
      LetterWidth,
      LetterHeight,
      WalletCheckHeight,
      {0, WalletCheckHeight, 2 * WalletCheckHeight},
      {
          field(FieldKind::Number, 12, 36, 156, SheetFont::Helvetica, 9),
          field(FieldKind::Date, 12, 56, 156, SheetFont::Helvetica, 9),
          field(FieldKind::Payee, 12, 76, 156, SheetFont::Helvetica, 9),
          field(FieldKind::Amount, 12, 96, 156, SheetFont::Courier, 10, FieldAlignment::Right),
          field(FieldKind::Date, 490, 44, 110, SheetFont::Helvetica, 10),
          field(FieldKind::Payee, 240, 82, 250, SheetFont::Helvetica, 10),
          field(FieldKind::Amount, 500, 82, 100, SheetFont::Courier, 11, FieldAlignment::Right),
          field(FieldKind::Words, 192, 112, 408, SheetFont::Helvetica, 9),
          field(FieldKind::Memo, 192, 150, 220, SheetFont::Helvetica, 9),
      },
      {}};
}

std::string fieldLine(std::string_view keyword, const LayoutField& f) {
  std::string line(keyword);
  line += " ";
  line += fieldKindName(f.kind);
  for (const float value : {f.x, f.y, f.width}) {
    line += " " + numberWord(value);
  }
  line += " ";
  line += sheetFontName(f.font);
  line += " " + numberWord(f.size);
  line += f.alignment == FieldAlignment::Left ? " left" : " right";
  if (f.kind == FieldKind::Address) {
    line += " " + std::to_string(f.lines);
  }
  return line + "\n";
}

// The reader's work: each line as it comes, then the layout as a whole.
class LayoutReader {
 public:
  bool readLine(std::string_view line, int number);
  bool finish();

  CheckStockLayout layout;
  SetupProblem problem;

 private:
  bool fail(int line, std::string reason) {
    problem = SetupProblem{{}, line, std::move(reason)};
    return false;
  }
  bool readField(std::span<const std::string_view> words, int number, bool stub);
  bool checkField(const LayoutField& f, int number, bool stub);

  int pageLine_ = 0;
  int checksLine_ = 0;
  std::vector<int> fieldLines_;
  std::vector<int> stubLines_;
};

bool LayoutReader::readLine(std::string_view line, int number) {
  const std::vector<std::string_view> words = wordsOf(withoutComment(line));
  if (words.empty()) {
    return true;
  }
  const std::string_view keyword = words.front();
  const std::span<const std::string_view> rest = std::span(words).subspan(1);
  if (keyword == "page") {
    if (pageLine_ != 0) {
      return fail(number, "a second page line");
    }
    const std::optional<float> width = rest.size() == 2 ? numberOf(rest[0]) : std::nullopt;
    const std::optional<float> height = rest.size() == 2 ? numberOf(rest[1]) : std::nullopt;
    const auto fits = [](float side) {
      return side >= SmallestPageSide && side <= LargestPageSide;
    };
    if (!width || !height || !fits(*width) || !fits(*height)) {
      return fail(number, "page wants WIDTH HEIGHT in points, each from 3 to 14400");
    }
    layout.pageWidth = *width;
    layout.pageHeight = *height;
    pageLine_ = number;
    return true;
  }
  if (keyword == "checks") {
    if (checksLine_ != 0) {
      return fail(number, "a second checks line");
    }
    std::vector<float> values;
    for (const std::string_view word : rest) {
      const std::optional<float> value = numberOf(word);
      if (!value) {
        return fail(number, quoted(word) + " is not a number");
      }
      values.push_back(*value);
    }
    if (values.size() < 2 || values.front() <= 0) {
      return fail(number, "checks wants HEIGHT TOP [TOP ...] in points");
    }
    layout.checkHeight = values.front();
    layout.checkTops.assign(values.begin() + 1, values.end());
    checksLine_ = number;
    return true;
  }
  if (keyword == "field" || keyword == "stub") {
    return readField(rest, number, keyword == "stub");
  }
  return fail(number, "unknown line " + quoted(keyword) + " (page, checks, field or stub)");
}

bool LayoutReader::readField(std::span<const std::string_view> words, int number, bool stub) {
  if (words.size() < 6 || words.size() > 8) {
    return fail(number, stub ? "stub wants NAME X Y WIDTH FONT SIZE [left|right]"
                             : "field wants NAME X Y WIDTH FONT SIZE [left|right] [LINES]");
  }
  LayoutField f;
  const std::optional<FieldKind> kind = valueIn(FieldNames, words[0]);
  if (!kind) {
    return fail(number, "unknown field " + quoted(words[0]) +
                            " (date payee amount words address memo number account)");
  }
  f.kind = *kind;
  const std::optional<float> x = numberOf(words[1]);
  const std::optional<float> y = numberOf(words[2]);
  const std::optional<float> width = numberOf(words[3]);
  if (!x || !y || !width || *width <= 0) {
    return fail(number, "X, Y and WIDTH must be numbers of points, WIDTH above 0");
  }
  f.x = *x;
  f.y = *y;
  f.width = *width;
  const std::optional<SheetFont> font = valueIn(FontNames, words[4]);
  if (!font) {
    return fail(number, "unknown font " + quoted(words[4]) +
                            " (Helvetica, Helvetica-Bold, Courier, Courier-Bold)");
  }
  f.font = *font;
  const std::optional<float> size = numberOf(words[5]);
  if (!size || *size < SmallestFontSize || *size > LargestFontSize) {
    return fail(number, "SIZE must be from 4 to 72 points");
  }
  f.size = *size;
  std::size_t next = 6;
  if (next < words.size() && (words[next] == "left" || words[next] == "right")) {
    f.alignment = words[next] == "left" ? FieldAlignment::Left : FieldAlignment::Right;
    ++next;
  }
  f.lines = f.kind == FieldKind::Address ? AddressLines : 1;
  if (next < words.size()) {
    const std::optional<float> lines = numberOf(words[next]);
    if (stub || f.kind != FieldKind::Address) {
      return fail(number, quoted(words[next]) + " is not left or right");
    }
    if (!lines || *lines < 1 || *lines > AddressLines || *lines != std::trunc(*lines)) {
      return fail(number, "LINES must be 1, 2 or 3");
    }
    f.lines = static_cast<int>(*lines);
    ++next;
  }
  if (next < words.size()) {
    return fail(number, quoted(words[next]) + " after the field");
  }
  (stub ? layout.stubs : layout.fields).push_back(f);
  (stub ? stubLines_ : fieldLines_).push_back(number);
  return true;
}

// Inside the page, and for a check's field above its clear band; a stub outside every check.
bool LayoutReader::checkField(const LayoutField& f, int number, bool stub) {
  const float top = f.y - ascentOf(f.font, f.size);
  const float bottom =
      f.y + lineSpacing(f) * static_cast<float>(f.lines - 1) + descentOf(f.font, f.size);
  const float height = stub ? layout.pageHeight : layout.checkHeight;
  if (f.x < 0 || f.x + f.width > layout.pageWidth || top < 0 || bottom > height) {
    return fail(number, stub ? "the stub field is not inside the page"
                             : "the field is not inside the check");
  }
  if (!stub && bottom > layout.checkHeight - MicrClearBand) {
    return fail(
        number,
        "the field is in the bottom 45 pt of the check, where the bank reads the MICR line");
  }
  if (stub) {
    for (const float checkTop : layout.checkTops) {
      if (bottom > checkTop && top < checkTop + layout.checkHeight) {
        return fail(number, "the stub field is on a check");
      }
    }
  }
  return true;
}

bool LayoutReader::finish() {
  if (pageLine_ == 0) {
    return fail(0, "no page line (page WIDTH HEIGHT)");
  }
  if (checksLine_ == 0) {
    return fail(0, "no checks line (checks HEIGHT TOP [TOP ...])");
  }
  for (const float top : layout.checkTops) {
    if (top < 0 || top + layout.checkHeight > layout.pageHeight) {
      return fail(checksLine_, "a check at " + numberWord(top) + " does not fit on the page");
    }
  }
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    if (!checkField(layout.fields[i], fieldLines_[i], false)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < layout.stubs.size(); ++i) {
    if (!checkField(layout.stubs[i], stubLines_[i], true)) {
      return false;
    }
  }
  return true;
}

}  // namespace

float lineSpacing(const LayoutField& field) {
  return field.size + 2;
}

// The heights of the letters in the font's own metrics, as a share of the size; the descent
// is how far the lowest letters (g, p, y) reach below the baseline.
float ascentOf(SheetFont font, float size) {
  const bool courier = font == SheetFont::Courier || font == SheetFont::CourierBold;
  return size * (courier ? 0.63F : 0.72F);
}

float descentOf(SheetFont font, float size) {
  const bool courier = font == SheetFont::Courier || font == SheetFont::CourierBold;
  return size * (courier ? 0.16F : 0.21F);
}

std::string_view sheetFontName(SheetFont font) {
  return nameIn(FontNames, font);
}

std::string_view fieldKindName(FieldKind kind) {
  return nameIn(FieldNames, kind);
}

std::span<const std::string_view> builtInStockNames() {
  return StockNames;
}

std::optional<CheckStockLayout> builtInLayout(std::string_view name) {
  if (name == "letter-3up") {
    return CheckStockLayout{
        LetterWidth,           LetterHeight,
        BusinessCheckHeight,   {0, BusinessCheckHeight, 2 * BusinessCheckHeight},
        businessCheckFields(), {}};
  }
  if (name == "voucher-top") {
    return voucher(0);
  }
  if (name == "voucher-middle") {
    return voucher(1);
  }
  if (name == "voucher-bottom") {
    return voucher(2);
  }
  if (name == "wallet-3up") {
    return wallet();
  }
  return std::nullopt;
}

std::string layoutFileText(std::string_view name, const CheckStockLayout& layout) {
  std::string text = "# tallymate check stock layout: " + std::string(name) + "\n";
  text +=
      "# Points (1/72 in). field: X and Y from the check's top left, Y the baseline;\n"
      "# stub: X and Y from the page's top left. No field in the bottom 45 pt of a check.\n"
      "# field NAME X Y WIDTH FONT SIZE [left|right] [LINES]\n";
  text += "page " + numberWord(layout.pageWidth) + " " + numberWord(layout.pageHeight) + "\n";
  text += "checks " + numberWord(layout.checkHeight);
  for (const float top : layout.checkTops) {
    text += " " + numberWord(top);
  }
  text += "\n";
  for (const LayoutField& f : layout.fields) {
    text += fieldLine("field", f);
  }
  for (const LayoutField& f : layout.stubs) {
    text += fieldLine("stub", f);
  }
  return text;
}

LayoutReading readLayoutText(std::string_view text) {
  LayoutReader reader;
  int number = 0;
  for (const std::string_view line : splitLines(text)) {
    if (!reader.readLine(line, ++number)) {
      return {std::nullopt, reader.problem};
    }
  }
  if (!reader.finish()) {
    return {std::nullopt, reader.problem};
  }
  return {std::move(reader.layout), {}};
}

}  // namespace tally
