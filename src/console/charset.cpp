#include "console/charset.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "base/utf8.h"

namespace tally {

namespace {

// The locale named for characters, as setlocale(LC_CTYPE, "") would take it.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "C";
}

// Upper case, without '-' and '_': "utf8" and "UTF-8" are one name.
std::string normalised(std::string_view name) {
  std::string out;
  for (const char ch : name) {
    if (ch != '-' && ch != '_') {
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    }
  }
  return out;
}

// The character set a locale's name carries after its '.', up to a '@' ("de_DE.ISO-8859-1").
std::string charsetInName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return "";
  }
  const std::string_view rest = name.substr(dot + 1);
  return std::string(rest.substr(0, rest.find('@')));
}

// The stand-in for a character that a terminal's character set lacks.
char fallbackCharacter(char32_t codePoint) {
  switch (codePoint) {
    case U'\u2500':  // ─
      return '-';
    case U'\u2550':  // ═
      return '=';
    case U'\u2502':  // │
    case U'\u2551':  // ║
      return '|';
    default:
      // Corners, crossings and the joins of single and double lines.
      return codePoint >= U'\u2500' && codePoint <= U'\u257F' ? '+' : '?';
  }
}

// Runs `descriptor` over `input`, appending to `out`; returns how much of the input was
// converted when it stopped, and errno's reason in `reason` (0 when all of it was).
std::size_t convert(void* descriptor, std::string_view input, std::string& out, int& reason) {
  auto* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::array<char, 1024> buffer{};
  reason = 0;
  while (inLeft > 0) {
    char* outAt = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result =
        ::iconv(static_cast<iconv_t>(descriptor), &in, &inLeft, &outAt, &outLeft);
    out.append(buffer.data(), static_cast<std::size_t>(outAt - buffer.data()));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      reason = errno;
      break;
    }
  }
  return input.size() - inLeft;
}

}  // namespace

std::string terminalCharsetFromEnvironment() {
  const std::string name = localeName();
  if (name == "C" || name == "POSIX") {
    return "";
  }
  std::string charset;
  if (locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{}); locale != nullptr) {
    charset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
  } else {
    charset = charsetInName(name);
  }
  const std::string plain = normalised(charset);
  if (plain.empty() || plain == "UTF8") {
    return "";
  }
  return charset;
}

std::optional<TerminalCharset> TerminalCharset::open(const std::string& name) {
  const auto openOne = [](const char* to, const char* from) {
    const iconv_t descriptor = ::iconv_open(to, from);
    return Descriptor(descriptor == reinterpret_cast<iconv_t>(-1) ? nullptr : descriptor);
  };
  Descriptor to = openOne(name.c_str(), "UTF-8");
  Descriptor from = openOne("UTF-8", name.c_str());
  if (!to || !from) {
    return std::nullopt;
  }
  return TerminalCharset(std::move(to), std::move(from));
}

std::string TerminalCharset::toTerminal(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    int reason = 0;
    text.remove_prefix(convert(toTerminal_.get(), text, out, reason));
    if (reason == 0) {
      break;
    }
    // A character the set lacks (or a broken one): its stand-in, and on after it.
    const utf8::Decoded lacking = utf8::decodeFirst(text);
    out.push_back(lacking.status == utf8::Status::Complete ? fallbackCharacter(lacking.codePoint)
                                                           : '?');
    text.remove_prefix(lacking.length);
  }
  return out;
}

std::string TerminalCharset::fromTerminal(std::string_view bytes) {
  pendingInput_.append(bytes);
  std::string out;
  std::string_view input = pendingInput_;
  while (!input.empty()) {
    int reason = 0;
    input.remove_prefix(convert(fromTerminal_.get(), input, out, reason));
    if (reason == EINVAL) {
      break;  // the rest of a character is still to come
    }
    if (reason != 0) {
      input.remove_prefix(1);
    }
  }
  pendingInput_ = std::string(input);
  return out;
}

}  // namespace tally
