#include "support/export_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/month_script.h"
#include "support/session_fixture.h"
#include "support/temporary_folder.h"

namespace tally::test {

FolderFiles exampleFolder() {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(TALLYMATE_SOURCE_DIR) / "examples")) {
    files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

FolderFiles generatedFolder() {
  SessionFixture f;
  addExampleFiles(f.files);
  typeStartup(f.console);
  for (int month = 0; month < 4; ++month) {
    typeMonth(f.console, month);
  }
  f.console.type("1");
  for (const char* answer : {"4001", "Hardware Store", "23.45", "25", "0"}) {
    f.console.typeLine(answer);
  }
  f.console.type("2");
  f.console.typeLine("800");
  f.console.type("YN");
  f.console.type("E");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Exit)
      << f.console.keysLeft() << " keys left";

  FolderFiles files;
  for (const std::string& name : f.files.names()) {
    files[name] = f.files.contents(name);
  }
  EXPECT_EQ(files.erase("CHK0227.ACV"), 1u);
  return files;
}

FolderFiles oddFolder() {
  FolderFiles files;
  // Names 1 to 9; 5 is empty, 7 and 8 share a name, the rest of the 50 are missing.
  files["account.dat"] =
      "Groceries\r\nRent: Home\r\nCaf\x82\r\n  Spaced   Out  \r\n\r\nSemi;colon\r\nShared\r\n"
      "Shared\r\nBooks\r\n";
  files["balance"] = "1234.56\r\n";
  files["checkreg"] =
      "001001,01,10.5,Bob \"Q\" Smith\r\n"
      "001002,02,20,\"Acme, Inc.; Tools   \"\r\n"
      "001003,03,30.25,\"Caf\x82 \xA4"
      "and\x81  \"\r\n"
      "001004,04,1,\"   padded   \"\r\n"
      "001005,17,2.5,\"                    \"\r\n"
      "-00012,01,3,\"Negative number     \"\r\n"
      "010527,49,45.25,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "139999,09,7,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "150007,50,100,\"<< DEPOSIT >>       \"\r\n"
      "501006,77,-5,\"Refund              \"\r\n"
      "510327,49,8,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "625009,48,6.5,\"{{ SERVICE }}       \"\r\n"
      "650010,50,12.25,\"~~ AUTOMATIC ~~     \"\r\n"
      "650011,50,500,\"<< DEPOSIT >>       \"\r\n"
      "1125012,48,1,\"{{ SERVICE }}       \"\r\n"
      "001008,07,1,\"Seven               \"\r\n"
      "001009,08,2,\"Eight               \"\r\n";
  files["CHK1026.ACV"] =
      "000990,01,11.11,\"Corner; Market     \"\r\n"
      "000991,05,22.22,\"No name code       \"\r\n"
      "000992,06,3.33,\"\xE1lpha \x9B\"\r\n"
      "101526,34,44.44,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "125003,48,6.5,\"{{ SERVICE }}       \"\r\n"
      "150001,50,1250,\"<< DEPOSIT >>       \"\r\n"
      "150002,50,18.25,\"~~ AUTOMATIC ~~     \"\r\n";
  files["CHK1226.ACV"] =
      "000993,00,5,\"Code zero           \"\r\n"
      "000994,07,6,\"Shared seven        \"\r\n"
      "000995,08,7,\"Shared eight        \"\r\n"
      "120126,46,8.5,\"^ AUTO WITHDRAWAL ^ \"\r\n"
      "150004,50,99.99,\"<< DEPOSIT >>       \"\r\n";
  files["CHKab12.ACV"] = "000996,01,1000,\"Not a month        \"\r\n";
  return files;
}

}  // namespace tally::test
