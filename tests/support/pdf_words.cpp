#include "support/pdf_words.h"

#include <optional>
#include <string_view>

#include "support/program_run.h"

namespace tally::test {

std::string toolOutput(const std::vector<std::string>& command, int* status) {
  const ProgramRun run = runProgramIn(std::filesystem::temp_directory_path(), command, 30);
  if (status != nullptr) {
    *status = run.status;
  }
  return run.output;
}

namespace {

// The number in attribute NAME="…" of the tag that starts at the front of TAG.
std::optional<float> attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t from = at + key.size();
  const std::size_t to = tag.find('"', from);
  if (to == std::string_view::npos) {
    return std::nullopt;
  }
  return std::stof(std::string(tag.substr(from, to - from)));
}

}  // namespace

// Reads pdftotext's -bbox page: each <page …> starts a page, each
// <word xMin=… yMin=… xMax=… yMax=…>TEXT</word> is a word on it.
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
  const std::string html = toolOutput({"pdftotext", "-bbox", pdf.string(), "-"});
  const std::string_view text = html;
  std::vector<PdfWord> words;
  int page = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<page ")) {
      ++page;
      continue;
    }
    if (!rest.starts_with("<word ")) {
      continue;
    }
    const std::size_t tagEnd = rest.find('>');
    const std::size_t close = rest.find("</word>");
    if (tagEnd == std::string_view::npos || close == std::string_view::npos || close < tagEnd) {
      break;
    }
    const std::string_view tag = rest.substr(0, tagEnd);
    const auto xMin = attribute(tag, "xMin");
    const auto yMin = attribute(tag, "yMin");
    const auto xMax = attribute(tag, "xMax");
    const auto yMax = attribute(tag, "yMax");
    if (xMin && yMin && xMax && yMax) {
      words.push_back(PdfWord{page, *xMin, *yMin, *xMax, *yMax,
                              std::string(rest.substr(tagEnd + 1, close - tagEnd - 1))});
    }
  }
  return words;
}

}  // namespace tally::test
