// The control escapes into a buffered output, and the bytes of the eight-at-a-time pass that
// are printable or the start of other UTF-8 text: both outputs give the same text.
#include "base/text_escape.h"

#include <gtest/gtest.h>

#include <string>

#include "base/buffered_output.h"

namespace tally {
namespace {

TEST(Escapes, TheBufferedOutputGetsWhatAStringGetsAtEveryPlace) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {{"\x1b", "\\x1b"},
                        {"\x7f", "\\x7f"},
                        {"\xc2\x85", "\\u0085"},
                        // Bytes of 0x80 on are no controls by themselves: they stay.
                        {"\x80", "\x80"},
                        {"\xff", "\xff"},
                        {"\xc2", "\xc2"},
                        {"\xc2\x7f", "\xc2\\x7f"},
                        {"~ ", "~ "}};
  for (const Case& escape : cases) {
    for (std::size_t place = 0; place < 18; ++place) {
      const std::string text =
          std::string(place, 'a') + escape.bytes + std::string(17 - place, '~');
      const std::string shown =
          std::string(place, 'a') + escape.shown + std::string(17 - place, '~');
      EXPECT_EQ(escapeControls(text), shown) << "at " << place << ": " << escape.shown;
      EXPECT_EQ(textOf([&](BufferedOutput& out) { appendEscaped(out, text); }), shown)
          << "at " << place << ": " << escape.shown;
    }
  }
}

}  // namespace
}  // namespace tally
