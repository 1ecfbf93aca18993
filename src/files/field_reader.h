// Reads the fields of a data file one after another: number fields and text fields separated
// by commas or line ends, in any mix.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/text_lines.h"

namespace tally {

// The contents up to the end of the file (a Ctrl-Z or the physical end) without the empty
// lines, or lines of blanks only, that follow the last line holding anything: an editor leaves
// such lines behind, and read as fields they would make a record of zeros. The line end of the
// last line that holds something is kept.
std::string_view withoutTrailingEmptyLines(std::string_view contents);

// How the last field read ended: at a comma, at a line end, at the end of the file, or at a
// character that begins the next field (after a number and blanks, or after the closing quote
// of a text and blanks).
enum class FieldEnd { Comma, LineEnd, EndOfFile, Other };

// The last field as it stands in the file, for a reader that refuses what it would misread.
struct FieldShape {
  // Without the blanks around it; inside the quotes for a quoted text.
  std::string_view text;
  bool quoted = false;
  // For a quoted text: whether its closing quote stands on its own line.
  bool closed = true;
  FieldEnd end = FieldEnd::EndOfFile;
};

// Number text as the data files hold it and a person types it: a sign, digits with at most
// one point, an exponent (E or D and digits). Not empty.
bool isNumberText(std::string_view text);

// Blanks are the space character only. A line end is CR LF, or a lone LF or a lone CR (files
// edited on other systems). A Ctrl-Z ends the file as the physical end does. The contents
// must outlive the reader.
class FieldReader {
 public:
  explicit FieldReader(std::string_view contents);
  explicit FieldReader(const char* contents) : FieldReader(std::string_view(contents)) {}
  // A temporary string would be gone before the first read.
  explicit FieldReader(std::string&&) = delete;

  // Skips blanks, then takes the text up to a comma, a blank, a line end or the end of the
  // file as a number (an empty text is 0; a value beyond single precision is the largest
  // single of its sign). A comma or line end that ends the field is consumed; after a blank,
  // further blanks and then one comma or line end are consumed. Nothing when the file has
  // nothing left: a read past its end.
  std::optional<float> readNumber();

  // Skips blanks. A field that begins with a double quote is everything up to the next
  // double quote (or the end of the file); blanks after the closing quote and then one comma
  // or line end are consumed. Any other field runs to the next comma or line end, which is
  // consumed, without its trailing blanks. Nothing when the file has nothing left.
  std::optional<std::string> readText();

  // Whether neither the end of the file nor a Ctrl-Z has been reached.
  bool hasMore() const { return position_ < contents_.size(); }

  // The field the last read took; reading never depends on it.
  const FieldShape& lastField() const { return lastField_; }

 private:
  bool atLineEnd() const;
  void consumeLineEnd();
  // Consumes one comma or line end if one stands next.
  void consumeSeparator();
  void skipBlanks();
  // What ends the field at the position reached: the end, a comma or line end, or another.
  FieldEnd endHere() const;

  std::string_view contents_;
  std::size_t position_ = 0;
  FieldShape lastField_;
};

}  // namespace tally
