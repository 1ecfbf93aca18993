// Sheets of check stock read back from the PDF itself with poppler: every field of every
// built-in stock within a point of its place, the offset and the start position, the clear
// band, the fonts, the page and the no-scaling hint; and the fitting of the words.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "checks/check_sheet.h"
#include "checks/check_sheets.h"
#include "checks/checks_config.h"
#include "support/memory_file_layer.h"
#include "support/pdf_words.h"
#include "support/recording_runner.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using test::PdfWord;

CheckContent sample(float number) {
  return CheckContent{number,
                      "Jan 31, 2027",
                      "Zephyr Supplies",
                      "12 Main St",
                      "Springfield IL 62701",
                      "Shelves",
                      1234.56F,
                      "ONE THOUSAND TWO HUNDRED THIRTY FOUR and 56/100 DOLLARS ",
                      "Household"};
}

ChecksConfig configFor(std::string_view conf) {
  test::MemoryFileLayer files;
  const ChecksSetup setup = readChecksConfigText(conf, files);
  EXPECT_TRUE(setup.config);
  return setup.config.value_or(ChecksConfig{});
}

// The sheets of `count` checks from 7001, as the run writes them into the folder.
class SheetFiles {
 public:
  explicit SheetFiles(std::string_view conf, int count = 3, bool bold = false)
      : config_(configFor(std::string(conf) + "\noutput = file\n")) {
    CheckSheets sheets(config_, bold, files_, runner_);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(sheets.add(sample(7001.0F + static_cast<float>(i))));
    }
    EXPECT_TRUE(sheets.finish());
  }

  // The sheet's file on disk, for the poppler tools.
  fs::path onDisk(const std::string& name) {
    const fs::path path = folder_.path() / name;
    std::ofstream(path, std::ios::binary) << files_.contents(name);
    return path;
  }
  test::MemoryFileLayer& files() { return files_; }

 private:
  ChecksConfig config_;
  test::MemoryFileLayer files_;
  test::RecordingRunner runner_;
  test::TemporaryFolder folder_{"tallymate-sheets"};
};

struct FieldPlace {
  std::string word;  // the field's first word (its last for a right-aligned field)
  float x;           // its left end, or for a right-aligned field its right end
  float baseline;
  float size;
  bool right = false;
  bool courier = false;
};

// Where poppler's box of a word puts its baseline: the font's descent above its bottom.
float baselineOf(const PdfWord& word, const FieldPlace& place) {
  return word.yMax - place.size * (place.courier ? 0.16F : 0.21F);
}

// The word at the place, within a point; the words near it when there is none.
::testing::AssertionResult standsAt(const std::vector<PdfWord>& words, const FieldPlace& place) {
  std::string near;
  for (const PdfWord& word : words) {
    if (word.text != place.word) {
      continue;
    }
    const float x = place.right ? word.xMax : word.xMin;
    const float baseline = baselineOf(word, place);
    if (std::abs(x - place.x) <= 1 && std::abs(baseline - place.baseline) <= 1) {
      return ::testing::AssertionSuccess();
    }
    near += " (" + std::to_string(x) + ", " + std::to_string(baseline) + ")";
  }
  return ::testing::AssertionFailure()
         << "'" << place.word << "' not at (" << place.x << ", " << place.baseline << "):" << near;
}

// The fields of a business check whose top is at `top`, moved by the offset.
std::vector<FieldPlace> businessCheck(float top, float dx = 0, float dy = 0) {
  return {
      {"Jan", 468 + dx, top + 67 + dy, 10},
      {"Zephyr", 90 + dx, top + 102 + dy, 10},
      {"**1,234.56", 600 + dx, top + 102 + dy, 11, true, true},
      {"ONE", 40 + dx, top + 132 + dy, 9},
      {"Zephyr", 72 + dx, top + 156 + dy, 9},
      {"12", 72 + dx, top + 167 + dy, 9},
      {"Springfield", 72 + dx, top + 178 + dy, 9},
      {"For:", 40 + dx, top + 204 + dy, 9},
  };
}

// A voucher stub in the third that begins at `top`.
std::vector<FieldPlace> voucherStub(float top) {
  return {
      {"No.", 40, top + 40, 10},       {"Jan", 468, top + 40, 10},
      {"Zephyr", 40, top + 70, 10},    {"**1,234.56", 600, top + 70, 11, true, true},
      {"Household", 40, top + 100, 9}, {"For:", 40, top + 130, 9},
  };
}

std::vector<FieldPlace> walletCheck(float top) {
  return {
      {"No.", 12, top + 36, 9},
      {"Jan", 12, top + 56, 9},
      {"Zephyr", 12, top + 76, 9},
      {"**1,234.56", 168, top + 96, 10, true, true},
      {"Jan", 490, top + 44, 10},
      {"Zephyr", 240, top + 82, 10},
      {"**1,234.56", 600, top + 82, 11, true, true},
      {"ONE", 192, top + 112, 9},
      {"For:", 192, top + 150, 9},
  };
}

