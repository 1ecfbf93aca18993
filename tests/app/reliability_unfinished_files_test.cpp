// Files the program finds in a state it must not work over: a data file whose look, opening or
// reading the system refuses (only "no such file" is a missing file), and an interrupted save
// that the start cannot finish, or finds changed since. The start-up names each one and why,
// no save writes over them, and E asks before the session's work is given up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/register_line.h"
#include "support/case_name.h"
#include "support/faulty_file_layer.h"
#include "support/memory_file_layer.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

const std::string Balance = "5\r\n";
const std::string Register =
    registerLine({12, 1, 2.5f, "OPEN"}) + registerLine({500013, 1, 7, "CLEARED"});
const std::string Archive = registerLine({1, 1, 1, "EARLIER"});
const std::string ArchiveName = "CHK0188.ACV";
const std::string Blocked = "checkreg and balance will not be written over: the work of this";

// The rows of the start-up notice from row 6, trimmed, up to the first empty one.
std::vector<std::string> noticeRows(const SessionParts& f) {
  std::vector<std::string> rows;
  for (int row = 6; row < 24 && !f.trimmedRow(row).empty(); ++row) {
    rows.push_back(f.trimmedRow(row));
  }
  return rows;
}

bool screenShows(const SessionParts& f, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (f.row(row).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string errorText(int error) {
  return std::strerror(error);
}

// --- A data file the system will not let the program read ----------------------------------

struct RefusedCase {
  std::string name;
  std::string file;
  MemoryFileLayer::Call call;
  int error;
  std::string reason;  // as the notice gives it; empty for the archive, which has none
};

class RefusedRead : public ::testing::TestWithParam<RefusedCase> {};

// After the start, Output Archive File for the month, Manual File Output, Sort Check File, and
// E answered yes: no file has changed, and every entry is still in the register.
TEST_P(RefusedRead, IsNeverTakenForAMissingFileNorWrittenOver) {
  const RefusedCase& c = GetParam();
  SessionFixture f;
  f.files.put("checkreg", Register);
  f.files.put("balance", Balance);
  f.files.put(ArchiveName, Archive);
  f.files.refuse(c.file, c.call, c.error);
  const std::vector<std::string> before = f.files.names();

  f.console.type(" ");
  f.runUntilKeysEnd(Screen::Startup);
  const bool registerFile = c.file != ArchiveName;
  if (registerFile) {
    ASSERT_EQ(noticeRows(f),
              std::vector<std::string>{at(10, " " + c.file + " cannot be read: " + c.reason)});
    EXPECT_TRUE(screenShows(f, Blocked));
    f.console.type(" ");
  }
  f.console.type("n64");
  f.console.typeLine("0188");
  f.runUntilKeysEnd(Screen::Startup);
  EXPECT_EQ(f.trimmedRow(15), "") << "the message is erased after its pause";
  EXPECT_EQ(f.files.contents(ArchiveName), Archive);
  if (!registerFile) {
    EXPECT_EQ(f.session.Register.entryCount(), 2) << "the cleared entry stays in the register";
  }
  f.console.type("095ey");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::RectifyMenu), Screen::Exit);

  EXPECT_EQ(f.files.names(), before);
  EXPECT_EQ(f.files.contents("checkreg"), Register);
  EXPECT_EQ(f.files.contents("balance"), Balance);
  EXPECT_EQ(f.files.contents(ArchiveName), Archive);
}

