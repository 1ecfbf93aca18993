// What the next start does with a commit that a kill stopped: finishes one whose marker was in
// place, gives up one without, removes what the program left, and lets no marker move any
// other file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_commit.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"

namespace tally {
namespace {

using test::FaultyFileLayer;
using test::MemoryFileLayer;

const std::string OldBalance = "1\r\n";
const std::string OldRegister = "old register\r\n";
const std::string NewBalance = "2\r\n";
const std::string NewRegister = "new register\r\n";

std::string markerOf(const std::string& steps) {
  return "tallymate commit\n" + steps + "end\n";
}

// The folder as a kill leaves it once both temporary files are written: the old pair and the
// two new files beside it.
MemoryFileLayer killedAfterTheTemporaryFiles() {
  MemoryFileLayer files;
  files.put("balance", OldBalance);
  files.put("checkreg", OldRegister);
  files.put("balance.tmp-aB3xY9", NewBalance);
  files.put("checkreg.tmp-Q1w2E3", NewRegister);
  return files;
}

const std::string BothSteps = "rename balance aB3xY9\nrename checkreg Q1w2E3\n";

TEST(InterruptedCommit, AMarkedCommitIsFinishedAndOneWithoutMarkerGivenUp) {
  MemoryFileLayer marked = killedAfterTheTemporaryFiles();
  marked.put("tallymate.commit", markerOf(BothSteps));
  EXPECT_TRUE(recoverInterruptedCommit(marked).finished);
  EXPECT_EQ(marked.contents("balance"), NewBalance);
  EXPECT_EQ(marked.contents("checkreg"), NewRegister);
  EXPECT_EQ(marked.names(), (std::vector<std::string>{"balance", "checkreg"}));

  // Killed after the first rename: the second is made.
  MemoryFileLayer halfway = killedAfterTheTemporaryFiles();
  halfway.put("tallymate.commit", markerOf(BothSteps));
  ASSERT_TRUE(halfway.rename("balance.tmp-aB3xY9", "balance"));
  EXPECT_TRUE(recoverInterruptedCommit(halfway).finished);
  EXPECT_EQ(halfway.contents("checkreg"), NewRegister);
  EXPECT_EQ(halfway.names(), (std::vector<std::string>{"balance", "checkreg"}));

  // Killed before the marker was in place: its own temporary file counts for nothing.
  MemoryFileLayer unmarked = killedAfterTheTemporaryFiles();
  unmarked.put("tallymate.commit.tmp-000001", markerOf(BothSteps));
  EXPECT_TRUE(recoverInterruptedCommit(unmarked).finished);
  EXPECT_EQ(unmarked.contents("balance"), OldBalance);
  EXPECT_EQ(unmarked.contents("checkreg"), OldRegister);
  EXPECT_EQ(unmarked.names(), (std::vector<std::string>{"balance", "checkreg"}));

  // A check sheet killed while it was written: the sheet before it stays, its temporary goes;
  // a file only named like one is left alone.
  MemoryFileLayer sheets = killedAfterTheTemporaryFiles();
  sheets.put("tallymate.commit", markerOf(BothSteps));
  sheets.put("checks-7001.pdf", "%PDF-1.6 one check");
  sheets.put("checks-7001.pdf.tmp-Z9y8X7", "%PDF-1.6 two ch");
  sheets.put("checks-7001-2.pdf.tmp-Z9y8X7", "%PDF-1.6 a later sheet of 7001");
  sheets.put("checks-test.pdf.tmp-Z9y8X7", "%PDF");
  sheets.put("checks-abc.pdf.tmp-Z9y8X7", "not ours");
  EXPECT_TRUE(recoverInterruptedCommit(sheets).finished);
  EXPECT_EQ(sheets.names(), (std::vector<std::string>{"balance", "checkreg", "checks-7001.pdf",
                                                      "checks-abc.pdf.tmp-Z9y8X7"}));
}

// A file with other names was being written over in place when the kill came: it is written
// again, whole, from its temporary file.
TEST(InterruptedCommit, AnInterruptedRewriteIsMadeAgain) {
  MemoryFileLayer files;
  files.put("checkreg", "new reg");  // cut short by the kill
  files.put("checkreg.tmp-Q1w2E3", NewRegister);
  files.put("tallymate.commit", markerOf("rewrite checkreg Q1w2E3\n"));
  EXPECT_TRUE(recoverInterruptedCommit(files).finished);
  EXPECT_EQ(files.contents("checkreg"), NewRegister);
  EXPECT_EQ(files.names(), std::vector<std::string>{"checkreg"});
}

// A file with other names is written over in place under the marker; a failure anywhere
// leaves it, once the next start has finished, old or new and whole, as the result said.
TEST(Commit, ARewriteInPlaceThatFailsAnywhereIsWholeAfterTheNextStart) {
  for (int failing = 1;; ++failing) {
    MemoryFileLayer disk;
    disk.put("checkreg", OldRegister);
    disk.setLinkCount("checkreg", 2);
    FaultyFileLayer files(disk);
    files.failOperation(failing);
    const bool written =
        writeFileAtomically(files, "checkreg", NewRegister) != CommitResult::Refused;
    if (files.failureCount() == 0) {
      EXPECT_TRUE(written);
      EXPECT_NE(std::find(files.log().begin(), files.log().end(), "rewrite checkreg"),
                files.log().end());
      break;
    }
    SCOPED_TRACE(files.log().back());
    recoverInterruptedCommit(disk);
    EXPECT_EQ(disk.contents("checkreg"), written ? NewRegister : OldRegister);
    EXPECT_EQ(disk.names(), std::vector<std::string>{"checkreg"});
  }
}

// A marker planted in the folder, or one cut short, moves nothing and is removed. Only the
// program's own temporary files are cleared away.
TEST(InterruptedCommit, AMarkerThatIsNotTheProgramsMovesNothing) {
  const std::string planted[] = {
      markerOf("rename ../balance aB3xY9\n"),      markerOf("rename /etc/passwd aB3xY9\n"),
      markerOf("rename account.dat aB3xY9\n"),     markerOf("rename checkreg ../../x\n"),
      markerOf("rename checkreg Q1w2E\n"),         markerOf("move checkreg Q1w2E3\n"),
      "tallymate commit\nrename balance aB3xY9\n", "",
  };
  for (const std::string& marker : planted) {
    SCOPED_TRACE(marker);
    MemoryFileLayer files = killedAfterTheTemporaryFiles();
    files.put("account.dat", "names");
    files.put("account.dat.tmp-aB3xY9", "planted");
    files.put("checkreg.tmp", "an old name, not the program's");
    files.put("tallymate.commit", marker);
    EXPECT_TRUE(recoverInterruptedCommit(files).finished);
    EXPECT_EQ(files.contents("balance"), OldBalance);
    EXPECT_EQ(files.contents("checkreg"), OldRegister);
    EXPECT_EQ(files.contents("account.dat"), "names");
    EXPECT_EQ(files.names(), (std::vector<std::string>{"account.dat", "account.dat.tmp-aB3xY9",
                                                       "balance", "checkreg", "checkreg.tmp"}));
  }
}

// A marker that cannot be read may name a commit still to be finished: nothing is touched,
// and no new commit is made over it.
TEST(InterruptedCommit, AnUnreadableMarkerStopsEveryCommit) {
  MemoryFileLayer disk = killedAfterTheTemporaryFiles();
  disk.put("tallymate.commit", markerOf(BothSteps));
  const std::vector<std::string> before = disk.names();
  FaultyFileLayer files(disk);
  files.failOperation(1);  // the reading of the marker
  const FileUpdate update{"checkreg", "newer"};
  EXPECT_EQ(commitFiles(files, std::span(&update, 1)), CommitResult::Refused);
  EXPECT_EQ(disk.contents("checkreg"), OldRegister);
  EXPECT_EQ(disk.names(), before);

  // Once it can be read, the commit it names is finished first.
  EXPECT_EQ(commitFiles(files, std::span(&update, 1)), CommitResult::Done);
  EXPECT_EQ(disk.contents("balance"), NewBalance);
  EXPECT_EQ(disk.contents("checkreg"), "newer");
  EXPECT_EQ(disk.names(), (std::vector<std::string>{"balance", "checkreg"}));
}

// A commit of several files names only the data files, so that the next start can finish it.
TEST(Commit, SeveralFilesOtherThanTheDataFilesAreRefused) {
  MemoryFileLayer files;
  const FileUpdate updates[] = {{"checkreg", NewRegister}, {"notes.txt", "x"}};
  EXPECT_EQ(commitFiles(files, updates), CommitResult::Refused);
  EXPECT_TRUE(files.names().empty());
  const FileUpdate archive[] = {{"CHKab12.ACV", "lines"}, {"balance", NewBalance}};
  EXPECT_EQ(commitFiles(files, archive), CommitResult::Done);
  EXPECT_EQ(files.names(), (std::vector<std::string>{"CHKab12.ACV", "balance"}));
}

}  // namespace
}  // namespace tally
