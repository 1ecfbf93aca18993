// The register type: entries numbered from 1, the entry being typed and its give-back, and
// the ways entries leave it.
#include "core/register.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tally {
namespace {

TEST(Register, NumbersItsEntriesFromOneAndNumbersKindsByTheirPlace) {
  Register book;
  EXPECT_TRUE(book.empty());
  book.append({101, 5, 12.5f, "ACME"});
  EXPECT_EQ(
      book.appendNumbered(DocumentKind::Deposit, DepositAccount, 20, "<< DEPOSIT >>").docNumber,
      150002);
  EXPECT_EQ(book.entryCount(), 2);
  EXPECT_EQ(book[1].payee, "ACME");
  EXPECT_EQ(book.entries().back().docNumber, 150002);
}

TEST(Register, AGivenBackEntryIsNoLongerCountedAndTheNextOneTakesItsPlace) {
  Register book;
  book.append({101, 5, 1, "A"});
  book.beginTyped().docNumber = 102;
  EXPECT_EQ(book.entryCount(), 2);
  EXPECT_EQ(book.typed().docNumber, 102);
  book.giveBackTyped();
  EXPECT_EQ(book.entryCount(), 1);
  EXPECT_EQ(book.beginTyped(), RegisterEntry{}) << "a new entry starts blank";
  EXPECT_EQ(book.entryCount(), 2);
}

TEST(Register, NeverHoldsMoreThanMaxEntries) {
  Register book;
  book.assign(std::vector<RegisterEntry>(MaxEntries + 5, RegisterEntry{1, 1, 1, "X"}));
  EXPECT_EQ(book.entryCount(), MaxEntries);
  EXPECT_TRUE(book.full());
  EXPECT_THROW(book.append({}), std::length_error);
  EXPECT_THROW(book.beginTyped(), std::length_error);
  EXPECT_EQ(book.entryCount(), MaxEntries);
  EXPECT_THROW(static_cast<void>(book[0]), std::out_of_range);
  EXPECT_THROW(static_cast<void>(book[MaxEntries + 1]), std::out_of_range);
}

TEST(Register, RemovedEntriesLeaveTheRestInOrderAndTheirPlacesBlank) {
  Register book;
  for (float number : {500101.0f, 102.0f, 500103.0f, 104.0f}) {
    book.append({number, 5, 1, "P"});
  }
  book.removeIf([](const RegisterEntry& entry) { return isCleared(entry); });
  ASSERT_EQ(book.entryCount(), 2);
  EXPECT_EQ(book[1].docNumber, 102);
  EXPECT_EQ(book[2].docNumber, 104);
  EXPECT_EQ(book[3], RegisterEntry{});
  EXPECT_EQ(book[4], RegisterEntry{});
}

// A register read again over the register keeps, past the new count, what the places held.
TEST(Register, AssigningFewerEntriesKeepsThePlacesPastThem) {
  Register book;
  book.assign(std::vector<RegisterEntry>{{1, 1, 1, "A"}, {2, 2, 2, "B"}});
  book.assign(std::vector<RegisterEntry>{{3, 3, 3, "C"}});
  EXPECT_EQ(book.entryCount(), 1);
  EXPECT_EQ(book.places()[1], (RegisterEntry{2, 2, 2, "B"}));
}

}  // namespace
}  // namespace tally