std::vector<RefusedCase> refusedCases() {
  using Call = MemoryFileLayer::Call;
  const std::pair<const char*, Call> calls[] = {
      {"stat", Call::Stat}, {"open", Call::Open}, {"read", Call::Read}};
  const std::pair<const char*, int> errors[] = {
      {"EIO", EIO}, {"ESTALE", ESTALE}, {"EACCES", EACCES}};
  std::vector<RefusedCase> cases;
  for (const std::string file : {"checkreg", "balance", ArchiveName.c_str()}) {
    for (const auto& [callName, call] : calls) {
      for (const auto& [errorName, error] : errors) {
        const bool denied = call == Call::Open && error == EACCES;
        const std::string reason =
            denied ? "permission denied" : "a read error (" + errorText(error) + ")";
        cases.push_back({file + " " + callName + " " + errorName, file, call, error, reason});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Reliability, RefusedRead, ::testing::ValuesIn(refusedCases()), CaseName{});

// A register file that could be read at the start but cannot be looked at when it is saved
// may have other names that a rename would leave old: the save is refused, not made by a
// rename.
TEST(RefusedLook, AtTheSaveRefusesItInsteadOfRenamingOverTheFile) {
  SessionFixture f;
  f.files.put("checkreg", Register);
  f.files.put("balance", Balance);
  f.files.setLinkCount("checkreg", 2);
  f.console.type(" n");
  f.runUntilKeysEnd(Screen::Startup);
  f.files.refuse("checkreg", MemoryFileLayer::Call::Stat, EIO);
  f.addEntry(150003, 50, 10, "<< DEPOSIT >>");
  f.console.type("9");
  f.runUntilKeysEnd(Screen::MainMenu);
  EXPECT_EQ(trimmedRow(f.console.pauseSnapshots().back().screen, 17), at(10, " Files NOT Saved!"));
  EXPECT_EQ(f.files.contents("checkreg"), Register);
  EXPECT_EQ(f.files.contents("balance"), Balance);
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"balance", "checkreg"}));
}

// --- An interrupted save that the start cannot finish ----------------------------------------

const std::string NewBalance = "9\r\n";
const std::string NewRegister = registerLine({12, 1, 2.5f, "OPEN"});
const std::string BalanceTemporary = "balance.tmp-AAAAAA";
const std::string RegisterTemporary = "checkreg.tmp-BBBBBB";

void write(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// What a kill leaves just before the register pair is renamed into place: the old pair, the
// new one beside it, and the marker naming both, with the size, time and inode of the old
// files.
void killedBeforeTheRenames(const fs::path& folder) {
  write(folder / "balance", Balance);
  write(folder / "checkreg", Register);
  write(folder / BalanceTemporary, NewBalance);
  write(folder / RegisterTemporary, NewRegister);
  DiskFileLayer files(folder);
  std::string marker = "tallymate commit 3\n";
  for (const auto& [name, tag] : {std::pair{"balance", "AAAAAA"}, {"checkreg", "BBBBBB"}}) {
    const FileInfo info = files.inspect(name);
    marker += std::string("rename ") + name + " " + tag + " " + std::to_string(info.size) + " " +
              std::to_string(info.modified) + " " + std::to_string(info.inode) + "\n";
  }
  write(folder / "tallymate.commit", marker + "end\n");
}

struct UnfinishedCase {
  std::string name;
  std::function<void(const fs::path&, FaultyFileLayer&)> prepare;
  std::vector<std::string> notice;           // the rows from row 6, trimmed
  bool savesBlocked;                         // and the register files not read
  std::map<std::string, std::string> after;  // the files after the session, by name
  bool finishedOnceLifted = false;           // the next start with the refusal lifted
};

class UnfinishedCommitAtStart : public ::testing::TestWithParam<UnfinishedCase> {};

// The small regular files of the folder and what they hold; the marker is only named.
std::map<std::string, std::string> regularFilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && fs::file_size(entry.path()) < 4096) {
      const std::string name = entry.path().filename().string();
      files[name] = name == "tallymate.commit" ? "" : readFile(entry.path());
    }
  }
  return files;
}

