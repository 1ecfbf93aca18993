// The colours of a cell as the screens give them.
#pragma once

namespace tally {

// The sixteen colours of the screen; a background takes only the first eight.
namespace colours {
inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int Grey = 7;
inline constexpr int DarkGrey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int White = 15;
}  // namespace colours

// The screens' own way to ask for a blinking foreground: its colour plus BlinkingForeground.
inline constexpr int BlinkingForeground = 16;

// A foreground of 0 to 15 on a background of 0 to 7, the foreground blinking or not.
struct Colour {
  int foreground = colours::Grey;
  int background = colours::Black;
  bool blinking = false;
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace tally
