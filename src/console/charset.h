// The character set of a terminal that does not take UTF-8: the screen's UTF-8 is converted
// into it, and what the keyboard sends is converted back to UTF-8 for the key decoder, through
// the C library's iconv. Characters the set lacks are shown by a stand-in: the box lines by
// '+', '-', '|' and '=', anything else by '?', one character for one, so every column stays.
#pragma once

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

// The character set the terminal is expected to use, from the locale the environment names for
// characters (LC_ALL, else LC_CTYPE, else LANG): its name as iconv knows it, or empty where the
// screen goes out as UTF-8: a UTF-8 locale, and the C or POSIX locale, which says nothing
// about the terminal. A locale that is named but not installed is read by the character set
// in its name (de_DE.ISO-8859-1).
std::string terminalCharsetFromEnvironment();

class TerminalCharset {
 public:
  // The conversions to and from `name`; nothing when iconv does not know it.
  static std::optional<TerminalCharset> open(const std::string& name);

  // `utf8` in the terminal's character set.
  std::string toTerminal(std::string_view utf8);
  // Bytes typed on the terminal, in UTF-8. A character whose bytes are not all there yet is
  // kept for the next call; bytes that are no character of the set are dropped.
  std::string fromTerminal(std::string_view bytes);

 private:
  struct Closer {
    void operator()(void* descriptor) const { ::iconv_close(static_cast<iconv_t>(descriptor)); }
  };
  using Descriptor = std::unique_ptr<void, Closer>;

  TerminalCharset(Descriptor toTerminal, Descriptor fromTerminal)
      : toTerminal_(std::move(toTerminal)), fromTerminal_(std::move(fromTerminal)) {}

  Descriptor toTerminal_;
  Descriptor fromTerminal_;
  std::string pendingInput_;
};

}  // namespace tally