std::vector<FieldPlace> joined(std::initializer_list<std::vector<FieldPlace>> parts) {
  std::vector<FieldPlace> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

struct StockPlaces {
  std::string stock;
  int checks;  // on the one sheet
  std::vector<FieldPlace> places;
};

TEST(CheckSheetPdf, EveryFieldOfEveryBuiltInStockStandsAtItsPlace) {
  const StockPlaces stocks[] = {
      {"letter-3up", 3, joined({businessCheck(0), businessCheck(252), businessCheck(504)})},
      {"voucher-top", 1, joined({businessCheck(0), voucherStub(264), voucherStub(528)})},
      {"voucher-middle", 1, joined({businessCheck(264), voucherStub(0), voucherStub(528)})},
      {"voucher-bottom", 1, joined({businessCheck(528), voucherStub(0), voucherStub(264)})},
      {"wallet-3up", 3, joined({walletCheck(0), walletCheck(204), walletCheck(408)})},
  };
  for (const StockPlaces& stock : stocks) {
    SCOPED_TRACE(stock.stock);
    SheetFiles sheet("stock = " + stock.stock, stock.checks);
    const std::vector<PdfWord> words = test::pdfWords(sheet.onDisk("checks-7001.pdf"));
    ASSERT_FALSE(words.empty());
    for (const FieldPlace& place : stock.places) {
      EXPECT_TRUE(standsAt(words, place));
    }
    // Nothing in the bottom 45 points of any check, where the bank reads the MICR line.
    const CheckStockLayout layout = *builtInLayout(stock.stock);
    for (const PdfWord& word : words) {
      for (const float top : layout.checkTops) {
        const float band = top + layout.checkHeight - MicrClearBand;
        EXPECT_FALSE(word.yMax > band + 0.5F && word.yMin < top + layout.checkHeight)
            << "'" << word.text << "' reaches " << word.yMax;
      }
    }
  }
}

TEST(CheckSheetPdf, TheOffsetMovesEveryFieldAndTheStartTheFirstCheck) {
  SheetFiles sheet("offset = 9 -4.5\nstart = bottom", 2);
  const std::vector<PdfWord> first = test::pdfWords(sheet.onDisk("checks-7001.pdf"));
  for (const FieldPlace& place : businessCheck(504, 9, -4.5F)) {
    EXPECT_TRUE(standsAt(first, place));
  }
  // One check on the sheet, at the bottom: the two places above it stay blank.
  for (const PdfWord& word : first) {
    EXPECT_GT(word.yMin, 504 - 5) << word.text;
  }
  // The next check begins a new sheet, at the top.
  const std::vector<PdfWord> second = test::pdfWords(sheet.onDisk("checks-7002.pdf"));
  for (const FieldPlace& place : businessCheck(0, 9, -4.5F)) {
    EXPECT_TRUE(standsAt(second, place));
  }
}

TEST(CheckSheetPdf, TheSheetIsAnExactLetterPageInStandardFontsThatAsksNotToBeScaled) {
  SheetFiles sheet("stock = letter-3up", 2, true);
  const fs::path pdf = sheet.onDisk("checks-7001.pdf");
  const std::string info = test::toolOutput({"pdfinfo", pdf.string()});
  EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("PDF version:     1.6"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Checks 7001-7002"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  const std::string fonts = test::toolOutput({"pdffonts", pdf.string()});
  // Bold checks: the bold of each font, neither of them embedded.
  EXPECT_NE(
      fonts.find("Helvetica-Bold                       Type 1            WinAnsi          no"),
      std::string::npos)
      << fonts;
  EXPECT_NE(fonts.find("Courier-Bold"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" yes "), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Helvetica  "), std::string::npos) << fonts;
  int status = -1;
  test::toolOutput({"qpdf", "--check", pdf.string()}, &status);
  EXPECT_EQ(status, 0);
  const std::string objects =
      test::toolOutput({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), "-"});
  EXPECT_NE(objects.find("/PrintScaling /None"), std::string::npos);
}

TEST(CheckSheetPdf, TextTheFontsLackPrintsAsAQuestionMark) {
  test::MemoryFileLayer files;
  test::RecordingRunner runner;
  const ChecksConfig config = configFor("output = file");
  CheckSheets sheets(config, false, files, runner);
  CheckContent check = sample(12);
  check.name = "Caf\x82 \xE1\xE2\xCD";  // "Café" and beta, Gamma and a box line in code page 437
  ASSERT_TRUE(sheets.add(check));
  test::TemporaryFolder folder("tallymate-sheets");
  std::ofstream(folder.path() / "s.pdf", std::ios::binary) << files.contents("checks-0012.pdf");
  const std::string text = test::toolOutput({"pdftotext", (folder.path() / "s.pdf").string(), "-"});
  EXPECT_NE(text.find("Caf\xC3\xA9 \xC3\x9F??"), std::string::npos) << text;
}

TEST(CheckSheetPdf, WordsAreSetSmallerToFitTheirFieldDownToSevenPoints) {
  const CheckStockLayout letter = *builtInLayout("letter-3up");
  const std::string longest = "NINE THOUSAND NINE HUNDRED NINETY NINE and 99/100 DOLLARS ";
  EXPECT_TRUE(wordsFit(letter, longest, true));
  CheckStockLayout narrow = letter;
  narrow.fields[3].width = textWidth(SheetFont::Helvetica, 7.2F, longest);
  EXPECT_TRUE(wordsFit(narrow, longest, false));
  narrow.fields[3].width = textWidth(SheetFont::Helvetica, 6.8F, longest);
  EXPECT_FALSE(wordsFit(narrow, longest, false));
}

TEST(CheckSheetPdf, TheFiguresHaveThousandsSeparatorsAndTwoDecimals) {
  EXPECT_EQ(amountFigures(1234.56F), "**1,234.56");
  EXPECT_EQ(amountFigures(9999.99F), "**9,999.99");
  EXPECT_EQ(amountFigures(12.5F), "**12.50");
  EXPECT_EQ(amountFigures(0.05F), "**0.05");
  EXPECT_EQ(amountFigures(100), "**100.00");
}

}  // namespace
}  // namespace tally
