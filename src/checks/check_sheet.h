// A check placed on a sheet of check stock: its fields set in their fonts, the words fitted to
// their field, the offset applied; and the alignment page of a setup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "checks/checks_config.h"
#include "checks/sheet_drawing.h"

namespace tally {

// Words are set smaller to fit their field, but never below this size.
inline constexpr float SmallestWordsSize = 7;

// What one check shows, in the program's own text (code page 437).
struct CheckContent {
  float number = 0;
  std::string date;
  std::string name;
  std::string address;
  std::string cityStateZip;
  std::string memo;
  float amount = 0;
  std::string words;
  std::string accountName;
};

// The font the fields take when checks are printed bold.
SheetFont boldFont(SheetFont font);

// The amount as the figures field shows it: "**1,234.56".
std::string amountFigures(float amount);

// Whether the words fit every words field of the layout at SmallestWordsSize or larger.
bool wordsFit(const CheckStockLayout& layout, std::string_view words, bool bold);

// Sets the check's fields at check position `position` of the page; `withStubs` fills the
// page's stubs from it as well.
void placeCheck(SheetPage& page, const ChecksConfig& config, std::size_t position,
                const CheckContent& check, bool bold, bool withStubs);

// The alignment page: each check position outlined and marked VOID with its clear band, a grid
// every half inch with its figures, each field's box with its name at its place (the offset
// included), and a ruler of six inches.
SheetDocument testPageDocument(const ChecksConfig& config);

}  // namespace tally
