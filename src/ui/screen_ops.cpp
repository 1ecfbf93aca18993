#include "ui/screen_ops.h"

#include <cmath>

#include "console/keys.h"
#include "core/amounts.h"
#include "core/typed_answers.h"

namespace tally {

void screenHeader(Console& console) {
  console.setColor(palette::Normal);
  console.clear();
  console.place(2, 21);
  console.setColor(palette::Banner);
  console.writeLine(" --- TALLYMATE BALANCING PROGRAM --- ");
  console.setColor(palette::Normal);
}

void screenTitle(Console& console, int column, std::string_view title) {
  console.place(3, column);
  console.setColor(palette::Title);
  console.writeLine(title);
  console.setColor(palette::Normal);
}

void writeAt(Console& console, int row, int column, std::string_view text, Colour colour) {
  console.place(row, column);
  console.setColor(colour);
  console.write(text);
  console.setColor(palette::Normal);
}

void blankAt(Console& console, int row, int column, std::string_view blanks) {
  writeAt(console, row, column, blanks);
}

void blankToRowEnd(Console& console, int row, int column) {
  blankAt(console, row, column,
          std::string(static_cast<std::size_t>(ScreenColumns + 1 - column), ' '));
}

void drawBox(Console& console, int row, int column, std::span<const std::string_view> lines,
             Colour colour) {
  console.place(row, column);
  console.setColor(colour);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    console.write(lines[line]);
    if (line + 1 < lines.size()) {
      console.tab(column);
    } else {
      console.endLine();
    }
  }
  console.setColor(palette::Normal);
}

void drawMenuScreen(Console& console, int boxColumn, std::span<const std::string_view> box,
                    Colour boxColour, int promptRow, int promptColumn) {
  console.setColor(palette::Normal);
  console.clear();
  drawBox(console, 3, boxColumn, box, boxColour);
  writeAt(console, promptRow, promptColumn, " Press Choice ", palette::MenuPrompt);
}

std::string waitForKey(Console& console) {
  std::string key = console.readKey(false);
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
  }
  return key;
}

namespace {

bool isTypeable(std::string_view key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 0x7f;
}

template <typename Answer, typename Parse>
Answer promptField(Console& console, std::string_view prompt, Parse parse) {
  while (true) {
    console.write(prompt);
    console.write("? ");
    Answer answer = parse(readTypedLine(console));
    if (answer.error == AnswerError::None) {
      return answer;
    }
    if (answer.error == AnswerError::Overflow) {
      console.writeLine("Overflow");
    }
    console.writeLine("Redo from start");
  }
}

}  // namespace

std::string readTypedLine(Console& console) {
  std::string line;
  while (true) {
    const std::string key = console.readKey(true);
    if (key.size() == 1 && key[0] == keys::Enter) {
      break;
    }
    if (key.size() == 1 && key[0] == keys::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        console.backspace();
        console.putCharacter(' ');
        console.backspace();
      }
      continue;
    }
    if (!isTypeable(key)) {
      continue;
    }
    if (line.size() >= MaxTypedLine) {
      console.beep();
      continue;
    }
    line += key;
    console.putCharacter(static_cast<unsigned char>(key[0]));
  }
  console.endLine();
  return line;
}

std::string lineInput(Console& console, std::string_view prompt) {
  console.write(prompt);
  return readTypedLine(console);
}

float promptNumber(Console& console, std::string_view prompt) {
  return promptField<NumberAnswer>(console, prompt, parseNumberAnswer).value;
}

float promptWholeNumber(Console& console, std::string_view prompt) {
  return promptField<NumberAnswer>(console, prompt, parseWholeNumberAnswer).value;
}

std::string promptText(Console& console, std::string_view prompt) {
  return promptField<TextAnswer>(console, prompt, parseTextAnswer).value;
}

float promptNonZeroNumber(Console& console, std::string_view prompt) {
  const auto parseNonZero = [](std::string_view line) {
    NumberAnswer answer = parseNumberAnswer(line);
    if (answer.error == AnswerError::None && answer.value == 0) {
      answer.error = AnswerError::RedoFromStart;
    }
    return answer;
  };
  return promptField<NumberAnswer>(console, prompt, parseNonZero).value;
}

float promptAmount(Console& console, std::span<const BookedTotal> totals, std::string_view prompt) {
  const auto parseAmount = [totals](std::string_view line) {
    NumberAnswer answer = parseNumberAnswer(line);
    for (const BookedTotal& booked : totals) {
      if (answer.error == AnswerError::None && std::isfinite(booked.total) &&
          !std::isfinite(afterBooking(booked, answer.value))) {
        answer.error = AnswerError::Overflow;
      }
    }
    return answer;
  };
  return promptField<NumberAnswer>(console, prompt, parseAmount).value;
}

void timedPause(Console& console, double seconds) {
  console.pause(seconds);
}

void timedMessage(Console& console, int row, int column, std::string_view message, double seconds,
                  Colour colour) {
  console.beep();
  console.place(row, column);
  console.setColor(colour);
  console.writeLine(message);
  console.setColor(palette::Normal);
  timedPause(console, seconds);
  console.place(row, column);
  console.writeLine(Blanks45);
}

}  // namespace tally
