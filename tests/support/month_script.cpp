#include "support/month_script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tally::test {

namespace {

std::string readExample(const std::string& name) {
  std::ifstream in(std::filesystem::path(TALLYMATE_SOURCE_DIR) / "examples" / name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

constexpr int ChecksPerMonth = 20;

}  // namespace

void addExampleFiles(MemoryFileLayer& files) {
  for (const char* name : {"account.dat", "autochk.dat", "accthelp.mnu"}) {
    files.put(name, readExample(name));
  }
}

void fillRegister(Session& session, int count) {
  for (int i = 1; i <= count && !session.Register.full(); ++i) {
    session.Register.append(
        RegisterEntry{static_cast<float>(100 + i), static_cast<float>(i % 45 + 1),
                      12.5f + static_cast<float>(i), "Payee " + std::to_string(i)});
  }
}

void typeStartup(VirtualConsole& console) {
  console.type(" n");
}

std::string typeMonth(VirtualConsole& console, int month) {
  const std::string mm = twoDigits(month % 12 + 1);
  const std::string yy = twoDigits(27 + month / 12);

  // Enter Checks: entries 1 to 20.
  console.type("1");
  for (int i = 1; i <= ChecksPerMonth; ++i) {
    console.typeLines({std::to_string(2000 + i), "Payee number " + std::to_string(i),
                       std::to_string(10 + i) + "." + twoDigits(i * 7),
                       std::to_string(i % 45 + 1)});
  }
  console.typeLine("0");

  // Two deposits: entries 21 and 22, numbered 150021 and 150022.
  console.type("2");
  console.typeLine("1250");
  console.type("YY");
  console.typeLine("300.5");
  console.type("YN");

  // Two automatic withdrawals (entries 23 and 24) under the default account.
  console.type("3");
  for (const char* day : {"05", "20"}) {
    console.typeLines({mm + day + yy, "45.25", ""});
    console.type("Y");
  }
  console.typeLine("0");

  // The check printer: two checks (entries 25 and 26), one with its amount asked.
  console.type("8");
  if (month == 0) {
    console.typeLine("3001");
  }
  console.typeLines({"Dec 23", "1"});
  console.type("Y");
  console.typeLines({"2", "42.18"});
  console.type("Y");
  console.typeLine("X");

  // The listing: 26 entries, two page waits.
  console.type("4N  ");

  // Reconciliation: clear everything, with one check entered on the way.
  console.type("61");
  for (int i = 1; i <= ChecksPerMonth; ++i) {
    console.typeLine(std::to_string(2000 + i));
  }
  for (const char* number : {"150021", "150022"}) {
    console.typeLine(number);
  }
  console.typeLines({mm + "05" + yy, mm + "20" + yy, std::to_string(3001 + 2 * month),
                     std::to_string(3002 + 2 * month), "2999"});
  console.type("Y");
  console.typeLines({"2999", "Forgotten check", "9.99", "7", "2999", "0", "6.50", "12.25"});
  console.type("N");
  console.type("2");
  console.typeLine("1000");
  console.type(" ");
  const std::string monthYear = mm + yy;
  console.type("4");
  console.typeLine(monthYear);
  console.type("0");

  // Both summaries of the archive just written.
  console.type("71");
  console.typeLine(monthYear);
  console.type(" 2");
  console.typeLines({"7", monthYear});
  console.type(" 0");
  return "CHK" + monthYear + ".ACV";
}

void typeMonthOfWork(VirtualConsole& console) {
  typeStartup(console);
  typeMonth(console, 0);
  console.type("E");
}

}  // namespace tally::test
