// Text from the file system made safe for a terminal: controls and broken UTF-8 escaped,
// letters kept.
#include <gtest/gtest.h>

#include "export/printable_text.h"

namespace tally {
namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndKeepsLetters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"CHK0127.ACV", "CHK0127.ACV"},
      {"CHK\x1b[2J.ACV", "CHK\\x1b[2J.ACV"},
      {"a\rb\nc\td\x7f", "a\\x0db\\x0ac\\x09d\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"Caf\xc3\xa9 \xe2\x82\xac", "Caf\xc3\xa9 \xe2\x82\xac"},
      // A lone C1 CSI byte, and CSI written as UTF-8 (U+009B).
      {"\x9b"
       "2J",
       "\\x9b2J"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      // Cut short, overlong, a surrogate.
      {"\xc3", "\\xc3"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(printableText(text), shown) << shown;
  }
}

}  // namespace
}  // namespace tally
