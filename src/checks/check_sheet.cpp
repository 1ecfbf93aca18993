#include "checks/check_sheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "checks/setup_text.h"
#include "checks/win_ansi.h"
#include "core/number_formats.h"

namespace tally {

namespace {

// The thousands separators of the figures come every three digits from the decimal point.
constexpr std::size_t DigitsBetweenSeparators = 3;

struct SetText {
  SheetFont font;
  float size;
  std::string text;
  float width;
};

// The text in its font, set smaller when it is wider than the field.
SetText fitted(const LayoutField& field, SheetFont font, std::string text) {
  const float wide = textWidth(font, field.size, text);
  const float size = wide > field.width ? field.size * field.width / wide : field.size;
  const float width = textWidth(font, size, text);
  return SetText{font, size, std::move(text), width};
}

// The words at the largest size that fits, down to SmallestWordsSize, then "*" to the end of
// the field; nothing when they do not fit.
std::optional<SetText> fittedWords(const LayoutField& field, SheetFont font,
                                   std::string_view words) {
  SetText set = fitted(field, font, cp437ToWinAnsi(words));
  if (set.size < std::min(SmallestWordsSize, field.size)) {
    return std::nullopt;
  }
  const float star = textWidth(font, set.size, "*");
  const auto stars = star > 0 ? static_cast<std::size_t>((field.width - set.width) / star) : 0;
  set.text += std::string(stars, '*');
  set.width += star * static_cast<float>(stars);
  return set;
}

std::string checkNumberText(float number) {
  return std::to_string(std::lround(number));
}

// The lines a field shows for the check, in the program's text.
std::vector<std::string> fieldLines(FieldKind kind, const CheckContent& check, int lines) {
  switch (kind) {
    case FieldKind::Date:
      return {check.date};
    case FieldKind::Payee:
      return {check.name};
    case FieldKind::Amount:
      return {amountFigures(check.amount)};
    case FieldKind::Words:
      return {check.words};
    case FieldKind::Address: {
      std::vector<std::string> block = {check.name, check.address, check.cityStateZip};
      block.resize(static_cast<std::size_t>(std::clamp(lines, 1, 3)));
      return block;
    }
    case FieldKind::Memo:
      return {"For: " + check.memo};
    case FieldKind::Number:
      return {"No. " + checkNumberText(check.number)};
    case FieldKind::Account:
      return {check.accountName};
  }
  return {};
}

void placeField(SheetPage& page, const LayoutField& field, float left, float top,
                const CheckContent& check, bool bold) {
  const SheetFont font = bold ? boldFont(field.font) : field.font;
  const std::vector<std::string> lines = fieldLines(field.kind, check, field.lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::optional<SetText> set;
    if (field.kind == FieldKind::Words) {
      set = fittedWords(field, font, lines[i]);
    } else {
      set = fitted(field, font, cp437ToWinAnsi(lines[i]));
    }
    if (!set) {
      continue;
    }
    const float x =
        field.alignment == FieldAlignment::Right ? field.x + field.width - set->width : field.x;
    const float baseline = field.y + lineSpacing(field) * static_cast<float>(i);
    page.texts.push_back(
        PlacedText{left + x, top + baseline, set->font, set->size, std::move(set->text)});
  }
}

void addBox(SheetPage& page, float left, float top, float right, float bottom, float thickness) {
  page.lines.push_back(PlacedLine{left, top, right, top, thickness});
  page.lines.push_back(PlacedLine{right, top, right, bottom, thickness});
  page.lines.push_back(PlacedLine{right, bottom, left, bottom, thickness});
  page.lines.push_back(PlacedLine{left, bottom, left, top, thickness});
}

// A field's box on the test page, its name at its place.
void addFieldBox(SheetPage& page, const LayoutField& field, float left, float top) {
  const float x = left + field.x;
  const float baseline = top + field.y;
  const float bottom = baseline + lineSpacing(field) * static_cast<float>(field.lines - 1) +
                       descentOf(field.font, field.size);
  addBox(page, x, baseline - ascentOf(field.font, field.size), x + field.width, bottom, 0.5F);
  const std::string name(fieldKindName(field.kind));
  const float nameX = field.alignment == FieldAlignment::Right
                          ? x + field.width - textWidth(field.font, field.size, name)
                          : x;
  page.texts.push_back(PlacedText{nameX, baseline, field.font, field.size, name});
}

constexpr float GridStep = 36;  // half an inch
constexpr float GridFigureSize = 5;
constexpr float RulerLength = 432;  // six inches
constexpr float RulerLeft = 90;
constexpr float RulerFromBottom = 14;

void addGrid(SheetPage& page, float width, float height) {
  for (float x = GridStep; x < width; x += GridStep) {
    page.lines.push_back(PlacedLine{x, 0, x, height, 0.1F});
    page.texts.push_back(
        PlacedText{x + 1, GridFigureSize + 1, SheetFont::Helvetica, GridFigureSize, numberWord(x)});
  }
  for (float y = GridStep; y < height; y += GridStep) {
    page.lines.push_back(PlacedLine{0, y, width, y, 0.1F});
    page.texts.push_back(PlacedText{1, y - 1, SheetFont::Helvetica, GridFigureSize, numberWord(y)});
  }
}

void addRuler(SheetPage& page, float height) {
  const float y = height - RulerFromBottom;
  page.lines.push_back(PlacedLine{RulerLeft, y, RulerLeft + RulerLength, y, 0.8F});
  for (int half = 0; half <= 12; ++half) {
    const float x = RulerLeft + GridStep * static_cast<float>(half);
    const bool inch = half % 2 == 0;
    page.lines.push_back(PlacedLine{x, y, x, y - (inch ? 8.0F : 4.0F), 0.8F});
    if (inch) {
      page.texts.push_back(
          PlacedText{x + 1, y - 9, SheetFont::Helvetica, 6, std::to_string(half / 2)});
    }
  }
  page.texts.push_back(PlacedText{RulerLeft, y - 17, SheetFont::Helvetica, 6,
                                  "6 inches (152.4 mm) from 0 to 6 when nothing scaled the page"});
}

}  // namespace

SheetFont boldFont(SheetFont font) {
  switch (font) {
    case SheetFont::Helvetica:
    case SheetFont::HelveticaBold:
      return SheetFont::HelveticaBold;
    case SheetFont::Courier:
    case SheetFont::CourierBold:
      return SheetFont::CourierBold;
  }
  return font;
}

std::string amountFigures(float amount) {
  std::string digits = formatNumber("##########.##", amount);
  digits.erase(0, digits.find_first_not_of(' '));
  const std::size_t point = digits.find('.');
  const std::size_t firstDigit = digits.front() == '-' ? 1 : 0;
  for (std::size_t at = point; at > firstDigit + DigitsBetweenSeparators;) {
    at -= DigitsBetweenSeparators;
    digits.insert(at, ",");
  }
  return "**" + digits;
}

bool wordsFit(const CheckStockLayout& layout, std::string_view words, bool bold) {
  for (const std::vector<LayoutField>* fields : {&layout.fields, &layout.stubs}) {
    for (const LayoutField& field : *fields) {
      if (field.kind == FieldKind::Words &&
          !fittedWords(field, bold ? boldFont(field.font) : field.font, words)) {
        return false;
      }
    }
  }
  return true;
}

void placeCheck(SheetPage& page, const ChecksConfig& config, std::size_t position,
                const CheckContent& check, bool bold, bool withStubs) {
  const CheckStockLayout& layout = config.layout;
  const float top = layout.checkTops.at(position) + config.offsetY;
  for (const LayoutField& field : layout.fields) {
    placeField(page, field, config.offsetX, top, check, bold);
  }
  if (withStubs) {
    for (const LayoutField& field : layout.stubs) {
      placeField(page, field, config.offsetX, config.offsetY, check, bold);
    }
  }
}

SheetDocument testPageDocument(const ChecksConfig& config) {
  const CheckStockLayout& layout = config.layout;
  SheetPage page;
  addGrid(page, layout.pageWidth, layout.pageHeight);
  for (const float top : layout.checkTops) {
    addBox(page, 0, top, layout.pageWidth, top + layout.checkHeight, 1);
    const float band = top + layout.checkHeight - MicrClearBand;
    page.lines.push_back(PlacedLine{0, band, layout.pageWidth, band, 0.5F});
    page.texts.push_back(
        PlacedText{layout.pageWidth - 190, band - 12, SheetFont::HelveticaBold, 36, "VOID"});
    page.texts.push_back(PlacedText{layout.pageWidth - 150, band - 2, SheetFont::Helvetica, 6,
                                    "below: the MICR band, nothing printed"});
    for (const LayoutField& field : layout.fields) {
      addFieldBox(page, field, config.offsetX, top + config.offsetY);
    }
  }
  for (const LayoutField& field : layout.stubs) {
    addFieldBox(page, field, config.offsetX, config.offsetY);
  }
  addRuler(page, layout.pageHeight);
  return SheetDocument{
      "Checks test page: " + config.stock, layout.pageWidth, layout.pageHeight, {std::move(page)}};
}

}  // namespace tally
