// What the fuzz targets share: a broken property is a crash, so that libFuzzer keeps the input;
// and the payee as a register line carries it, worked out apart from the program's code.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/register_line.h"

namespace tally::fuzz {

inline void require(bool holds, std::string_view property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    std::abort();
  }
}

// Cut or padded with blanks to 20 characters; a double quote becomes an apostrophe and every
// control character a blank.
inline std::string payeeFieldText(std::string_view payee) {
  std::string text(payee.substr(0, PayeeFieldWidth));
  text.resize(PayeeFieldWidth, ' ');
  for (char& ch : text) {
    if (ch == '"') {
      ch = '\'';
    } else if (static_cast<unsigned char>(ch) < 32) {
      ch = ' ';
    }
  }
  return text;
}

}  // namespace tally::fuzz
