// A sheet as the PDF draws it: texts at their baselines and lines, in points from the page's
// top left.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_stock_layout.h"

namespace tally {

struct PlacedText {
  float x = 0;
  float baseline = 0;
  SheetFont font = SheetFont::Helvetica;
  float size = 10;
  // In WinAnsi.
  std::string text;
  friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

struct PlacedLine {
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  float thickness = 0.5F;
};

struct SheetPage {
  std::vector<PlacedText> texts;
  std::vector<PlacedLine> lines;
};

struct SheetDocument {
  std::string title;
  float width = 0;
  float height = 0;
  std::vector<SheetPage> pages;
};

// The document as a PDF 1.6 that asks viewers and print dialogs not to scale it, in the
// standard fonts; nothing when the PDF library fails.
std::optional<std::string> pdfOf(const SheetDocument& document);

// The width of a WinAnsi text in the font at `size`, in points, as the PDF sets it.
float textWidth(SheetFont font, float size, std::string_view text);

}  // namespace tally
