// Turns the box-drawing characters of a UTF-8 literal into code page 437 bytes, so tests can
// state screen rows as they look.
#pragma once

#include <string>
#include <string_view>

namespace tally::test {

std::string boxText(std::string_view utf8);

}  // namespace tally::test
