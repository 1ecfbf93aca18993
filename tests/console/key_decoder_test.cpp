#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keys.h"
#include "support/case_name.h"

namespace {

using tally::KeyDecoder;
namespace keys = tally::keys;

// A step of input: bytes that arrive together, or a silence of some milliseconds.
struct Step {
  std::string bytes;
  int silence = 0;
};

std::vector<std::string> decode(KeyDecoder& decoder, const std::vector<Step>& steps) {
  std::vector<std::string> out;
  for (const Step& step : steps) {
    for (char byte : step.bytes) {
      for (std::string& key : decoder.feed(static_cast<unsigned char>(byte))) {
        out.push_back(std::move(key));
      }
    }
    if (step.silence > 0) {
      for (std::string& key : decoder.elapsed(step.silence)) {
        out.push_back(std::move(key));
      }
    }
  }
  return out;
}

std::string ext(unsigned char scan) {
  return keys::extended(scan);
}
const std::string Esc = "\x1b";

struct Case {
  const char* name;
  std::vector<Step> input;
  std::vector<std::string> keys;
};

const Case Cases[] = {
    {"plain characters", {{"aZ5 "}}, {"a", "Z", "5", " "}},
    {"Enter as CR", {{"\r"}}, {"\r"}},
    {"Enter as LF", {{"\n"}}, {"\r"}},
    {"Backspace as DEL", {{"\x7f"}}, {"\b"}},
    {"Backspace as BS", {{"\x08"}}, {"\b"}},
    {"Tab", {{"\t"}}, {"\t"}},
    {"control keys pass", {{"\x03\x01"}}, {"\x03", "\x01"}},
    {"NUL is dropped", {{std::string(1, '\0') + "x"}}, {"x"}},
    // Arrows: normal (CSI) and application (SS3) cursor mode.
    {"arrows CSI", {{"\x1b[A\x1b[B\x1b[C\x1b[D"}}, {ext(72), ext(80), ext(77), ext(75)}},
    {"arrows SS3", {{"\x1bOA\x1bOB\x1bOC\x1bOD"}}, {ext(72), ext(80), ext(77), ext(75)}},
    {"arrow with Ctrl modifier", {{"\x1b[1;5A"}}, {ext(72)}},
    // Home and End: xterm (CSI H/F, SS3 H/F), VT220/tmux/Linux (1~ 4~), rxvt (7~ 8~).
    {"Home End xterm", {{"\x1b[H\x1b[F\x1bOH\x1bOF"}}, {ext(71), ext(79), ext(71), ext(79)}},
    {"Home End tilde", {{"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}}, {ext(71), ext(79), ext(71), ext(79)}},
    {"editing keys", {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}}, {ext(82), ext(83), ext(73), ext(81)}},
    {"rxvt shifted Delete", {{"\x1b[3$"}}, {ext(83)}},
    {"rxvt Ctrl PageUp", {{"\x1b[5^"}}, {ext(73)}},
    {"Delete with modifier", {{"\x1b[3;2~"}}, {ext(83)}},
    // F1 to F4: SS3 (xterm, tmux), CSI tilde (VT220, rxvt), Linux console, modified xterm.
    {"F1-F4 SS3", {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {ext(59), ext(60), ext(61), ext(62)}},
    {"F1-F4 tilde", {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}}, {ext(59), ext(60), ext(61), ext(62)}},
    {"F1-F5 Linux console",
     {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}},
     {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"F1 Shift xterm", {{"\x1b[1;2P"}}, {ext(59)}},
    {"F5-F12",
     {{"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"}},
     {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
    {"keypad application mode", {{"\x1bOp\x1bOy\x1bOM\x1bOk"}}, {"0", "9", "\r", "+"}},
    // A lone Escape is only known once the timeout passed without more bytes.
    {"lone Escape after the timeout", {{Esc, 50}}, {Esc}},
    {"Escape not yet", {{Esc, 49}}, {}},
    {"Escape over two silences", {{Esc, 30}, {"", 20}}, {Esc}},
    {"Escape then a key later", {{Esc, 60}, {"x"}}, {Esc, "x"}},
    {"Escape then [ later", {{Esc, 60}, {"[A"}}, {Esc, "[", "A"}},
    {"Escape typed before a key", {{"\x1bx"}}, {Esc, "x"}},
    {"two Escapes", {{"\x1b\x1b", 50}}, {Esc, Esc}},
    {"Escape before an arrow", {{"\x1b\x1b[A"}}, {Esc, ext(72)}},
    {"Escape and [ then silence", {{"\x1b[", 50}}, {Esc, "["}},
    {"Escape and O then silence", {{"\x1bO", 50}}, {Esc, "O"}},
    {"sequence split, completed in time", {{"\x1b[", 20}, {"1", 20}, {"~"}}, {ext(71)}},
    // Unknown or broken sequences are dropped whole; nothing of them shows as characters.
    {"unknown CSI dropped", {{"\x1b[99~x"}}, {"x"}},
    {"unknown final dropped", {{"\x1b[Zx"}}, {"x"}},
    {"private CSI dropped", {{"\x1b[?1;2cx"}}, {"x"}},
    {"mouse-like report dropped", {{"\x1b[<0;12;5Mx"}}, {"x"}},
    {"intermediate byte dropped", {{"\x1b[1 qx"}}, {"x"}},
    {"overlong CSI dropped", {{"\x1b[" + std::string(200, '1') + "~x"}}, {"x"}},
    {"broken sequence dropped at timeout", {{"\x1b[12", 50}, {"x"}}, {"x"}},
    {"control byte breaks a sequence", {{"\x1b[1\r"}}, {"\r"}},
    {"Escape restarts a sequence", {{"\x1b[1\x1b[A"}}, {ext(72)}},
    {"unknown SS3 dropped", {{"\x1bOzx"}}, {"x"}},
    {"Linux console unknown dropped", {{"\x1b[[Zx"}}, {"x"}},
    // UTF-8 input becomes code page 437; what it lacks is dropped.
    {"e acute", {{"\xC3\xA9"}}, {"\x82"}},
    {"pound and box", {{"\xC2\xA3\xE2\x95\x94"}}, {"\x9C", "\xC9"}},
    {"euro unmappable",
     {{"\xE2\x82\xAC"
       "a"}},
     {"a"}},
    {"emoji unmappable",
     {{"\xF0\x9F\x98\x80"
       "a"}},
     {"a"}},
    {"glyph of a control byte not a key",
     {{"\xE2\x98\xBA"
       "a"}},
     {"a"}},
    {"stray continuation dropped",
     {{"\xA9"
       "a"}},
     {"a"}},
    {"overlong form dropped",
     {{"\xC0\xAF"
       "a"}},
     {"a"}},
    {"surrogate dropped",
     {{"\xED\xA0\x80"
       "a"}},
     {"a"}},
    {"broken character then ASCII",
     {{"\xC3"
       "a"}},
     {"a"}},
    {"broken character then Escape", {{"\xE2\x95\x1b[A"}}, {ext(72)}},
    {"impossible lead bytes",
     {{"\xF8\xFF"
       "a"}},
     {"a"}},
};

void PrintTo(const Case& testCase, std::ostream* out) {
  *out << testCase.name;
}

class KeyDecoderCases : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderCases, GiveTheKeysTyped) {
  KeyDecoder decoder;
  EXPECT_EQ(decode(decoder, GetParam().input), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderCases, testing::ValuesIn(Cases), tally::test::CaseName{});

TEST(KeyDecoder, TellsHowLongItStillWaits) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.waiting());
  decoder.feed(0x1b);
  EXPECT_TRUE(decoder.waiting());
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), KeyDecoder::EscapeTimeoutMilliseconds);
  decoder.elapsed(20);
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), KeyDecoder::EscapeTimeoutMilliseconds - 20);
  // A byte starts the wait over.
  decoder.feed('[');
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), KeyDecoder::EscapeTimeoutMilliseconds);
  decoder.feed('A');
  EXPECT_FALSE(decoder.waiting());
  // Half a UTF-8 character needs no timer: the next byte settles it.
  decoder.feed(0xC3);
  EXPECT_FALSE(decoder.waiting());
}

