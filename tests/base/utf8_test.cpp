// The one UTF-8 decoder: what the bytes a text begins with hold, at every edge of the forms.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/utf8.h"
#include "support/case_name.h"

namespace tally::utf8 {
namespace {

struct DecodeCase {
  const char* name;
  std::string_view bytes;
  Status status;
  char32_t codePoint;
  std::size_t length;
};

const DecodeCase DecodeCases[] = {
    {"ascii", "A", Status::Complete, U'A', 1},
    {"two bytes", "\xC3\xA9x", Status::Complete, U'\u00E9', 2},
    {"three bytes", "\xE2\x95\x94", Status::Complete, U'\u2554', 3},
    {"four bytes", "\xF0\x9F\x98\x80", Status::Complete, U'\U0001F600', 4},
    {"largest code point", "\xF4\x8F\xBF\xBF", Status::Complete, U'\U0010FFFF', 4},
    {"cut after its lead", "\xE2", Status::Incomplete, 0, 1},
    {"cut in the middle", "\xF0\x9F\x98", Status::Incomplete, 0, 3},
    {"stray continuation", "\x80", Status::Invalid, 0, 1},
    {"overlong two bytes", "\xC0\x80", Status::Invalid, 0, 1},
    {"overlong three bytes", "\xE0\x9F\xBF", Status::Invalid, 0, 1},
    {"surrogate", "\xED\xA0\x80", Status::Invalid, 0, 1},
    {"past the largest", "\xF4\x90\x80\x80", Status::Invalid, 0, 1},
    {"impossible lead", "\xF5\x80", Status::Invalid, 0, 1},
    {"broken by an ascii byte", "\xE2\x95x", Status::Invalid, 0, 2},
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, TellsWhatTheFirstBytesHold) {
  const DecodeCase& c = GetParam();
  const Decoded decoded = decodeFirst(c.bytes);
  EXPECT_EQ(decoded.status, c.status);
  EXPECT_EQ(decoded.length, c.length);
  if (c.status == Status::Complete) {
    EXPECT_EQ(decoded.codePoint, c.codePoint);
    std::string encoded;
    append(encoded, c.codePoint);
    EXPECT_EQ(encoded, c.bytes.substr(0, c.length)) << "the encoder gives the bytes back";
  }
}

INSTANTIATE_TEST_SUITE_P(Utf8, Decoding, testing::ValuesIn(DecodeCases), test::CaseName{});

TEST(Utf8, AWholeTextIsValidOnlyWhenEveryCharacterIs) {
  EXPECT_TRUE(isValid(""));
  EXPECT_TRUE(isValid("Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_FALSE(isValid("Caf\xC3"));
  EXPECT_FALSE(isValid("\xE9t\xE9"));
}

}  // namespace
}  // namespace tally::utf8
