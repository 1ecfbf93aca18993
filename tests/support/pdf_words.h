// The words of a PDF with their boxes, as poppler's pdftotext -bbox reads them: points from the
// page's top left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tally::test {

struct PdfWord {
  int page = 0;  // from 1
  float xMin = 0;
  float yMin = 0;
  float xMax = 0;
  float yMax = 0;
  std::string text;
};

// Every word of every page; empty when pdftotext cannot read the file.
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);

// What a poppler tool (pdfinfo, pdffonts, qpdf) says of the file, standard output only; the
// exit status goes to `status`.
std::string toolOutput(const std::vector<std::string>& command, int* status = nullptr);

}  // namespace tally::test
