#include "checks/checks_config.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "checks/setup_text.h"
#include "files/file_layer.h"
#include "files/text_lines.h"

namespace tally {

namespace {

constexpr std::string_view Keys[] = {"stock", "offset", "start", "output", "printer"};

// What CUPS takes as a queue name: printable, with no blank, "/" or "#", and no leading "-"
// that lp could read as an option.
bool isQueueName(std::string_view name) {
  if (name.empty() || name.front() == '-' || name.size() > 127) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte < 127 && c != '/' && c != '#';
  });
}

class ConfigReader {
 public:
  explicit ConfigReader(FileLayer& files) : files_(files) {}

  // False with `problem` set.
  bool readLine(std::string_view line, int number);

  ChecksConfig config;
  SetupProblem problem;

 private:
  bool fail(int line, std::string reason) {
    problem = SetupProblem{std::string(ChecksConfigName), line, std::move(reason)};
    return false;
  }
  bool readStock(std::string_view value, int number);
  bool readOffset(std::string_view value, int number);

  FileLayer& files_;
  std::vector<std::string_view> seen_;
};

bool ConfigReader::readLine(std::string_view line, int number) {
  const std::string_view text = withoutComment(line);
  if (wordsOf(text).empty()) {
    return true;
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return fail(number, "a line is KEY = VALUE");
  }
  const std::vector<std::string_view> keyWords = wordsOf(text.substr(0, equals));
  const std::vector<std::string_view> valueWords = wordsOf(text.substr(equals + 1));
  if (keyWords.size() != 1) {
    return fail(number, "a line is KEY = VALUE");
  }
  const std::string_view key = keyWords.front();
  const auto known = std::find(std::begin(Keys), std::end(Keys), key);
  if (known == std::end(Keys)) {
    return fail(number, "unknown key " + quoted(key) + " (stock, offset, start, output, printer)");
  }
  if (std::find(seen_.begin(), seen_.end(), *known) != seen_.end()) {
    return fail(number, quoted(key) + " is given twice");
  }
  seen_.push_back(*known);
  if (key == "offset") {
    return readOffset(text.substr(equals + 1), number);
  }
  if (valueWords.size() != 1) {
    return fail(number, quoted(key) + " wants one value");
  }
  const std::string_view value = valueWords.front();
  if (key == "stock") {
    return readStock(value, number);
  }
  if (key == "start") {
    if (value == "top" || value == "middle" || value == "bottom") {
      config.start = value == "top"      ? StartPosition::Top
                     : value == "middle" ? StartPosition::Middle
                                         : StartPosition::Bottom;
      return true;
    }
    return fail(number, "start is top, middle or bottom, not " + quoted(value));
  }
  if (key == "output") {
    if (value == "print" || value == "file") {
      config.output = value == "print" ? SheetOutput::Print : SheetOutput::File;
      return true;
    }
    return fail(number, "output is print or file, not " + quoted(value));
  }
  if (!isQueueName(value)) {
    return fail(number, quoted(value) + " is not a printer queue name");
  }
  config.printer = std::string(value);
  return true;
}

bool ConfigReader::readOffset(std::string_view value, int number) {
  const std::vector<std::string_view> words = wordsOf(value);
  const std::optional<float> dx = words.size() == 2 ? numberOf(words[0]) : std::nullopt;
  const std::optional<float> dy = words.size() == 2 ? numberOf(words[1]) : std::nullopt;
  if (!dx || !dy || std::abs(*dx) > LargestOffset || std::abs(*dy) > LargestOffset) {
    return fail(number, "offset is DX DY, each a number of points from -72 to 72");
  }
  config.offsetX = *dx;
  config.offsetY = *dy;
  return true;
}

bool ConfigReader::readStock(std::string_view value, int number) {
  config.stock = std::string(value);
  if (std::optional<CheckStockLayout> builtIn = builtInLayout(value)) {
    config.layout = std::move(*builtIn);
    return true;
  }
  const FileRead read = files_.read(config.stock);
  if (read.isMissing()) {
    return fail(number, "no built-in stock and no layout file " + quoted(value));
  }
  if (!read.found()) {
    return fail(number, "layout file " + quoted(value) + " cannot be read: " + read.reason());
  }
  LayoutReading layout = readLayoutText(read.contents());
  if (!layout.layout) {
    problem = layout.problem;
    problem.file = config.stock;
    return false;
  }
  config.layout = std::move(*layout.layout);
  return true;
}

}  // namespace

ChecksSetup readChecksConfigText(std::string_view text, FileLayer& files) {
  ConfigReader reader(files);
  reader.config.layout = *builtInLayout(reader.config.stock);
  int number = 0;
  for (const std::string_view line : splitLines(text)) {
    if (!reader.readLine(line, ++number)) {
      return ChecksSetup{std::nullopt, reader.problem};
    }
  }
  return ChecksSetup{std::move(reader.config), std::nullopt};
}

ChecksSetup readChecksSetup(FileLayer& files) {
  const FileRead read = files.read(std::string(ChecksConfigName));
  if (read.isMissing()) {
    return {};
  }
  if (!read.found()) {
    return ChecksSetup{std::nullopt, SetupProblem{std::string(ChecksConfigName), 0,
                                                  "cannot be read: " + read.reason()}};
  }
  return readChecksConfigText(read.contents(), files);
}

std::size_t firstPosition(StartPosition start, std::size_t positions) {
  const std::size_t wanted = start == StartPosition::Top      ? 0
                             : start == StartPosition::Middle ? 1
                                                              : 2;
  return positions == 0 ? 0 : std::min(wanted, positions - 1);
}

}  // namespace tally