TEST_P(UnfinishedCommitAtStart, IsNamedWithItsReasonAndNoSaveMixesThePair) {
  const UnfinishedCase& c = GetParam();
  const TemporaryFolder temporary("tallymate-unfinished");
  const fs::path folder = temporary.path() / "work";
  fs::create_directory(folder);
  killedBeforeTheRenames(folder);
  DiskFileLayer disk(folder);
  FaultyFileLayer files(disk);
  c.prepare(folder, files);

  {
    SessionParts f(files);
    f.console.type(" ");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
    std::vector<std::string> expected;
    for (const std::string& row : c.notice) {
      expected.push_back(at(10, row));
    }
    EXPECT_EQ(noticeRows(f), expected);
    EXPECT_EQ(screenShows(f, Blocked), c.savesBlocked);
  }

  // The next start, and a session that saves and ends.
  {
    SessionParts f(files);
    f.console.type(c.savesBlocked ? "  n" : " n");
    ASSERT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::MainMenu);
    if (c.savesBlocked) {
      EXPECT_EQ(f.session.Register.entryCount(), 0) << "a pair that may be mixed is not read";
    }
    f.addEntry(150003, 50, 10, "<< DEPOSIT >>");
    f.console.type("9e");
    if (c.savesBlocked) {
      ASSERT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::EndSession) << "E asks";
      f.console.type("y");
      EXPECT_EQ(f.runUntilKeysEnd(Screen::EndSession), Screen::Exit);
    } else {
      EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::Exit);
    }
    EXPECT_EQ(regularFilesIn(folder), c.after);
  }

  if (c.finishedOnceLifted) {
    files.allowRenames();
    SessionParts f(files);
    f.console.type(" ");
    EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
    EXPECT_EQ(f.trimmedRow(7), at(10, " Do you want bold printing of Auto-Checks? <Y/N>"));
    EXPECT_EQ(regularFilesIn(folder), (std::map<std::string, std::string>{
                                          {"balance", NewBalance}, {"checkreg", NewRegister}}));
  }
}

const std::string Deposit = registerLine({150003, 50, 10, "<< DEPOSIT >>"});
const std::string ByHand = registerLine({14, 2, 3, "BY HAND"});

// The folder as the kill left it; the marker's contents are not compared.
const std::map<std::string, std::string> Untouched = {{"balance", Balance},
                                                      {"checkreg", Register},
                                                      {BalanceTemporary, NewBalance},
                                                      {RegisterTemporary, NewRegister},
                                                      {"tallymate.commit", ""}};

std::map<std::string, std::string> untouchedWith(const std::string& name,
                                                 std::optional<std::string> contents) {
  std::map<std::string, std::string> files = Untouched;
  if (contents) {
    files[name] = *contents;
  } else {
    files.erase(name);
  }
  return files;
}

const std::string CouldNotFinish = " An interrupted save could not be finished:";

const UnfinishedCase unfinishedCases[] = {
    {"checkreg that cannot be replaced (immutable)",
     [](const fs::path&, FaultyFileLayer& files) { files.refuseRenamesOnto("checkreg", EPERM); },
     {CouldNotFinish, " checkreg not put in place: operation not permitted"},
     true,
     // balance was put in place before checkreg was refused; the marker still names both.
     {{"balance", NewBalance},
      {"checkreg", Register},
      {RegisterTemporary, NewRegister},
      {"tallymate.commit", ""}},
     true},
    {"a folder made read-only after the crash",
     [](const fs::path&, FaultyFileLayer& files) { files.refuseRenamesOnto("", EROFS); },
     {CouldNotFinish, " balance not put in place: read-only file system"},
     true,
     Untouched,
     true},
    {"a marker that is a FIFO",
     [](const fs::path& folder, FaultyFileLayer&) {
       fs::remove(folder / "tallymate.commit");
       ASSERT_EQ(::mkfifo((folder / "tallymate.commit").c_str(), 0600), 0);
     },
     {CouldNotFinish, " tallymate.commit cannot be used: not a regular file"},
     true,
     untouchedWith("tallymate.commit", std::nullopt)},
    {"a marker that is a folder",
     [](const fs::path& folder, FaultyFileLayer&) {
       fs::remove(folder / "tallymate.commit");
       fs::create_directory(folder / "tallymate.commit");
     },
     {CouldNotFinish, " tallymate.commit cannot be used: not a regular file"},
     true,
     untouchedWith("tallymate.commit", std::nullopt)},
    {"a marker too large to be one",
     [](const fs::path& folder, FaultyFileLayer&) {
       fs::resize_file(folder / "tallymate.commit", MaxReadableFileSize + 1);
     },
     {CouldNotFinish, " tallymate.commit cannot be used: larger than 16 MB"},
     true,
     untouchedWith("tallymate.commit", std::nullopt)},
    {"a planted hard-linked temporary",
     [](const fs::path& folder, FaultyFileLayer&) {
       write(folder.parent_path() / "victim", "not a register\r\n");
       fs::remove(folder / RegisterTemporary);
       fs::create_hard_link(folder.parent_path() / "victim", folder / RegisterTemporary);
     },
     {CouldNotFinish, " checkreg.tmp-BBBBBB is not tallymate's: it has 2 names"},
     true,
     untouchedWith(RegisterTemporary, "not a register\r\n")},
    {"checkreg changed after the crash",
     [](const fs::path& folder, FaultyFileLayer&) {
       std::ofstream(folder / "checkreg", std::ios::binary | std::ios::app) << ByHand;
     },
     {" balance is kept as it was, to match.",
      "   The save's version of it is in balance.unfinished-save",
      " checkreg was changed after an interrupted save: kept.",
      "   The save's version of it is in checkreg.unfinished-save"},
     false,
     {{"balance", Balance},
      {"checkreg", Register + ByHand + Deposit},
      {"balance.unfinished-save", NewBalance},
      {"checkreg.unfinished-save", NewRegister}}},
    {"a marker of an earlier version",
     [](const fs::path& folder, FaultyFileLayer&) {
       write(folder / "tallymate.commit",
             "tallymate commit\nrename balance AAAAAA\nrename checkreg BBBBBB\nend\n");
     },
     {},
     false,
     {{"balance", NewBalance}, {"checkreg", NewRegister + Deposit}}},
};

