#include "console/terminal_type.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace tally {

namespace {

namespace fs = std::filesystem;

// What the screen needs to know of a terminfo description.
struct Capabilities {
  bool generic = false;        // gn: a generic type, not a real terminal
  bool hardCopy = false;       // hc: it prints on paper
  bool cursorAddress = false;  // cup
  bool clearScreen = false;    // clear
};

// Places in the compiled terminfo format (term(5)): the booleans gn and hc, the strings clear
// and cup.
constexpr std::size_t GenericType = 6;
constexpr std::size_t HardCopy = 7;
constexpr std::size_t ClearScreen = 5;
constexpr std::size_t CursorAddress = 10;
constexpr int LegacyMagic = 0432;
constexpr int NumbersOf32BitsMagic = 01036;

int shortAt(std::string_view data, std::size_t at) {
  const auto low = static_cast<unsigned char>(data[at]);
  const auto high = static_cast<unsigned char>(data[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::optional<Capabilities> parse(std::string_view data) {
  if (data.size() < 12) {
    return std::nullopt;
  }
  const int magic = shortAt(data, 0);
  if (magic != LegacyMagic && magic != NumbersOf32BitsMagic) {
    return std::nullopt;
  }
  const int nameSize = shortAt(data, 2);
  const int booleanCount = shortAt(data, 4);
  const int numberCount = shortAt(data, 6);
  const int stringCount = shortAt(data, 8);
  if (nameSize < 0 || booleanCount < 0 || numberCount < 0 || stringCount < 0) {
    return std::nullopt;
  }
  const auto booleans = static_cast<std::size_t>(12 + nameSize);
  std::size_t numbers = booleans + static_cast<std::size_t>(booleanCount);
  numbers += numbers % 2;  // the numbers start on an even byte
  const std::size_t numberSize = magic == LegacyMagic ? 2 : 4;
  const std::size_t strings = numbers + numberSize * static_cast<std::size_t>(numberCount);
  if (data.size() < strings + 2 * static_cast<std::size_t>(stringCount)) {
    return std::nullopt;
  }
  const auto flag = [&](std::size_t index) {
    return index < static_cast<std::size_t>(booleanCount) && data[booleans + index] == 1;
  };
  // A string is there when its offset is not negative (-1 absent, -2 cancelled).
  const auto present = [&](std::size_t index) {
    return index < static_cast<std::size_t>(stringCount) && shortAt(data, strings + 2 * index) >= 0;
  };
  return Capabilities{flag(GenericType), flag(HardCopy), present(CursorAddress),
                      present(ClearScreen)};
}

// The description of `term` from the first folder that has one, in the letter folder
// (t/tmux) or the hexadecimal one (74/tmux) that some systems use.
std::optional<Capabilities> lookUp(std::string_view term, std::span<const fs::path> folders) {
  const std::string first(1, term.front());
  constexpr std::array<char, 16> Hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  const auto code = static_cast<unsigned char>(term.front());
  const std::string hex = {Hex[code >> 4], Hex[code & 15]};
  for (const fs::path& folder : folders) {
    for (const std::string& letter : {first, hex}) {
      std::ifstream in(folder / letter / std::string(term), std::ios::binary);
      if (in) {
        const std::string data{std::istreambuf_iterator<char>(in), {}};
        return parse(data);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<fs::path> terminfoFolders() {
  std::vector<fs::path> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.push_back(fs::path(home) / ".terminfo");
  }
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      if (colon > 0) {
        folders.emplace_back(rest.substr(0, colon));
      }
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
  }
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    folders.emplace_back(system);
  }
  return folders;
}

std::string terminalProblem(const char* term, std::span<const fs::path> folders) {
  const std::string_view name = term == nullptr ? "" : term;
  if (name.empty()) {
    return "TERM is not set, so the kind of terminal is not known; set TERM to the terminal's "
           "type (such as xterm-256color)";
  }
  const std::string cannot = "this terminal (TERM=" + std::string(name) +
                             ") cannot place its cursor and clear its screen, which the screen "
                             "needs; run tallymate in a terminal that can, such as xterm or the "
                             "Linux console";
  // The generic types, known also where no description of them is installed.
  if (name == "dumb" || name == "unknown") {
    return cannot;
  }
  // A name that would reach out of the folders is not looked up.
  const bool plainName = name.find('/') == std::string_view::npos && name.front() != '.';
  const std::optional<Capabilities> capabilities = plainName ? lookUp(name, folders) : std::nullopt;
  if (capabilities && (capabilities->generic || capabilities->hardCopy ||
                       !capabilities->cursorAddress || !capabilities->clearScreen)) {
    return cannot;
  }
  return "";
}

}  // namespace tally
