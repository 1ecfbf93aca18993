#include "support/cp437_text.h"

#include <array>
#include <utility>

namespace tally::test {

std::string boxText(std::string_view utf8) {
  static constexpr std::array<std::pair<std::string_view, char>, 9> Boxes = {{
      {"╔", '\xC9'},
      {"╗", '\xBB'},
      {"╚", '\xC8'},
      {"╝", '\xBC'},
      {"═", '\xCD'},
      {"║", '\xBA'},
      {"╩", '\xCA'},
      {"╠", '\xCC'},
      {"╣", '\xB9'},
  }};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const auto& [glyph, byte] : Boxes) {
      if (utf8.substr(i, glyph.size()) == glyph) {
        out += byte;
        i += glyph.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace tally::test
