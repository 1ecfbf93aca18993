// What a document number holds: the kind, the cleared state and the archive number of every
// range, the edges between them, and the numbers no kind is given.
#include "core/document_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/register_model.h"

namespace tally {
namespace {

using Kind = DocumentKind;

struct NumberCase {
  float number;
  Kind kind;
  bool cleared;
  float archiveNumber;
};

// Where the export and the statement command told kinds apart by hand, they disagreed on the
// numbers marked here; this table is now the rule for both.
const NumberCase NumberCases[] = {
    {1, Kind::Check, false, 1},
    {9999, Kind::Check, false, 9999},
    // A negative check number is stored, and stays a check.
    {-5, Kind::Check, false, -5},
    // Check numbers from 10000 up lie among the dates and count as withdrawals.
    {10000, Kind::AutomaticWithdrawal, false, 10000},
    {31589, Kind::AutomaticWithdrawal, false, 31589},
    {149999, Kind::AutomaticWithdrawal, false, 149999},
    // Disagreed: the export took 150000 and 151000 up for deposits, the statement for no kind.
    // No deposit is numbered so (their index is 1 to 200), a withdrawal typed past 12/31 is.
    {150000, Kind::Other, false, 150000},
    {150001, Kind::Deposit, false, 150001},
    {150999, Kind::Deposit, false, 150999},
    {151000, Kind::Other, false, 151000},
    {499999, Kind::Other, false, 499999},
    {500123, Kind::Check, true, 123},
    {531589, Kind::AutomaticWithdrawal, true, 31589},
    {623199, Kind::AutomaticWithdrawal, true, 123199},
    {625030, Kind::ServiceCharge, true, 125030},
    {649999, Kind::ServiceCharge, true, 149999},
    // A cleared deposit and an automatic deposit: the number cannot tell them apart.
    {650012, Kind::Deposit, true, 150012},
    {650000, Kind::Other, true, 150000},
    {651000, Kind::Other, true, 151000},
    // Cleared once more, a service charge carries the offset twice and is still one.
    {1125001, Kind::ServiceCharge, true, 625001},
};

TEST(DocumentNumber, EveryRangeGivesItsKindItsStateAndItsArchiveNumber) {
  for (const NumberCase& c : NumberCases) {
    const DocumentNumber decoded = decodeDocumentNumber(c.number);
    EXPECT_EQ(decoded, (DocumentNumber{c.kind, c.cleared, c.archiveNumber})) << c.number;
    EXPECT_EQ(registerNumberOf(decoded), c.number) << c.number;
    EXPECT_EQ(isClearedNumber(c.number), c.cleared) << c.number;
  }
  EXPECT_EQ(decodeDocumentNumber(std::nanf("")).kind, Kind::Other);
}

// An archive holds its documents without the offset: all of them cleared.
TEST(DocumentNumber, AnArchivedNumberIsClearedAndComesBackToTheRegistersNumber) {
  const NumberCase cases[] = {
      {123, Kind::Check, true, 123},
      {31589, Kind::AutomaticWithdrawal, true, 31589},
      {125030, Kind::ServiceCharge, true, 125030},
      {150012, Kind::Deposit, true, 150012},
  };
  for (const NumberCase& c : cases) {
    const DocumentNumber decoded = decodeArchivedNumber(c.number);
    EXPECT_EQ(decoded, (DocumentNumber{c.kind, c.cleared, c.archiveNumber})) << c.number;
    EXPECT_EQ(decodeDocumentNumber(registerNumberOf(decoded)), decoded) << c.number;
  }
  // A negative check once cleared lies below ClearedOffset, where the register takes it for
  // an open number of no kind; in an archive the same number is a cleared check.
  EXPECT_EQ(decodeArchivedNumber(-5), (DocumentNumber{Kind::Check, true, -5}));
  EXPECT_EQ(decodeDocumentNumber(registerNumberOf(decodeArchivedNumber(-5))).kind, Kind::Other);
}

TEST(DocumentNumber, OnlyThePayeeMarkerTellsAnAutomaticDeposit) {
  EXPECT_EQ(documentKindOf(RegisterEntry{650012, 50, 9, "~~ AUTOMATIC ~~     "}),
            Kind::AutomaticDeposit);
  EXPECT_EQ(documentKindOf(RegisterEntry{650012, 50, 9, "<< DEPOSIT >>"}), Kind::Deposit);
  // An open deposit is never an automatic one: those are booked cleared.
  EXPECT_EQ(documentKindOf(RegisterEntry{150012, 50, 9, "~~ AUTOMATIC ~~"}), Kind::Deposit);
  EXPECT_EQ(documentKindOf(decodeArchivedNumber(150012), " ~~ AUTOMATIC ~~ "),
            Kind::AutomaticDeposit);
  EXPECT_TRUE(isIncome(Kind::Deposit));
  EXPECT_TRUE(isIncome(Kind::AutomaticDeposit));
  EXPECT_FALSE(isIncome(Kind::Other));
}

TEST(DocumentNumber, NumberedKindsTakeTheirBasePlusTheirIndex) {
  EXPECT_EQ(numberedDocument(Kind::Deposit, 1), 150001);
  EXPECT_EQ(numberedDocument(Kind::ServiceCharge, 30), 625030);
  EXPECT_EQ(numberedDocument(Kind::AutomaticDeposit, 200), 650200);
  EXPECT_EQ(numberedDocument(Kind::Check, 3), 0);
  EXPECT_EQ(clearedNumber(150012), 650012);
  EXPECT_EQ(decodeDocumentNumber(numberedDocument(Kind::ServiceCharge, 30)).kind,
            Kind::ServiceCharge);
}

}  // namespace
}  // namespace tally
