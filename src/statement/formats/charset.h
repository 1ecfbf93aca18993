// The text of a statement file as UTF-8: the bytes as they are when they are valid UTF-8, else
// read as Windows-1252. What a file's header says of its charset is not trusted over its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tally::statement {

// The longest start of a UTF-8 text of at most `limit` bytes that does not cut a character.
std::string_view utf8Cut(std::string_view text, std::size_t limit);

// The bytes as UTF-8, a leading byte-order mark dropped, without a copy where none is needed:
// the bytes themselves when they are valid UTF-8, else their conversion, which `converted`
// then holds.
std::string_view utf8View(std::string_view bytes, std::string& converted);

// Windows-1252 bytes as UTF-8; its five unassigned bytes become U+FFFD.
std::string windows1252ToUtf8(std::string_view bytes);

// The bytes converted from the named charset by iconv; nothing when iconv does not know the
// name. `badOffset` is set to the offset of the first byte that is not in that charset, or
// npos when the whole text converted.
std::optional<std::string> convertFrom(std::string_view charset, std::string_view bytes,
                                       std::size_t& badOffset);

}  // namespace tally::statement
