// What a line is: CR LF, a lone LF and a lone CR each end one, as the field reader ends a
// field at each; the cursor gives the lines one at a time with their numbers.
#include "files/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tally {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  LineCursor cursor(text);
  while (const auto line = cursor.next()) {
    lines.emplace_back(*line);
    EXPECT_EQ(cursor.number(), static_cast<int>(lines.size()));
  }
  return lines;
}

TEST(TextLines, EveryLineEndEndsOneLine) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // A CR before a CR LF ends a line of its own: an empty one follows.
  EXPECT_EQ(linesOf("a\r\r\nb"), (Lines{"a", "", "b"}));
  // LF CR is two line ends.
  EXPECT_EQ(linesOf("a\n\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(linesOf("a\r\n"), (Lines{"a"}));
  EXPECT_EQ(linesOf("\r\n\r\n"), (Lines{"", ""}));
  EXPECT_EQ(linesOf(""), Lines{});
  // The cursor takes the text as it is; the file's reader stops at Ctrl-Z.
  EXPECT_EQ(linesOf("a\x1a"), (Lines{"a\x1a"}));
  EXPECT_EQ(splitLines("a\r\nb\x1a\r\nc"), (std::vector<std::string_view>{"a", "b"}));
}

}  // namespace
}  // namespace tally