// Random keys written as the various terminals send them, run together, decode back to the
// same keys.
TEST(KeyDecoder, RunTogetherSequencesDecodeBack) {
  const std::vector<std::pair<std::string, std::string>> alphabet = {
      {"a", "a"},          {"\r", "\r"},           {"\x7f", "\b"},       {"\x1b[A", ext(72)},
      {"\x1bOB", ext(80)}, {"\x1b[1;5C", ext(77)}, {"\x1b[3~", ext(83)}, {"\x1b[[E", ext(63)},
      {"\x1bOP", ext(59)}, {"\x1b[24~", ext(134)}, {"\xC3\xA9", "\x82"}, {"\x1b[5$", ext(73)},
      {"9", "9"},          {"\x1b[99~", ""},       {"\xE2\x82\xAC", ""},
  };
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    std::vector<std::string> expected;
    const int count = static_cast<int>(random() % 20);
    for (int i = 0; i < count; ++i) {
      const auto& [input, key] = alphabet[random() % alphabet.size()];
      bytes += input;
      if (!key.empty()) {
        expected.push_back(key);
      }
    }
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, {{bytes, 0}}), expected) << "round " << round;
    EXPECT_FALSE(decoder.waiting());
  }
}

// Whatever comes in, only well-formed keys come out, and after a silence it holds nothing.
TEST(KeyDecoder, AnyBytesGiveOnlyWellFormedKeys) {
  std::mt19937 random(11);
  KeyDecoder decoder;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      // Escapes and sequence bytes often, so that sequences are really exercised.
      const unsigned int pick = random() % 4;
      bytes += pick == 0 ? '\x1b' : pick == 1 ? "[O;1~"[random() % 5] : static_cast<char>(random());
    }
    const int silence = static_cast<int>(random() % 3) * 30;
    for (const std::string& key : decode(decoder, {{bytes, silence}})) {
      if (keys::isExtended(key)) {
        continue;
      }
      ASSERT_EQ(key.size(), 1u) << "round " << round;
      ASSERT_NE(key[0], '\0') << "round " << round;
    }
  }
  decode(decoder, {{"", KeyDecoder::EscapeTimeoutMilliseconds}});
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ(decode(decoder, {{"k"}}), std::vector<std::string>{"k"});
}

}  // namespace
