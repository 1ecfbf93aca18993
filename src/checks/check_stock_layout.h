// Where the fields of a check stand on a sheet of laser or inkjet check stock, in points: the
// built-in stocks, the layout file format and its reading.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checks/setup_problem.h"

namespace tally {

// The standard fonts of a PDF that the sheets use; none of them is embedded.
enum class SheetFont { Helvetica, HelveticaBold, Courier, CourierBold };

// What a field shows: the run's date, the payee's name, the amount in figures and in words, the
// address block for a window envelope, "For: " and the memo, the check's number and the name of
// its account.
enum class FieldKind { Date, Payee, Amount, Words, Address, Memo, Number, Account };

enum class FieldAlignment { Left, Right };

struct LayoutField {
  FieldKind kind = FieldKind::Date;
  // The left end of the field and the baseline of its (first) line.
  float x = 0;
  float y = 0;
  float width = 0;
  SheetFont font = SheetFont::Helvetica;
  float size = 10;
  FieldAlignment alignment = FieldAlignment::Left;
  // The lines of the address block (name, address, city); 1 for every other field.
  int lines = 1;
  friend bool operator==(const LayoutField&, const LayoutField&) = default;
};

struct CheckStockLayout {
  float pageWidth = 0;
  float pageHeight = 0;
  float checkHeight = 0;
  // The top of each check position on the page, from the page's top.
  std::vector<float> checkTops;
  // From the top left of each check.
  std::vector<LayoutField> fields;
  // From the top left of the page, once a page, outside every check.
  std::vector<LayoutField> stubs;
  friend bool operator==(const CheckStockLayout&, const CheckStockLayout&) = default;
};

// The bottom of a check where the bank reads the pre-printed MICR line: no text goes there.
inline constexpr float MicrClearBand = 45;

// The distance from one line of the address block to the next.
float lineSpacing(const LayoutField& field);
// How far a font's letters reach above and below the baseline, in points at `size`.
float ascentOf(SheetFont font, float size);
float descentOf(SheetFont font, float size);

// The font's PDF name, as a layout file gives it: "Helvetica-Bold".
std::string_view sheetFontName(SheetFont font);
// The name a layout file gives the field: "date", "payee" ...
std::string_view fieldKindName(FieldKind kind);

std::span<const std::string_view> builtInStockNames();
std::optional<CheckStockLayout> builtInLayout(std::string_view name);

// The layout in the layout file format, with comments that say how to change it; reading the
// text back gives the same layout.
std::string layoutFileText(std::string_view name, const CheckStockLayout& layout);

// A layout file read: the layout, or the first problem with its line (the file is left for the
// caller to name).
struct LayoutReading {
  std::optional<CheckStockLayout> layout;
  SetupProblem problem;
};
LayoutReading readLayoutText(std::string_view text);

}  // namespace tally
