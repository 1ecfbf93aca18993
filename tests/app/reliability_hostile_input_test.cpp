// Hostile input at every kind of field of every screen: every control byte, every key without
// a character, bytes 128 to 255, UTF-8 typed byte by byte, lines of 10,000 characters and a
// flood of random type-ahead. Nothing crashes, the cursor stays on the 80x25 screen, typed
// lines stay within 80 characters, and every field keeps its rules: a key a field does not
// take changes nothing, and a Y/N question takes every key but Y as no.
//
// Ctrl-C, Ctrl-D and Ctrl-Z reach the program as the bytes 3, 4 and 26 (the terminal is in
// raw mode, so they raise no signal): at a menu they are not a choice, in a typed answer they
// are ignored, at a Y/N question they are no. None of them ends the session or loses its work.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/virtual_console.h"
#include "devices/clock.h"
#include "devices/printer.h"
#include "devices/string_printer_sink.h"
#include "files/register_files.h"
#include "session/session.h"
#include "support/memory_file_layer.h"
#include "support/month_script.h"
#include "support/session_fixture.h"

namespace tally::test {
namespace {

using Keys = std::vector<std::string>;

// Each character one key, "\n" as Enter.
Keys text(std::string_view typed) {
  Keys keys;
  for (const char ch : typed) {
    keys.emplace_back(1, ch == '\n' ? keys::Enter : ch);
  }
  return keys;
}

Keys operator+(Keys left, const Keys& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::string example(const std::string& name) {
  std::ifstream in(std::filesystem::path(TALLYMATE_SOURCE_DIR) / "examples" / name,
                   std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// What a run leaves: the session's lasting state, the files, the printout and the screen.
struct Outcome {
  Screen waiting = Screen::Exit;
  std::vector<RegisterEntry> entries;
  float balance = 0;
  ReturnContext returnContext = ReturnContext::MainMenu;
  bool boldChecks = false;
  float nextCheckNumber = 0;
  std::string checkRunDate;
  std::vector<std::string> files;
  std::string printed;
  std::vector<std::string> rows;
  int beeps = 0;
  double pauses = 0;
  bool operator==(const Outcome&) const = default;
};

// The part in which two outcomes differ, for the failure message.
std::string difference(const Outcome& a, const Outcome& b) {
  if (a.waiting != b.waiting) {
    return "waiting at screen " + std::to_string(static_cast<int>(a.waiting)) + ", not " +
           std::to_string(static_cast<int>(b.waiting));
  }
  if (a.entries != b.entries) {
    return "register of " + std::to_string(a.entries.size()) + " entries, not " +
           std::to_string(b.entries.size());
  }
  for (std::size_t row = 0; row < a.rows.size() && row < b.rows.size(); ++row) {
    if (a.rows[row] != b.rows[row]) {
      return "row " + std::to_string(row + 1) + ":\n  " + a.rows[row] + "\nnot\n  " + b.rows[row];
    }
  }
  if (a.files != b.files) {
    return "files";
  }
  if (a.printed != b.printed) {
    return "printout";
  }
  return "balance, context, check printer state, beeps or pauses";
}

// Whether the cursor stands on the screen: a row of 1 to 25 and a column of 1 to 81 (81 is
// just past a character written in column 80).
bool cursorOnScreen(const Console& console) {
  return console.row() >= 1 && console.row() <= ScreenRows && console.column() >= 1 &&
         console.column() <= ScreenColumns + 1;
}

// Counts the key reads at which the cursor stood off the screen, and runs `also` at each.
void watchCursor(VirtualConsole& console, std::size_t& offScreen, std::function<void()> also = {}) {
  console.onKeyRead([&offScreen, also = std::move(also)](const VirtualConsole& watched) {
    offScreen += cursorOnScreen(watched) ? 0 : 1;
    if (also) {
      also();
    }
  });
}

// A program over the example files, with a register of 20 entries (so that the listing waits
// after its first page), whose console counts the key reads with the cursor off the screen.
struct World : SessionFixture {
  World() {
    watchCursor(console, cursorsOffScreen);
    for (const char* name :
         {"account.dat", "autochk.dat", "accthelp.mnu", "checkreg", "balance", "CHK1126.ACV"}) {
      files.put(name, example(name));
    }
    loadRegisterFiles(session);
    loadAutoPayees(session);
    loadAccountNames(session);
    fillRegister(session, 10);
  }

  Screen run(Screen first) { return runUntilKeysEnd(first); }

  Outcome outcome(Screen waiting) const {
    Outcome o;
    o.waiting = waiting;
    o.entries.assign(session.Register.entries().begin(), session.Register.entries().end());
    o.balance = session.balance;
    o.returnContext = session.returnContext;
    o.boldChecks = session.boldChecks;
    o.nextCheckNumber = session.checks.nextCheckNumber;
    o.checkRunDate = session.checks.checkRunDate;
    for (const std::string& name : files.names()) {
      o.files.push_back(name + "=" + files.contents(name));
    }
    o.printed = printerSink.output();
    for (int row = 1; row <= ScreenRows; ++row) {
      o.rows.push_back(console.rowText(row));
    }
    o.beeps = console.beeps();
    o.pauses = console.elapsedSeconds();
    return o;
  }

  std::size_t cursorsOffScreen = 0;
};

Outcome play(Screen start, const Keys& keys) {
  World w;
  for (const std::string& key : keys) {
    w.console.press(key);
  }
  const Screen waiting = w.run(start);
  EXPECT_EQ(w.cursorsOffScreen, 0u);
  EXPECT_EQ(w.console.keysLeft(), 0u);
  EXPECT_LE(w.session.Register.entryCount(), MaxEntries);
  return w.outcome(waiting);
}

// Keys that no typed answer takes: the control bytes but Backspace and Enter, Delete (127),
// and every key without a character, scan codes 0 to 255.
Keys untypeableKeys() {
  Keys keys;
  for (int byte = 0; byte < 32; ++byte) {
    if (byte != keys::Backspace && byte != keys::Enter) {
      keys.emplace_back(1, static_cast<char>(byte));
    }
  }
  keys.emplace_back(1, '\x7f');
  for (int scan = 0; scan < 256; ++scan) {
    keys.push_back(keys::extended(static_cast<unsigned char>(scan)));
  }
  return keys;
}

// Keys that are neither a choice, nor yes, nor any answer a single-key field looks for.
Keys nonChoiceKeys() {
  Keys keys = untypeableKeys();
  keys.emplace_back(1, keys::Backspace);
  keys.emplace_back(1, keys::Enter);
  for (int byte = 128; byte < 256; ++byte) {
    keys.emplace_back(1, static_cast<char>(byte));
  }
  return keys;
}

// A field reached by `lead` (the answers before it and the start of its own), finished by
// `rest`.
struct TypedField {
  const char* name;
  Screen start;
  const char* lead;
  const char* rest;
};

// Every kind of typed answer: whole number, number, text and line input, on every screen.
const TypedField TypedFields[] = {
    {"main menu (a single key)", Screen::MainMenu, "", "9"},
    {"Enter Checks: check number (whole number)", Screen::EnterChecks, "12",
     "3\nPayee\n12.5\n5\n0\n"},
    {"Enter Checks: payee (line input)", Screen::EnterChecks, "123\nPay", "ee\n12.5\n5\n0\n"},
    {"Enter Checks: amount (number)", Screen::EnterChecks, "123\nPayee\n12", ".5\n5\n0\n"},
    {"Enter Checks: account code (text)", Screen::EnterChecks, "123\nPayee\n12.5\n", "5\n0\n"},
    {"account help: account code (number)", Screen::EnterChecks, "123\nPayee\n12.5\nH\n", "7\n0\n"},
    {"Enter Deposits: amount (number)", Screen::EnterDeposits, "1", "00\nYN"},
    {"Enter Withdrawals: date (number)", Screen::EnterWithdrawals, "0315", "89\n35.75\n\nY0\n"},
    {"Enter Withdrawals: amount (number)", Screen::EnterWithdrawals, "031589\n35", ".75\n\nY0\n"},
    {"Enter Withdrawals: account code (text)", Screen::EnterWithdrawals, "031589\n35.75\n",
     "7\nY0\n"},
    {"Remove Returned: document number (number)", Screen::RemoveReturned, "104", "1\n0\n5\n0\n"},
    {"Remove Returned: service charge (number)", Screen::RemoveReturned, "0\n", "5\n0\n"},
    {"Remove Returned: automatic deposit (number)", Screen::RemoveReturned, "0\n0\n1", "00\nN"},
    {"Balance Statement: statement balance (number)", Screen::BalanceStatement, "31", "27.46\n "},
    {"Output Archive: month (line input)", Screen::OutputArchive, "01", "88\n"},
    {"check printer: first check number (number)", Screen::CheckPrinter, "10",
     "1\nJan 31\n1\nYX\n"},
    {"check printer: run date (text)", Screen::CheckPrinter, "101\nJan", " 31\n1\nYX\n"},
    {"check printer: payee choice (line input)", Screen::CheckPrinter, "101\nJan 31\n", "1\nYX\n"},
    {"check printer: other payee (line input)", Screen::CheckPrinter, "101\nJan 31\nQ\nBig",
     " Spender\n1 Main\nTown\nGift\n45.5\n3\nYX\n"},
    {"check printer: account code of another payee (text)", Screen::CheckPrinter,
     "101\nJan 31\nQ\nBig\n1 Main\nTown\nGift\n45.5\n", "3\nYX\n"},
    {"check printer: amount at the confirmation (number)", Screen::CheckPrinter,
     "101\nJan 31\n2\n4", "2.18\nYX\n"},
    {"Return Summary: month (line input)", Screen::SummaryMenu, "111", "26\n "},
    {"Return Summary: account code (line input)", Screen::SummaryMenu, "2", "1\n1126\n "},
};

TEST(HostileInput, KeysNoFieldTakesChangeNothingAtAnyTypedField) {
  const Keys hostile = untypeableKeys();
  for (const TypedField& field : TypedFields) {
    SCOPED_TRACE(field.name);
    const Outcome reference = play(field.start, text(field.lead) + text(field.rest));
    const Outcome attacked = play(field.start, text(field.lead) + hostile + text(field.rest));
    EXPECT_TRUE(attacked == reference) << difference(attacked, reference);
  }
}

// A single-key field: `reference` is a key it takes as "no" or as "any other key"; every key
// that is not a choice must do the same.
struct KeyField {
  const char* name;
  Screen start;
  const char* lead;
  const char* reference;
  const char* rest;
};

const KeyField KeyFields[] = {
    {"title screen: any key", Screen::Startup, "", " ", "N"},
    {"bold printing (Y/N)", Screen::Startup, " ", "N", ""},
    {"Rectify Statement menu: any other key leaves", Screen::RectifyMenu, "", "X", ""},
    {"Return Summary menu: any other key is 0", Screen::SummaryMenu, "", "X", ""},
    {"List Account: print question (Y/N)", Screen::ListAccount, "", "N", " "},
    {"List Account: page wait (any key but 0)", Screen::ListAccount, "N", " ", " "},
    {"List Account: last wait (any key)", Screen::ListAccount, "N ", " ", ""},
    {"Print Account: alignment (any key)", Screen::PrintAccount, "", " ", ""},
    {"Enter Deposits: correct (Y/N)", Screen::EnterDeposits, "100\n", "N", "0\n"},
    {"Enter Deposits: another (Y/N)", Screen::EnterDeposits, "100\nY", "N", ""},
    {"Enter Withdrawals: correct (Y/N)", Screen::EnterWithdrawals, "031589\n35.75\n\n", "N", "0\n"},
    {"Remove Returned: enter it now (Y/N)", Screen::RemoveReturned, "777\n", "N", "0\n0\n0\n"},
    {"Remove Returned: more automatic deposits (Y/N)", Screen::RemoveReturned, "0\n0\n100\n", "N",
     ""},
    {"Balance Statement: any key", Screen::BalanceStatement, "3127.46\n", " ", ""},
    {"check printer: confirmation (Y/N)", Screen::CheckPrinter, "101\nJan 31\n1\n", "N", "X\n"},
    {"Summary by Account: any key", Screen::SummaryMenu, "11126\n", " ", ""},
    {"Locate Checks: last wait (any key)", Screen::SummaryMenu, "21\n1126\n", " ", ""},
    {"archive not available: any key", Screen::SummaryMenu, "10101\n", " ", ""},
};

TEST(HostileInput, EveryKeyThatIsNotAChoiceIsTakenAsNoAtEveryKeyField) {
  const Keys hostile = nonChoiceKeys();
  for (const KeyField& field : KeyFields) {
    SCOPED_TRACE(field.name);
    const Outcome reference =
        play(field.start, text(field.lead) + text(field.reference) + text(field.rest));
    for (const std::string& key : hostile) {
      const Outcome attacked = play(field.start, text(field.lead) + Keys{key} + text(field.rest));
      EXPECT_TRUE(attacked == reference) << "key " << (key.size() == 2 ? "scan code " : "byte ")
                                         << static_cast<int>(static_cast<unsigned char>(key.back()))
                                         << ": " << difference(attacked, reference);
    }
  }
}

// The main menu takes 1 to 9 and E; any other byte and every key without a character only
// draws it again.
TEST(HostileInput, TheMainMenuTakesNoOtherKeyAsAChoice) {
  Keys hostile = nonChoiceKeys();
  for (int byte = 32; byte < 128; ++byte) {
    const bool choice = (byte >= '1' && byte <= '9') || byte == 'E' || byte == 'e';
    if (!choice) {
      hostile.emplace_back(1, static_cast<char>(byte));
    }
  }
  const Outcome reference = play(Screen::MainMenu, {});
  const Outcome attacked = play(Screen::MainMenu, hostile);
  EXPECT_TRUE(attacked == reference) << difference(attacked, reference);
  EXPECT_EQ(attacked.waiting, Screen::MainMenu);
}

// A line of 10,000 characters at every typed field, in place of its answer: whatever it
// gives, the screen holds, no line grows past 80 characters (each key beyond is refused with
// a beep) and the session goes on.
TEST(HostileInput, LinesOfTenThousandCharactersAtEveryTypedField) {
  const std::string fillers[] = {std::string(10000, '9'), std::string(10000, 'x'), [] {
                                   std::string mixed;
                                   const std::string pattern = "1,\"a b\"\xB0.-E+9&H\x82";
                                   while (mixed.size() < 10000) {
                                     mixed += pattern;
                                   }
                                   return mixed.substr(0, 10000);
                                 }()};
  for (const TypedField& field : TypedFields) {
    if (field.start == Screen::MainMenu) {
      continue;  // a single key, not a line
    }
    for (const std::string& filler : fillers) {
      SCOPED_TRACE(std::string(field.name) + ", a line of '" + filler.substr(0, 3) + "...'");
      World w;
      for (const std::string& key :
           text(field.lead) + text(filler) + text("\n") + text(field.rest)) {
        w.console.press(key);
      }
      w.run(field.start);
      EXPECT_EQ(w.cursorsOffScreen, 0u);
      EXPECT_GE(w.console.beeps(), 10000 - 80);
      EXPECT_LE(w.session.Register.entryCount(), MaxEntries);
      for (int index = 1; index <= w.session.Register.entryCount(); ++index) {
        EXPECT_LE(w.session.Register[index].payee.size(), 80u);
      }
    }
  }
}

// What a 10,000-character line gives at each kind of field.
TEST(HostileInput, ALongLineIsCutAt80OrRefusedByItsField) {
  const std::string longLine(10000, 'A');
  {
    SCOPED_TRACE("a payee (line input) keeps the first 80 characters");
    World w;
    w.console.type("123\n" + longLine + "\n12.5\n5\n0\n");
    EXPECT_EQ(w.run(Screen::EnterChecks), Screen::MainMenu);
    EXPECT_EQ(w.session.Register.entries().back(),
              (RegisterEntry{123, 5, 12.5f, std::string(80, 'A')}));
    EXPECT_EQ(w.console.beeps(), 10000 - 80);
  }
  {
    SCOPED_TRACE("a number of 80 digits is refused with Overflow, then asked again");
    World w;
    w.console.type(std::string(10000, '9') + "\n123\nPayee\n12.5\n5\n0\n");
    EXPECT_EQ(w.run(Screen::EnterChecks), Screen::MainMenu);
    EXPECT_EQ(w.session.Register.entries().back(), (RegisterEntry{123, 5, 12.5f, "Payee"}));
    EXPECT_EQ(w.session.Register.entryCount(), 21);
  }
  {
    SCOPED_TRACE("an amount of 80 digits is beyond a single: Overflow, asked again");
    World w;
    const float balance = w.session.balance;
    w.console.type(std::string(10000, '1') + "\n250\nYN");
    EXPECT_EQ(w.run(Screen::EnterDeposits), Screen::MainMenu);
    EXPECT_EQ(w.session.Register.entries().back(),
              (RegisterEntry{150021, 50, 250, "<< DEPOSIT >>"}));
    EXPECT_EQ(w.session.balance, balance + 250);
  }
  {
    SCOPED_TRACE("a month of 80 characters is refused");
    World w;
    w.console.type(std::string(10000, '1') + "\n0188\n");
    EXPECT_EQ(w.run(Screen::OutputArchive), Screen::RectifyMenu);
    EXPECT_TRUE(w.files.read("CHK0188.ACV").found());
    EXPECT_EQ(w.files.names().size(), 7u);
  }
}

// Bytes 128 to 255 and UTF-8 typed byte by byte are characters of code page 437: a payee
// keeps them through the save and the load, a number field refuses them.
TEST(HostileInput, HighBytesAndUtf8AreCharactersOfThePayee) {
  std::string high;
  for (int byte = 128; byte < 256; ++byte) {
    high += static_cast<char>(byte);
  }
  const std::string payees[] = {high.substr(0, 80), high.substr(80), "Caf\xC3\xA9 \xE2\x82\xAC",
                                "\xF0\x9F\x98\x80 smile"};
  for (const std::string& payee : payees) {
    World w;
    w.console.type("123\n" + payee + "\n12.5\n5\n0\n9");
    w.run(Screen::EnterChecks);
    ASSERT_EQ(w.session.Register.entries().back().payee, payee);
    // Saved with 9 and read back as a later session would.
    World later;
    later.files.put("checkreg", w.files.contents("checkreg"));
    loadRegisterFiles(later.session);
    std::string kept = payee.substr(0, 20);
    kept.resize(20, ' ');
    EXPECT_EQ(later.session.Register.entries().back(), (RegisterEntry{123, 5, 12.5f, kept}));
    EXPECT_EQ(later.session.Register.entryCount(), 21);
  }
  World w;
  w.console.type("1" + high.substr(0, 40) + "\n100\nY");
  EXPECT_EQ(w.run(Screen::EnterDeposits), Screen::EnterDeposits);
  EXPECT_EQ(w.session.Register.entries().back().amount, 100);
  EXPECT_NE(w.console.rowText(10).find("Redo from start"), std::string::npos)
      << w.console.rowText(10);
}

// Ctrl-C (3), Ctrl-D (4), Ctrl-Z (26) and Ctrl-\ (28) are keys: not a choice at the main
// menu, ignored in a typed answer (so a payee never holds the Ctrl-Z that ends a data file),
// no at a Y/N question. The session goes on and what was entered is saved by E.
TEST(HostileInput, ControlKeysAreKeysAndEndNothing) {
  const std::string control = "\x03\x04\x1a\x1c";
  World w;
  w.console.type(control + "1" + "12" + control + "3\nPay" + control + "ee\n12.5\n5\n0\n");
  w.console.type("2100\n" + control.substr(0, 1) + "200\nY" + control.substr(2, 1));
  w.console.type(control + "E");
  EXPECT_EQ(w.run(Screen::MainMenu), Screen::Exit);
  EXPECT_EQ(w.session.Register.entryCount(), 22);
  EXPECT_EQ(w.session.Register[21], (RegisterEntry{123, 5, 12.5f, "Payee"}));
  EXPECT_EQ(w.session.Register[22], (RegisterEntry{150022, 50, 200, "<< DEPOSIT >>"}));
  const std::string saved = w.files.contents("checkreg");
  EXPECT_NE(saved.find("000123,05,12.5,\"Payee               \"\r\n"), std::string::npos);
  EXPECT_EQ(saved.find('\x1a'), std::string::npos);
}

// A flood of random keys, all typed ahead, through the whole program: every screen is
// reached, the session is ended with E and started again over the files it saved. At every
// key the cursor is on the screen and the session within its bounds.
TEST(HostileInput, AFloodOfRandomTypeAheadThroughEveryScreen) {
  // Single keys, and a few whole answers that open the archives and the summaries.
  std::vector<Keys> alphabet;
  for (const char* frequent :
       {"0",        "1",      "2",    "3",  "4",  "5",      "6",      "7",        "8",
        "9",        "\r",     "\r",   "\r", "\r", "y",      "Y",      "n",        "q",
        "x",        "X",      "d",    "h",  "H",  ".",      "-",      ",",        "\"",
        " ",        "\b",     "\x1b", "a",  "z",  "0188\r", "1126\r", "031589\r", "150021\r",
        "Jan 31\r", "1041\r", "0\r",  "62", "64", "71",     "72"}) {
    alphabet.push_back(text(frequent));
  }
  const Keys rare = nonChoiceKeys();
  constexpr int Seeds = 3;
  constexpr std::size_t KeysPerSeed = 60000;
  std::size_t sessions = 0;
  std::size_t screensRun = 0;
  std::array<bool, static_cast<std::size_t>(Screen::Exit) + 1> reached{};
  for (int seed = 1; seed <= Seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> pickRare(0, rare.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    Keys keys;
    for (std::size_t i = 0; i < KeysPerSeed; ++i) {
      const int p = percent(random);
      if (p < 10) {
        keys.push_back(rare[pickRare(random)]);
      } else if (p < 11) {
        keys.emplace_back("E");
      } else {
        const Keys& answer = alphabet[pick(random)];
        keys.insert(keys.end(), answer.begin(), answer.end());
      }
    }

    MemoryFileLayer files;
    addExampleFiles(files);
    files.put("checkreg", example("checkreg"));
    files.put("balance", example("balance"));
    files.put("CHK1126.ACV", example("CHK1126.ACV"));
    StringPrinterSink printerSink;
    std::size_t next = 0;
    while (next < keys.size()) {
      SessionParts parts(files, printerSink);
      const Session& session = parts.session;
      std::size_t cursorsOffScreen = 0;
      std::size_t badStates = 0;
      watchCursor(parts.console, cursorsOffScreen, [&session, &badStates] {
        const bool sound = session.Register.entryCount() >= 0 &&
                           session.Register.entryCount() <= MaxEntries &&
                           static_cast<int>(session.returnContext) >= 0 &&
                           static_cast<int>(session.returnContext) <= 3;
        badStates += sound ? 0 : 1;
      });
      VirtualConsole& console = parts.console;
      for (; next < keys.size(); ++next) {
        console.press(keys[next]);
      }
      const Screen screen = parts.runUntilKeysEnd(Screen::Startup, [&](Screen running) {
        reached[static_cast<std::size_t>(running)] = true;
        ++screensRun;
      });
      ++sessions;
      EXPECT_EQ(cursorsOffScreen, 0u);
      EXPECT_EQ(badStates, 0u);
      // The keys a session ended by E did not read go to the next session.
      next = keys.size() - console.keysLeft();
      if (screen != Screen::Exit) {
        break;
      }
    }
  }
  EXPECT_GT(sessions, static_cast<std::size_t>(Seeds));
  for (std::size_t screen = 0; screen < reached.size() - 1; ++screen) {
    EXPECT_TRUE(reached[screen]) << "screen " << screen << " never reached";
  }
  EXPECT_GT(screensRun, 1000u);
}

}  // namespace
}  // namespace tally::test
