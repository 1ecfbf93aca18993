// The program's text (code page 437) in the character set of the standard PDF fonts
// (WinAnsi, Windows code page 1252).
#pragma once

#include <string>
#include <string_view>

namespace tally {

// Each character in WinAnsi; one the fonts lack (a box line, a Greek letter) is "?", and a
// control character a blank.
std::string cp437ToWinAnsi(std::string_view text);

}  // namespace tally
