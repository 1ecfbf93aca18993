// A forgiving tokenizer: every step moves on through the input, so it ends in linear time on
// any bytes; what cannot be a tag at all is refused with its line.
#include "statement/formats/markup_tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/ascii.h"
#include "base/utf8.h"
#include "statement/formats/charset.h"
#include "statement/formats/read_error.h"
#include "statement/formats/rows.h"

namespace tally::statement {
namespace {

using ascii::isBlank;

constexpr std::size_t LongestName = 200;

// The characters of a tag name, in a table: the test runs for every byte of every name.
constexpr std::array<bool, 256> NameChars = [] {
  std::array<bool, 256> table{};
  for (int ch = 0; ch < 256; ++ch) {
    table[static_cast<std::size_t>(ch)] = ascii::isLetterOrDigit(static_cast<char>(ch)) ||
                                          ch == '.' || ch == '_' || ch == '-' || ch == ':' ||
                                          ch >= 0x80;
  }
  return table;
}();

bool isNameChar(char ch) {
  return NameChars[static_cast<unsigned char>(ch)];
}

bool isNameStart(char ch) {
  return isNameChar(ch) && ch != '-' && ch != '.' && !(ch >= '0' && ch <= '9');
}

// The character an entity stands for, appended; false when `entity` (between & and ;) is none
// the tokenizer knows, and the text is then kept as it is (OFX 1 files write "AT&T").
bool appendEntity(std::string& out, std::string_view entity) {
  if (entity == "amp") {
    out += '&';
  } else if (entity == "lt") {
    out += '<';
  } else if (entity == "gt") {
    out += '>';
  } else if (entity == "quot") {
    out += '"';
  } else if (entity == "apos") {
    out += '\'';
  } else if (entity == "nbsp") {
    out += "\xC2\xA0";
  } else if (entity.size() >= 2 && entity.front() == '#') {
    const bool hex = entity[1] == 'x' || entity[1] == 'X';
    std::string_view digits = entity.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) {
      return false;
    }
    std::uint32_t code = 0;
    for (char ch : digits) {
      int digit = -1;
      if (ch >= '0' && ch <= '9') {
        digit = ch - '0';
      } else if (hex && ch >= 'a' && ch <= 'f') {
        digit = ch - 'a' + 10;
      } else if (hex && ch >= 'A' && ch <= 'F') {
        digit = ch - 'A' + 10;
      }
      if (digit < 0) {
        return false;
      }
      code = code * (hex ? 16U : 10U) + static_cast<std::uint32_t>(digit);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    utf8::append(out, code);
  } else {
    return false;
  }
  return true;
}

// Whether the text starts with a CDATA section; its second byte is looked at first, so that a
// tag costs no comparison.
bool startsCdata(std::string_view text) {
  return text.size() > 1 && text[1] == '!' && text.starts_with("<![CDATA[");
}

}  // namespace

MarkupTokenizer::MarkupTokenizer(std::string_view fileName, std::string_view input)
    : fileName_(fileName), input_(input) {}

void MarkupTokenizer::fail(const std::string& reason) const {
  throw ReadError(fileName_, line_, reason);
}

void MarkupTokenizer::advance(std::size_t count) {
  const std::size_t end = std::min(input_.size(), pos_ + count);
  line_ += static_cast<int>(std::count(input_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                       input_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
  pos_ = end;
}

void MarkupTokenizer::skipPast(std::string_view end, std::string_view what) {
  const std::size_t found = input_.find(end, pos_);
  if (found == std::string_view::npos) {
    fail(std::string(what) + " is not closed");
  }
  advance(found + end.size() - pos_);
}

MarkupToken MarkupTokenizer::next() {
  MarkupToken token;
  if (pendingEnd_) {
    pendingEnd_ = false;
    token.kind = TokenKind::End;
    token.name = std::move(pendingName_);
    token.line = line_;
    return token;
  }
  while (pos_ < input_.size()) {
    const std::string_view rest = input_.substr(pos_);
    // Only "<!" and "<?" start anything but a tag or a text: the other starts are not compared.
    const char second = rest.size() > 1 ? rest[1] : '\0';
    if (rest.front() == '<' && second != '!' && second != '?') {
      tag(token);
      return token;
    }
    if (rest.front() != '<' || startsCdata(rest)) {
      text(token);
      if (!token.text.empty()) {
        return token;
      }
      continue;
    }
    if (rest.starts_with("<!--")) {
      skipPast("-->", "a comment");
    } else if (rest[1] == '?') {
      skipPast("?>", "a processing instruction");
    } else {
      // A declaration; one with an internal subset ends at "]>".
      const std::size_t close = rest.find('>');
      // Searched only up to the ">", so that many declarations take linear time.
      const std::size_t subset = rest.substr(0, close).find('[');
      if (subset != std::string_view::npos && (close == std::string_view::npos || subset < close)) {
        skipPast("]>", "a declaration");
      } else {
        skipPast(">", "a declaration");
      }
    }
  }
  token.kind = TokenKind::Finished;
  token.line = line_;
  return token;
}

void MarkupTokenizer::tag(MarkupToken& token) {
  token.line = line_;
  const std::string_view input = input_;
  const bool closing = pos_ + 1 < input.size() && input[pos_ + 1] == '/';
  const std::size_t nameStart = pos_ + (closing ? 2 : 1);
  if (nameStart >= input.size() || !isNameStart(input[nameStart])) {
    fail("a \"<\" that starts no tag");
  }
  // The local name begins after the last ":" of a prefix ("camt:Ntry" is "Ntry").
  std::size_t localStart = nameStart;
  std::size_t at = nameStart;
  while (at < input.size() && isNameChar(input[at])) {
    if (input[at] == ':') {
      localStart = at + 1;
    }
    ++at;
  }
  const std::size_t nameEnd = at;
  const std::string_view name = input.substr(nameStart, nameEnd - nameStart);
  if (name.size() > LongestName) {
    failLongName();
  }
  // Most tags end right after their name; attributes, line ends and "/>" are looked for only
  // in the others.
  int lineEnds = 0;
  bool selfClosing = false;
  if (at >= input.size() || input[at] != '>') {
    at = attributesEnd(at, name, lineEnds, selfClosing);
  }
  token.kind = closing ? TokenKind::End : TokenKind::Start;
  token.name = input.substr(localStart, nameEnd - localStart);
  if (token.name.empty()) {
    fail("a tag without a name");
  }
  pos_ = at + 1;
  line_ += lineEnds;
  if (selfClosing && !closing) {
    pendingEnd_ = true;
    pendingName_ = token.name;
  }
}

std::size_t MarkupTokenizer::attributesEnd(std::size_t at, std::string_view name, int& lineEnds,
                                           bool& selfClosing) const {
  // Attributes are passed over; a ">" inside a quoted value does not end the tag. A name holds
  // no line end, so the lines are counted here, over the rest of the tag only.
  char quote = 0;
  while (at < input_.size()) {
    const char ch = input_[at];
    lineEnds += ch == '\n' ? 1 : 0;
    if (quote != 0) {
      if (ch == quote) {
        quote = 0;
      }
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '>') {
      return at;
    } else if (ch == '<') {
      failUnclosedTag(name);
    }
    selfClosing = ch == '/';
    ++at;
  }
  failUnclosedTag(name);
}

void MarkupTokenizer::failLongName() const {
  fail("a tag name longer than " + std::to_string(LongestName) + " characters");
}

void MarkupTokenizer::failUnclosedTag(std::string_view name) const {
  fail("the tag <" + std::string(utf8Cut(name, 40)) + "> is not closed by \">\"");
}

void MarkupTokenizer::text(MarkupToken& token) {
  // Most texts are plain characters up to the next tag: their token is a view into the input,
  // with no copy. One with an entity or a CDATA section is built up in text_.
  const std::string_view input = input_;
  std::size_t end = pos_;
  int lineEnds = 0;
  while (end < input.size() && input[end] != '<' && input[end] != '&') {
    lineEnds += input[end] == '\n' ? 1 : 0;
    ++end;
  }
  const bool endsAtTag =
      end == input.size() || (input[end] == '<' && !startsCdata(input.substr(end)));
  if (end > pos_ && endsAtTag) {
    plainText(token, end, lineEnds);
  } else {
    decodedText(token);
  }
}

void MarkupTokenizer::plainText(MarkupToken& token, std::size_t end, int lineEnds) {
  token.kind = TokenKind::Text;
  std::string_view text = input_.substr(pos_, end - pos_);
  const int firstLine = line_;
  line_ += lineEnds;
  pos_ = end;
  // Most texts between tags have no blanks at their ends, and are taken whole.
  if (!isBlank(text.front()) && !isBlank(text.back())) {
    token.text = text;
    token.line = firstLine;
    return;
  }
  std::size_t first = 0;
  int leadingLineEnds = 0;
  while (first < text.size() && isBlank(text[first])) {
    leadingLineEnds += text[first] == '\n' ? 1 : 0;
    ++first;
  }
  text.remove_prefix(first);
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  token.text = text;
  token.line = text.empty() ? line_ : firstLine + leadingLineEnds;
}

void MarkupTokenizer::decodedText(MarkupToken& token) {
  token.kind = TokenKind::Text;
  std::string& out = text_;
  out.clear();
  int firstLine = 0;
  while (pos_ < input_.size()) {
    const std::string_view rest = input_.substr(pos_);
    const char ch = rest.front();
    if (ch == '<' && startsCdata(rest)) {
      const std::size_t end = rest.find("]]>");
      if (end == std::string_view::npos) {
        fail("a CDATA section is not closed");
      }
      if (firstLine == 0) {
        firstLine = line_;
      }
      out.append(rest.substr(9, end - 9));
      advance(end + 3);
      continue;
    }
    if (ch == '<') {
      break;
    }
    if (ch == '&') {
      const std::size_t semicolon = rest.substr(0, 12).find(';');
      if (semicolon != std::string_view::npos && appendEntity(out, rest.substr(1, semicolon - 1))) {
        if (firstLine == 0) {
          firstLine = line_;
        }
        advance(semicolon + 1);
        continue;
      }
    }
    // The plain characters up to the next tag or entity, taken at once (an "&" that starts
    // no entity is one of them), and their lines counted in the same pass.
    std::size_t run = 1;
    int lineEnds = ch == '\n' ? 1 : 0;
    while (run < rest.size() && rest[run] != '<' && rest[run] != '&') {
      lineEnds += rest[run] == '\n' ? 1 : 0;
      ++run;
    }
    std::string_view plain = rest.substr(0, run);
    if (firstLine == 0) {
      // Nothing is taken yet, so the blanks before the text are dropped before they are copied.
      std::size_t first = 0;
      while (first < plain.size() && isBlank(plain[first])) {
        ++first;
      }
      if (first < plain.size()) {
        firstLine =
            line_ + static_cast<int>(std::count(plain.begin(), plain.begin() + first, '\n'));
      }
      plain.remove_prefix(first);
    }
    out.append(plain);
    pos_ += run;
    line_ += lineEnds;
  }
  std::size_t end = out.size();
  while (end > 0 && isBlank(out[end - 1])) {
    --end;
  }
  out.erase(end);
  std::size_t begin = 0;
  while (begin < out.size() && isBlank(out[begin])) {
    ++begin;
  }
  token.text = std::string_view(out).substr(begin);
  token.line = firstLine == 0 ? line_ : firstLine;
}

}  // namespace tally::statement
