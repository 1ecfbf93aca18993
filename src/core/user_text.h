// Text that a user wrote in an editor of his own: read as UTF-8 when it is valid UTF-8 and as
// code page 437 bytes otherwise, so that a file saved by a modern editor and one saved in the
// code page both read as meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tally {

// The text in code page 437. Valid UTF-8 (a leading byte order mark is dropped) has each
// character beyond ASCII turned into its printable code page 437 byte, or into '?' where
// there is none; ASCII, control characters included, stays as it is. Anything else is taken
// as code page 437 bytes already and returned unchanged.
std::string userTextToCp437(std::string_view text);
// The same for the contents of a file, nothing when the file could not be read.
inline std::optional<std::string> userFileToCp437(const std::optional<std::string>& contents) {
  if (!contents) {
    return std::nullopt;
  }
  return userTextToCp437(*contents);
}

// The text with every control character (codes below 32, and 127) turned into a blank: what
// may go to the printer from a field the user wrote.
std::string blankControlCharacters(std::string_view text);

}  // namespace tally
