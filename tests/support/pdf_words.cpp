#include "support/pdf_words.h"

#include <regex>

#include "support/program_run.h"

namespace tally::test {

std::string toolOutput(const std::vector<std::string>& command, int* status) {
  const ProgramRun run = runProgramIn(std::filesystem::temp_directory_path(), command, 30);
  if (status != nullptr) {
    *status = run.status;
  }
  return run.output;
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
  const std::string html = toolOutput({"pdftotext", "-bbox", pdf.string(), "-"});
  std::vector<PdfWord> words;
  int page = 0;
  const std::regex item(
      R"re(<page |<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator at(html.begin(), html.end(), item), end; at != end; ++at) {
    const std::smatch& match = *at;
    if (match[1].length() == 0) {
      ++page;
      continue;
    }
    words.push_back(PdfWord{page, std::stof(match[1]), std::stof(match[2]), std::stof(match[3]),
                            std::stof(match[4]), match[5]});
  }
  return words;
}

}  // namespace tally::test
