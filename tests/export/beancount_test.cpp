// Account names under beancount's rules: capitalised components of letters, digits and
// hyphens, the same for the same name every time, and never one name for two codes.
#include <gtest/gtest.h>

#include "export/beancount.h"

namespace tally {
namespace {

TEST(BeancountNames, AComponentKeepsTheWordsOfTheName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Groceries", "Groceries"},
      {"dining out", "Dining-Out"},
      {"Rent: Home", "Rent-Home"},
      {"  Spaced   Out  ", "Spaced-Out"},
      {"Semi;colon", "Semi-Colon"},
      {"2nd car", "2nd-Car"},
      {"Caf\u00e9 cr\u00e8me", "Cafe-Creme"},
      {"\u00e9picerie", "Epicerie"},
      {"Stra\u00dfe \u00c6sop", "Strasse-AEsop"},
      {"Water/Sewer", "Water-Sewer"},
      // Letters beancount may not read (Greek, signs) break words like blanks do.
      {"\u03b1\u00a2", ""},
      {"", ""},
  };
  for (const auto& [name, component] : cases) {
    EXPECT_EQ(beancountComponent(name), component) << name;
  }
}

TEST(BeancountNames, TwoCodesThatComeToOneNameBothGetTheirCode) {
  ExportBook book;
  book.accountNames[2] = "Rent: Home";
  book.accountNames[3] = "Rent Home";
  book.accountNames[4] = "Clothing";
  Document document;
  document.accountCode = 3;
  document.cents = -100;
  book.documents = {document};
  const std::string text = beancountText(book);
  EXPECT_NE(text.find(" open Expenses:Rent-Home-Code3 USD\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Expenses:Rent-Home-Code3  1.00 USD\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Expenses:Rent-Home "), std::string::npos) << text;
  EXPECT_EQ(text.find("Clothing"), std::string::npos) << "only the accounts postings name";
}

}  // namespace
}  // namespace tally
