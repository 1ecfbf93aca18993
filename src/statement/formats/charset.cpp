// UTF-8 checking, the Windows-1252 table, and iconv for the charsets a CSV's rules name.
#include "statement/formats/charset.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/utf8.h"

namespace tally::statement {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; 0 where the byte is not assigned.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  return text;
}

// Whether the bytes are valid UTF-8, eight ASCII bytes checked at once: most statements are
// ASCII throughout, and every byte of the file passes through here.
bool isUtf8(std::string_view bytes) {
  constexpr std::uint64_t HighBits = 0x8080808080808080;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::uint64_t eight = 0;
    if (at + sizeof eight <= bytes.size()) {
      std::memcpy(&eight, bytes.data() + at, sizeof eight);
      if ((eight & HighBits) == 0) {
        at += sizeof eight;
        continue;
      }
    }
    const utf8::Decoded decoded = utf8::decodeFirst(bytes.substr(at));
    if (decoded.status != utf8::Status::Complete) {
      return false;
    }
    at += decoded.length;
  }
  return true;
}

}  // namespace

std::string_view utf8Cut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  std::size_t end = limit;
  // Back off over continuation bytes to the start of the character that would be cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return text.substr(0, end);
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;
    } else if (byte < 0xA0) {
      const char16_t code = HighControls[byte - 0x80];
      utf8::append(out, code == 0 ? Replacement : code);
    } else {
      utf8::append(out, byte);
    }
  }
  return out;
}

std::string_view utf8View(std::string_view bytes, std::string& converted) {
  bytes = withoutByteOrderMark(bytes);
  if (isUtf8(bytes)) {
    return bytes;
  }
  converted = windows1252ToUtf8(bytes);
  return converted;
}

std::optional<std::string> convertFrom(std::string_view charset, std::string_view bytes,
                                       std::size_t& badOffset) {
  badOffset = std::string_view::npos;
  const std::string from(charset);
  iconv_t converter = iconv_open("UTF-8", from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2 + 16);
  std::array<char, 4096> chunk{};
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (true) {
    char* next = chunk.data();
    std::size_t outLeft = chunk.size();
    const std::size_t done = iconv(converter, inLeft > 0 ? &in : nullptr, &inLeft, &next, &outLeft);
    out.append(chunk.data(), static_cast<std::size_t>(next - chunk.data()));
    if (done != static_cast<std::size_t>(-1)) {
      if (inLeft == 0) {
        break;
      }
      continue;
    }
    if (errno == E2BIG) {
      continue;
    }
    // EILSEQ or EINVAL (a sequence cut off at the end of the file).
    badOffset = static_cast<std::size_t>(in - bytes.data());
    break;
  }
  iconv_close(converter);
  std::string_view text = out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    out.erase(0, 3);
  }
  return out;
}

}  // namespace tally::statement
