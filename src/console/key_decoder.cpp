#include "console/key_decoder.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/utf8.h"
#include "console/keys.h"

namespace tally {

namespace {

std::string character(unsigned char ch) {
  return std::string(1, static_cast<char>(ch));
}

// The keys of the "ESC [ n ~" form (xterm, VT220, tmux and screen, the Linux console, rxvt).
int tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return keys::Home;
    case 2:
      return keys::Insert;
    case 3:
      return keys::Delete;
    case 4:
    case 8:
      return keys::End;
    case 5:
      return keys::PageUp;
    case 6:
      return keys::PageDown;
    case 11:
      return keys::F1;
    case 12:
      return keys::F2;
    case 13:
      return keys::F3;
    case 14:
      return keys::F4;
    case 15:
      return keys::F5;
    case 17:
      return keys::F6;
    case 18:
      return keys::F7;
    case 19:
      return keys::F8;
    case 20:
      return keys::F9;
    case 21:
      return keys::F10;
    case 23:
      return keys::F11;
    case 24:
      return keys::F12;
    default:
      return 0;
  }
}

// The final letters shared by "ESC [" and "ESC O": cursor keys, Home, End, and F1 to F4.
int letterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return keys::Up;
    case 'B':
      return keys::Down;
    case 'C':
      return keys::Right;
    case 'D':
      return keys::Left;
    case 'H':
      return keys::Home;
    case 'F':
      return keys::End;
    case 'P':
      return keys::F1;
    case 'Q':
      return keys::F2;
    case 'R':
      return keys::F3;
    case 'S':
      return keys::F4;
    default:
      return 0;
  }
}

