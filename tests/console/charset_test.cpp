// The terminal's character set when it is not UTF-8: the screen converted into it with
// stand-ins for what it lacks, typed bytes converted back, and the set chosen from the locale.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/charset.h"

namespace {

using tally::TerminalCharset;
using tally::terminalCharsetFromEnvironment;

TEST(TerminalCharset, TheScreenInLatin1KeepsEveryColumn) {
  std::optional<TerminalCharset> latin1 = TerminalCharset::open("ISO-8859-1");
  ASSERT_TRUE(latin1);
  // The letters Latin-1 has, the box lines by their stand-ins, a shade by '?': one byte for
  // each character, and the escape codes untouched.
  EXPECT_EQ(latin1->toTerminal("\x1b[1;5HCaf\u00e9 M\u00fcller \u00a3"),
            "\x1b[1;5HCaf\xe9 M\xfcller \xa3");
  EXPECT_EQ(latin1->toTerminal("\u2554\u2550\u2569\u2557 \u2551 \u2500\u2502\u253c\u2558 \u2591x"),
            "+=++ | -|++ ?x");
}

TEST(TerminalCharset, TypedBytesBecomeUtf8) {
  std::optional<TerminalCharset> latin1 = TerminalCharset::open("ISO-8859-1");
  ASSERT_TRUE(latin1);
  EXPECT_EQ(latin1->fromTerminal("Caf\xe9 M\xfcller\r\x1b[A"), "Caf\u00e9 M\u00fcller\r\x1b[A");
}

TEST(TerminalCharset, ACharacterSplitBetweenReadsIsKeptUntilItIsWhole) {
  std::optional<TerminalCharset> eucJp = TerminalCharset::open("EUC-JP");
  ASSERT_TRUE(eucJp);
  // "a", then the two bytes of HIRAGANA LETTER A in two reads.
  EXPECT_EQ(eucJp->fromTerminal("a\xa4"), "a");
  EXPECT_EQ(eucJp->fromTerminal("\xa2"
                                "b"),
            "\u3042b");
  // A byte that begins no character is dropped; what follows still counts.
  EXPECT_EQ(eucJp->fromTerminal("\xff"
                                "c"),
            "c");
}

TEST(TerminalCharset, AnUnknownSetIsNotOpened) {
  EXPECT_FALSE(TerminalCharset::open("NO-SUCH-CHARSET-42"));
}

// Sets the locale variables for one case and puts them back afterwards.
class LocaleVariables {
 public:
  LocaleVariables(const char* lcAll, const char* lcCtype, const char* lang) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
      if (const char* value = std::getenv(Names[i])) {
        saved_[i] = value;
      }
    }
    set("LC_ALL", lcAll);
    set("LC_CTYPE", lcCtype);
    set("LANG", lang);
  }
  ~LocaleVariables() {
    for (std::size_t i = 0; i < Names.size(); ++i) {
      set(Names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

 private:
  static void set(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  static constexpr std::array<const char*, 3> Names = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::array<std::optional<std::string>, 3> saved_;
};

TEST(TerminalCharset, ChosenFromTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    std::string charset;
  };
  const Case cases[] = {
      // No locale, the C and POSIX locales and UTF-8 ones: the screen stays UTF-8.
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "C", ""},
      {"POSIX", nullptr, "de_DE.ISO-8859-1", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, "xx_XX.utf8", ""},
      // A locale that is not installed is read by the character set in its name.
      {nullptr, nullptr, "xx_XX.ISO-8859-1", "ISO-8859-1"},
      {nullptr, nullptr, "xx_XX.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, nullptr, "C.ISO-8859-1", "ISO-8859-1"},
      // LC_ALL before LC_CTYPE before LANG; an empty one counts as not set.
      {"xx_XX.KOI8-R", "xx_XX.UTF-8", "xx_XX.ISO-8859-1", "KOI8-R"},
      {"", "xx_XX.ISO-8859-2", "xx_XX.UTF-8", "ISO-8859-2"},
      {nullptr, "", "xx_XX.CP1252", "CP1252"},
  };
  for (const Case& c : cases) {
    const LocaleVariables variables(c.lcAll, c.lcCtype, c.lang);
    EXPECT_EQ(terminalCharsetFromEnvironment(), c.charset)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