INSTANTIATE_TEST_SUITE_P(Reliability, UnfinishedCommitAtStart, ::testing::ValuesIn(unfinishedCases),
                         CaseName{});

// --- Temporary files removed by the user after a kill ---------------------------------------

void removeTemporaries(const fs::path& folder) {
  std::vector<fs::path> temporaries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
      temporaries.push_back(entry.path());
    }
  }
  for (const fs::path& path : temporaries) {
    fs::remove(path);
  }
}

// The notice rows of a start on the folder, and the session left at the main menu.
std::vector<std::string> noticeOfAStart(FileLayer& files) {
  SessionParts f(files);
  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
  return noticeRows(f);
}

// The register, the balance and an archive of month 0188 in `folder`, after a session that
// did `work` at the main menu, archived that month and was killed at the first rename onto
// a name holding `refusedRename` (the files of the archive before it in place, the others
// still beside theirs).
template <typename Work>
void archiveKilledAtRename(const fs::path& folder, const std::string& refusedRename, Work work) {
  write(folder / "checkreg", Register);
  write(folder / "balance", Balance);
  write(folder / ArchiveName, Archive);
  DiskFileLayer disk(folder);
  FaultyFileLayer files(disk);
  files.refuseRenamesOnto(refusedRename, EPERM);
  SessionParts f(files);
  f.console.type(" n");
  work(f.console);
  f.console.type("64");
  f.console.typeLine("0188");
  f.runUntilKeysEnd(Screen::Startup);
}

// The archive is in place and the register file's new version is gone: the register file
// follows from the archive, so that no entry is in both.
TEST(RemovedTemporaries, AnArchiveWhoseRegisterFileIsGoneIsFinishedFromTheArchive) {
  const TemporaryFolder temporary("tallymate-removed");
  const fs::path folder = temporary.path();
  // The archive and the balance are in place, the register file is not (as a kill between
  // the renames leaves it).
  archiveKilledAtRename(folder, "checkreg", [](auto&) {});
  DiskFileLayer disk(folder);
  ASSERT_TRUE(fs::exists(folder / "tallymate.commit"));
  removeTemporaries(folder);

  EXPECT_EQ(noticeOfAStart(disk),
            (std::vector<std::string>{
                at(10, " checkreg was finished from CHK0188.ACV:"),
                at(10, "   its version of an interrupted archive was removed; taken out of it:"),
                at(10, "   1 cleared entry that CHK0188.ACV holds")}));
  EXPECT_EQ(regularFilesIn(folder),
            (std::map<std::string, std::string>{
                {"balance", Balance},
                {"checkreg", registerLine({12, 1, 2.5f, "OPEN"})},
                {ArchiveName, Archive + registerLine({13, 1, 7, "CLEARED"})}}));
}

struct ArchiveWorkCase {
  std::string name;
  std::string refusedRename;     // the kill came at the first rename onto this file
  std::string removedTemporary;  // the user removed the temporaries whose names begin so
};

class ArchiveWithUnsavedWork : public ::testing::TestWithParam<ArchiveWorkCase> {};

