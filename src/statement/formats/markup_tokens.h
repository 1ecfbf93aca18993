// The tags and texts of an XML document (CAMT.053, OFX 2) or of OFX 1 SGML, one at a time, in
// one pass and without recursion. It knows nothing of nesting: the readers keep their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tally::statement {

enum class TokenKind { Start, End, Text, Finished };

struct MarkupToken {
  TokenKind kind = TokenKind::Finished;
  // The tag's name without its namespace prefix ("camt:Ntry" is "Ntry"), a view into the
  // input, which outlives every token.
  std::string_view name;
  // A text's characters, entities and CDATA sections resolved, blanks at both ends dropped;
  // a view into the input or into the tokenizer, valid until its next token.
  std::string_view text;
  // The line the token starts on (1 on).
  int line = 0;
};

class MarkupTokenizer {
 public:
  // `fileName` names the file in the ReadError a malformed tag throws.
  MarkupTokenizer(std::string_view fileName, std::string_view input);

  // The next start tag, end tag or non-blank text; Finished at the end of the input. An empty
  // element (<A/>) gives a Start and then an End. Comments, processing instructions and
  // declarations are passed over.
  MarkupToken next();

  // The line the tokenizer has reached.
  int line() const { return line_; }

 private:
  void skipPast(std::string_view end, std::string_view what);
  // Each fills in the token next() returns, so that it is built in its place and never copied.
  void tag(MarkupToken& token);
  // Where the tag whose attributes start at `at` ends (its ">"), with its line ends counted and
  // whether it ends with "/>".
  std::size_t attributesEnd(std::size_t at, std::string_view name, int& lineEnds,
                            bool& selfClosing) const;
  void text(MarkupToken& token);
  void plainText(MarkupToken& token, std::size_t end, int lineEnds);
  void decodedText(MarkupToken& token);
  void advance(std::size_t count);
  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void failLongName() const;
  [[noreturn]] void failUnclosedTag(std::string_view name) const;

  std::string fileName_;
  std::string_view input_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool pendingEnd_ = false;
  std::string_view pendingName_;
  // The characters of the last text that held an entity or a CDATA section, kept from one
  // such text to the next so that it costs no allocation of its own.
  std::string text_;
};

}  // namespace tally::statement
