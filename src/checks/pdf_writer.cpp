// The sheets written as PDF through libharu: the one place that knows the library.
#include <hpdf.h>

#include <memory>
#include <string>

#include "checks/sheet_drawing.h"

namespace tally {

namespace {

struct PdfFree {
  void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};
using PdfHandle = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, PdfFree>;

// The library reports every failure here; the document is given up once one has come.
void noteError(HPDF_STATUS, HPDF_STATUS, void* failed) {
  *static_cast<bool*>(failed) = true;
}

HPDF_Font fontOf(HPDF_Doc pdf, SheetFont font) {
  // The names are literals, each ended by its terminating zero.
  return HPDF_GetFont(pdf, sheetFontName(font).data(), "WinAnsiEncoding");
}

void drawPage(HPDF_Doc pdf, const SheetDocument& document, const SheetPage& sheet) {
  HPDF_Page page = HPDF_AddPage(pdf);
  HPDF_Page_SetWidth(page, document.width);
  HPDF_Page_SetHeight(page, document.height);
  // PDF counts up from the bottom of the page, the sheets down from the top.
  for (const PlacedLine& line : sheet.lines) {
    HPDF_Page_SetLineWidth(page, line.thickness);
    HPDF_Page_MoveTo(page, line.x1, document.height - line.y1);
    HPDF_Page_LineTo(page, line.x2, document.height - line.y2);
    HPDF_Page_Stroke(page);
  }
  for (const PlacedText& text : sheet.texts) {
    if (text.text.empty()) {
      continue;
    }
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, fontOf(pdf, text.font), text.size);
    HPDF_Page_TextOut(page, text.x, document.height - text.baseline, text.text.c_str());
    HPDF_Page_EndText(page);
  }
}

}  // namespace

std::optional<std::string> pdfOf(const SheetDocument& document) {
  bool failed = false;
  const PdfHandle pdf(HPDF_New(noteError, &failed));
  if (!pdf) {
    return std::nullopt;
  }
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_TITLE, document.title.c_str());
  HPDF_SetInfoAttr(pdf.get(), HPDF_INFO_CREATOR, "tallymate");
  // Printed at any other scale the fields miss the boxes of the stock.
  HPDF_SetViewerPreference(pdf.get(), HPDF_PRINT_SCALING_NONE);
  for (const SheetPage& page : document.pages) {
    drawPage(pdf.get(), document, page);
  }
  if (failed || HPDF_SaveToStream(pdf.get()) != HPDF_OK) {
    return std::nullopt;
  }
  std::string bytes(HPDF_GetStreamSize(pdf.get()), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ResetStream(pdf.get());
  const HPDF_STATUS read =
      HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  if (failed || (read != HPDF_OK && read != HPDF_STREAM_EOF) || size != bytes.size()) {
    return std::nullopt;
  }
  return bytes;
}

float textWidth(SheetFont font, float size, std::string_view text) {
  bool failed = false;
  const PdfHandle pdf(HPDF_New(noteError, &failed));
  if (!pdf || text.empty()) {
    return 0;
  }
  const HPDF_Font handle = fontOf(pdf.get(), font);
  const std::string bytes(text);
  const HPDF_TextWidth width =
      HPDF_Font_TextWidth(handle, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                          static_cast<HPDF_UINT>(bytes.size()));
  // The library gives the width in thousandths of the size.
  return failed ? 0 : static_cast<float>(width.width) * size / 1000;
}

}  // namespace tally
