// Which terminals can show the screen: TERM unset or dumb cannot; a terminfo description
// tells for the others (cursor addressing and clearing needed, no generic or printing type);
// a terminal with no description is trusted. The descriptions are written by hand in the
// compiled format and found by the system's terminfo library through TERMINFO.
#include "console/terminal_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using tally::terminalProblem;

// A compiled terminfo description (term(5)) with the booleans and the strings given; the
// strings are all "x", the absent ones left out. `wideNumbers` writes the 32-bit number format.
struct Description {
  std::vector<bool> booleans;
  std::vector<bool> strings;
  bool wideNumbers = false;

  std::string compiled(const std::string& names) const {
    std::string out;
    const auto put = [&out](int value) {
      const auto bits = static_cast<std::uint16_t>(value);
      out.push_back(static_cast<char>(bits & 0xFF));
      out.push_back(static_cast<char>(bits >> 8));
    };
    std::string table;
    std::vector<int> offsets;
    for (const bool present : strings) {
      offsets.push_back(present ? static_cast<int>(table.size()) : -1);
      if (present) {
        table += std::string("x") + '\0';
      }
    }
    const int numberCount = 3;  // cols, it, lines
    put(wideNumbers ? 01036 : 0432);
    put(static_cast<int>(names.size() + 1));
    put(static_cast<int>(booleans.size()));
    put(numberCount);
    put(static_cast<int>(strings.size()));
    put(static_cast<int>(table.size()));
    out += names + '\0';
    for (const bool flag : booleans) {
      out.push_back(flag ? 1 : 0);
    }
    if (out.size() % 2 != 0) {
      out.push_back('\0');
    }
    for (int i = 0; i < numberCount; ++i) {
      put(80);
      if (wideNumbers) {
        put(0);
      }
    }
    for (const int offset : offsets) {
      put(offset);
    }
    return out + table;
  }
};

// Booleans up to hc (index 7) and strings up to cup (index 10); clear is string 5.
Description withCursorAndClear() {
  return {std::vector<bool>(8, false), std::vector<bool>(11, true)};
}

// Sets an environment variable while it lives, and gives back the value it had.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;
  ~EnvironmentSetting() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class TerminalType : public testing::Test {
 protected:
  void install(const std::string& name, const Description& description,
               const std::string& letterFolder = "") {
    const fs::path folder =
        folder_ / (letterFolder.empty() ? std::string(1, name.front()) : letterFolder);
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << description.compiled(name + "|test");
  }
  std::string problem(const char* term) const { return terminalProblem(term); }

  const tally::test::TemporaryFolder temporary_{"tallymate-terminfo"};
  const fs::path folder_ = temporary_.path();
  // The test's descriptions come first; the system's own are still there behind them.
  const EnvironmentSetting terminfo_{"TERMINFO", folder_.string()};
  const EnvironmentSetting home_{"HOME", (folder_ / "home").string()};
};

TEST_F(TerminalType, ATerminalThatPlacesItsCursorAndClearsIsTaken) {
  install("fine", withCursorAndClear());
  Description wide = withCursorAndClear();
  wide.wideNumbers = true;
  install("wide", wide);
  install("hexed", withCursorAndClear(), "68");  // the folder named by the letter's code
  // The system's own descriptions (ncurses-base) are read as well.
  for (const char* term :
       {"fine", "wide", "hexed", "not-described-anywhere", "../fine", "xterm-256color", "linux"}) {
    EXPECT_EQ(problem(term), "") << term;
  }
}

TEST_F(TerminalType, ATerminalThatCannotIsRefused) {
  Description noCursor = withCursorAndClear();
  noCursor.strings[10] = false;
  Description noClear = withCursorAndClear();
  noClear.strings[5] = false;
  Description shortStrings = withCursorAndClear();
  shortStrings.strings.resize(6);  // a description that ends before cup has none
  Description generic = withCursorAndClear();
  generic.booleans[6] = true;
  Description printing = withCursorAndClear();
  printing.booleans[7] = true;
  install("nocursor", noCursor);
  install("noclear", noClear);
  install("short", shortStrings);
  install("generic", generic);
  install("printing", printing);
  // dumb is refused also where no description of it is installed.
  for (const char* term : {"nocursor", "noclear", "short", "generic", "printing", "dumb"}) {
    const std::string why = problem(term);
    EXPECT_NE(why.find(std::string("(TERM=") + term + ") cannot place its cursor"),
              std::string::npos)
        << term << ": " << why;
  }
}

TEST_F(TerminalType, WithoutTermTheKindIsNotKnown) {
  for (const char* term : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_NE(problem(term).find("TERM is not set"), std::string::npos);
  }
}

}  // namespace