// The numeric keypad in application mode ("ESC O p" is 0, "ESC O M" is Enter ...).
char keypadCharacter(unsigned char final) {
  if (final >= 'p' && final <= 'y') {
    return static_cast<char>('0' + (final - 'p'));
  }
  switch (final) {
    case 'M':
      return keys::Enter;
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

bool isParameterByte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediateByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool isFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

std::vector<std::string> KeyDecoder::feed(unsigned char byte) {
  std::vector<std::string> keys;
  idleMilliseconds_ = 0;
  switch (state_) {
    case State::Ground:
      ground(byte, keys);
      break;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
      } else if (byte == 'O') {
        state_ = State::Ss3;
      } else if (byte == keys::Escape) {
        // The first Escape was a key of its own; the second may start a sequence.
        keys.push_back(character(keys::Escape));
      } else {
        // Escape typed just before another key (or Alt with a key): both keys count.
        keys.push_back(character(keys::Escape));
        reset();
        ground(byte, keys);
      }
      break;
    case State::Csi:
      if (byte == '[' && parameterCount_ == 0 && !unusable_) {
        state_ = State::CsiBracket;
      } else if (isParameterByte(byte)) {
        collect(byte);
      } else if (byte == '$' && parameterCount_ > 0) {
        // rxvt ends its shifted editing keys with "$" ("ESC [ 3 $").
        finishCsi('~', keys);
      } else if (isIntermediateByte(byte)) {
        unusable_ = true;
      } else if (isFinalByte(byte)) {
        finishCsi(byte, keys);
      } else {
        // A control byte or a character breaks the sequence off; the byte is a key again.
        reset();
        ground(byte, keys);
      }
      break;
    case State::CsiBracket:
      // The Linux console sends F1 to F5 as "ESC [ [ A" to "ESC [ [ E".
      if (byte >= 'A' && byte <= 'E') {
        keys.push_back(keys::extended(static_cast<unsigned char>(keys::F1 + (byte - 'A'))));
        reset();
      } else if (isFinalByte(byte) || isParameterByte(byte) || isIntermediateByte(byte)) {
        reset();
      } else {
        reset();
        ground(byte, keys);
      }
      break;
    case State::Ss3:
      if (isParameterByte(byte)) {
        collect(byte);
      } else if (isFinalByte(byte)) {
        finishSs3(byte, keys);
      } else if (isIntermediateByte(byte)) {
        unusable_ = true;
      } else {
        reset();
        ground(byte, keys);
      }
      break;
    case State::Utf8:
      continueUtf8(byte, keys);
      break;
  }
  return keys;
}

std::vector<std::string> KeyDecoder::elapsed(int milliseconds) {
  std::vector<std::string> keys;
  if (!waiting() || milliseconds <= 0) {
    return keys;
  }
  idleMilliseconds_ += std::min(milliseconds, EscapeTimeoutMilliseconds);
  if (idleMilliseconds_ < EscapeTimeoutMilliseconds) {
    return keys;
  }
  const bool bare = parameterCount_ == 0 && !unusable_;
  if (state_ == State::Escape) {
    keys.push_back(character(keys::Escape));
  } else if (state_ == State::Csi && bare) {
    // Escape and "[" typed, and nothing after: the keys as typed.
    keys.push_back(character(keys::Escape));
    keys.push_back(character('['));
  } else if (state_ == State::Ss3 && bare) {
    keys.push_back(character(keys::Escape));
    keys.push_back(character('O'));
  }
  // A sequence broken off in the middle is dropped whole.
  reset();
  return keys;
}

bool KeyDecoder::waiting() const {
  return state_ != State::Ground && state_ != State::Utf8;
}

int KeyDecoder::millisecondsUntilTimeout() const {
  return waiting() ? EscapeTimeoutMilliseconds - idleMilliseconds_ : 0;
}

void KeyDecoder::ground(unsigned char byte, std::vector<std::string>& keys) {
  if (byte == keys::Escape) {
    reset();
    state_ = State::Escape;
  } else if (byte == '\r' || byte == '\n') {
    keys.push_back(character(keys::Enter));
  } else if (byte == 0x7F || byte == 0x08) {
    keys.push_back(character(keys::Backspace));
  } else if (byte == 0x00) {
    // Ctrl+Space: a lone zero character would read as half an extended key.
  } else if (byte < 0x80) {
    keys.push_back(character(byte));
  } else {
    startUtf8(byte);
  }
}

void KeyDecoder::startUtf8(unsigned char byte) {
  utf8Bytes_.assign(1, static_cast<char>(byte));
  // A stray continuation byte or an impossible lead byte is dropped.
  if (utf8::decodeFirst(utf8Bytes_).status == utf8::Status::Incomplete) {
    state_ = State::Utf8;
  }
}

void KeyDecoder::continueUtf8(unsigned char byte, std::vector<std::string>& keys) {
  utf8Bytes_.push_back(static_cast<char>(byte));
  const utf8::Decoded decoded = utf8::decodeFirst(utf8Bytes_);
  if (decoded.status == utf8::Status::Invalid) {
    // The character is broken off; the byte starts over on its own.
    reset();
    ground(byte, keys);
    return;
  }
  if (decoded.status == utf8::Status::Incomplete) {
    return;
  }
  // Only the characters of the upper half are typed this way; the glyphs of the control
  // bytes would read as control keys, so they are dropped with everything unmappable.
  if (const auto mapped = cp437::fromUnicode(decoded.codePoint); mapped && *mapped >= 0x80) {
    keys.push_back(character(*mapped));
  }
  reset();
}

void KeyDecoder::collect(unsigned char byte) {
  if (parameterCount_ < parameters_.size()) {
    parameters_[parameterCount_++] = static_cast<char>(byte);
  } else {
    unusable_ = true;
  }
}

int KeyDecoder::firstParameter() const {
  // -1 for none; the digits before the first ";" otherwise (capped, as they are only compared).
  int value = -1;
  for (std::size_t i = 0; i < parameterCount_ && parameters_[i] != ';'; ++i) {
    const char ch = parameters_[i];
    if (ch < '0' || ch > '9') {
      return -2;
    }
    value = std::min((value < 0 ? 0 : value) * 10 + (ch - '0'), 10000);
  }
  return value;
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<std::string>& keys) {
  int key = 0;
  if (!unusable_) {
    const int first = firstParameter();
    if (final == '~' || final == '^' || final == '@') {
      // "~" plain or with modifiers after ";", "^" and "@" rxvt's Ctrl forms.
      key = first > 0 ? tildeKey(first) : 0;
    } else if (first == -1 || first == 1) {
      // "ESC [ A", or "ESC [ 1 ; 5 A" with a modifier: the modifier is not kept.
      key = letterKey(final);
    }
  }
  if (key != 0) {
    keys.push_back(keys::extended(static_cast<unsigned char>(key)));
  }
  reset();
}

void KeyDecoder::finishSs3(unsigned char final, std::vector<std::string>& keys) {
  if (!unusable_) {
    if (const int key = letterKey(final); key != 0) {
      keys.push_back(keys::extended(static_cast<unsigned char>(key)));
    } else if (const char ch = keypadCharacter(final); ch != 0 && parameterCount_ == 0) {
      keys.push_back(character(static_cast<unsigned char>(ch)));
    }
  }
  reset();
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  idleMilliseconds_ = 0;
  parameterCount_ = 0;
  unusable_ = false;
  utf8Bytes_.clear();
}

}  // namespace tally