// A deposit entered in the session of the archive was only in the register file's lost new
// version, while the balance of the save counts it: the start says so instead of leaving the
// two files silently apart.
TEST_P(ArchiveWithUnsavedWork, SaysTheBalanceCountsWhatTheRegisterFileLost) {
  const ArchiveWorkCase& c = GetParam();
  const TemporaryFolder temporary("tallymate-removed");
  const fs::path folder = temporary.path();
  archiveKilledAtRename(folder, c.refusedRename, [](auto& console) {
    console.type("2");
    console.typeLine("12.34");
    console.type("yn");
  });
  DiskFileLayer disk(folder);
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(c.removedTemporary + ".tmp-")) {
      fs::remove(entry.path());
    }
  }

  EXPECT_EQ(noticeOfAStart(disk),
            (std::vector<std::string>{
                at(10, " checkreg was finished from CHK0188.ACV:"),
                at(10, "   its version of an interrupted archive was removed; taken out of it:"),
                at(10, "   1 cleared entry that CHK0188.ACV holds"),
                at(10, " balance is the interrupted archive's own; whatever its session"),
                at(10, "   entered and had not saved counts in it but is not in checkreg")}));
  EXPECT_EQ(regularFilesIn(folder),
            (std::map<std::string, std::string>{
                {"balance", "17.34\r\n"},
                {"checkreg", registerLine({12, 1, 2.5f, "OPEN"})},
                {ArchiveName, Archive + registerLine({13, 1, 7, "CLEARED"})}}));
}

const ArchiveWorkCase archiveWorkCases[] = {
    {"balance in place", "checkreg", "checkreg"},
    {"balance beside its file", "balance", "checkreg"},
};

INSTANTIATE_TEST_SUITE_P(Reliability, ArchiveWithUnsavedWork, ::testing::ValuesIn(archiveWorkCases),
                         CaseName{});

struct RemovedCase {
  std::string name;
  bool balancePlaced;  // put in place before the kill
  std::vector<std::string> notice;
  std::map<std::string, std::string> after;  // the files after the start, by name
  bool registerTemporaryOnly = false;        // the user removed only the register file's
};

class RemovedTemporaries : public ::testing::TestWithParam<RemovedCase> {};

// A save whose new versions are all gone changed nothing, and the start says so; one that had
// put the balance in place when the register file's new version went cannot be finished, and
// the pair is not used until the user has looked at it.
TEST_P(RemovedTemporaries, AreNamedAndNeverLeaveAMixedPairInUse) {
  const RemovedCase& c = GetParam();
  const TemporaryFolder temporary("tallymate-removed");
  const fs::path folder = temporary.path();
  killedBeforeTheRenames(folder);
  if (c.balancePlaced) {
    fs::rename(folder / BalanceTemporary, folder / "balance");
  }
  if (c.registerTemporaryOnly) {
    fs::remove(folder / RegisterTemporary);
  } else {
    removeTemporaries(folder);
  }
  DiskFileLayer files(folder);
  std::vector<std::string> expected;
  for (const std::string& row : c.notice) {
    expected.push_back(at(10, row));
  }
  EXPECT_EQ(noticeOfAStart(files), expected);
  EXPECT_EQ(regularFilesIn(folder), c.after);
}

const RemovedCase removedCases[] = {
    {"before any rename",
     false,
     {" balance is kept as it was before an interrupted save:",
      "   the save's version of it was removed before it was in place",
      " checkreg is kept as it was before an interrupted save:",
      "   the save's version of it was removed before it was in place"},
     {{"balance", Balance}, {"checkreg", Register}}},
    {"after the balance was renamed",
     true,
     {CouldNotFinish, " The interrupted save's version of checkreg was removed,",
      "   but these files already hold that save: balance",
      "   Remove tallymate.commit once the files agree again"},
     {{"balance", NewBalance}, {"checkreg", Register}, {"tallymate.commit", ""}}},
    {"before any rename, the balance's new version still there",
     false,
     {" checkreg is kept as it was before an interrupted save:",
      "   the save's version of it was removed before it was in place",
      " balance is kept as it was too, to match:", "   the save's version of it is dropped"},
     {{"balance", Balance}, {"checkreg", Register}},
     true},
};

INSTANTIATE_TEST_SUITE_P(Reliability, RemovedTemporaries, ::testing::ValuesIn(removedCases),
                         CaseName{});

}  // namespace
}  // namespace tally::test
