// What a save does to the folder beyond the new contents, on the real file system: links stay
// links, hard links stay one file, mode, owner and group are kept, new files are private, and
// nothing planted where a temporary file used to go is followed, written or waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "devices/clock.h"
#include "devices/printer.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/register_files.h"
#include "files/register_line.h"
#include "reconcile/archive_file.h"
#include "session/session.h"
#include "support/case_name.h"
#include "support/session_fixture.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

const std::string OldBalance = "1\r\n";
const std::string OldRegister = "000001,01,1,\"OLD                 \"\r\n";
const RegisterEntry NewEntry{7, 2, 3.5f, "NEW"};
const std::string NewBalance = "42\r\n";
const std::string NewRegister = registerLine(NewEntry);
const std::string Outside = "a file the user never named\n";

// The working folder of the program and another folder of the user's beside it.
struct Folders {
  fs::path work;
  fs::path elsewhere;
};

void put(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

void putOldPair(const Folders& f) {
  put(f.work / "balance", OldBalance);
  put(f.work / "checkreg", OldRegister);
}

struct stat statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

mode_t modeOf(const fs::path& path) {
  return statusOf(path).st_mode & 07777;
}

struct SideEffectCase {
  const char* name;
  void (*prepare)(const Folders&);
  void (*check)(const Folders&);
  bool needsSuperuser = false;
};

const SideEffectCase SideEffectCases[] = {
    {"symlinked checkreg and balance",
     [](const Folders& f) {
       put(f.elsewhere / "register.txt", OldRegister);
       put(f.elsewhere / "balance.txt", OldBalance);
       fs::create_symlink("../elsewhere/register.txt", f.work / "checkreg");
       fs::create_symlink(f.elsewhere / "balance.txt", f.work / "balance");
     },
     [](const Folders& f) {
       EXPECT_EQ(fs::read_symlink(f.work / "checkreg"), "../elsewhere/register.txt");
       EXPECT_EQ(fs::read_symlink(f.work / "balance"), f.elsewhere / "balance.txt");
       EXPECT_EQ(test::readFile(f.elsewhere / "register.txt"), NewRegister);
       EXPECT_EQ(test::readFile(f.elsewhere / "balance.txt"), NewBalance);
     }},
    {"a link to a link",
     [](const Folders& f) {
       put(f.work / "balance", OldBalance);
       put(f.elsewhere / "register.txt", OldRegister);
       fs::create_symlink("middle", f.work / "checkreg");
       fs::create_symlink(f.elsewhere / "register.txt", f.work / "middle");
     },
     [](const Folders& f) {
       EXPECT_EQ(fs::read_symlink(f.work / "checkreg"), "middle");
       EXPECT_TRUE(fs::is_symlink(f.work / "middle"));
       EXPECT_EQ(test::readFile(f.elsewhere / "register.txt"), NewRegister);
     }},
    {"hard links: every name sees the new contents",
     [](const Folders& f) {
       putOldPair(f);
       fs::create_hard_link(f.work / "checkreg", f.elsewhere / "register-copy");
     },
     [](const Folders& f) {
       EXPECT_EQ(test::readFile(f.elsewhere / "register-copy"), NewRegister);
       EXPECT_EQ(statusOf(f.work / "checkreg").st_ino,
                 statusOf(f.elsewhere / "register-copy").st_ino);
       EXPECT_EQ(statusOf(f.work / "checkreg").st_nlink, 2u);
     }},
    {"modes kept",
     [](const Folders& f) {
       putOldPair(f);
       fs::permissions(f.work / "checkreg", fs::perms::owner_read | fs::perms::owner_write);
       fs::permissions(f.work / "balance", static_cast<fs::perms>(0640));
     },
     [](const Folders& f) {
       EXPECT_EQ(modeOf(f.work / "checkreg"), 0600u);
       EXPECT_EQ(modeOf(f.work / "balance"), 0640u);
     }},
    {"owner and group kept",
     [](const Folders& f) {
       putOldPair(f);
       ASSERT_EQ(::chown((f.work / "checkreg").c_str(), 1234, 2345), 0);
       ASSERT_EQ(::chown((f.work / "balance").c_str(), 4321, 5432), 0);
     },
     [](const Folders& f) {
       EXPECT_EQ(statusOf(f.work / "checkreg").st_uid, 1234u);
       EXPECT_EQ(statusOf(f.work / "checkreg").st_gid, 2345u);
       EXPECT_EQ(statusOf(f.work / "balance").st_uid, 4321u);
       EXPECT_EQ(statusOf(f.work / "balance").st_gid, 5432u);
     },
     true},
    {"a planted link where the temporary file used to go",
     [](const Folders& f) {
       putOldPair(f);
       put(f.elsewhere / "victim", Outside);
       fs::create_symlink(f.elsewhere / "victim", f.work / "checkreg.tmp");
       fs::create_symlink(f.elsewhere / "victim", f.work / "balance.tmp");
     },
     [](const Folders& f) {
       EXPECT_EQ(test::readFile(f.elsewhere / "victim"), Outside);
       EXPECT_TRUE(fs::is_symlink(f.work / "checkreg.tmp"));
       EXPECT_FALSE(fs::is_symlink(f.work / "checkreg"));
     }},
    {"a FIFO where the temporary file used to go",
     [](const Folders& f) {
       putOldPair(f);
       ASSERT_EQ(::mkfifo((f.work / "checkreg.tmp").c_str(), 0600), 0);
       ASSERT_EQ(::mkfifo((f.work / "balance.tmp").c_str(), 0600), 0);
     },
     [](const Folders& f) {
       EXPECT_TRUE(fs::is_fifo(f.work / "checkreg.tmp"));
       EXPECT_TRUE(fs::is_fifo(f.work / "balance.tmp"));
     }},
    {"an old temporary file of that name is left alone",
     [](const Folders& f) {
       putOldPair(f);
       put(f.work / "checkreg.tmp", Outside);
     },
     [](const Folders& f) { EXPECT_EQ(test::readFile(f.work / "checkreg.tmp"), Outside); }},
    {"new files are private whatever the umask", [](const Folders&) {},
     [](const Folders& f) {
       EXPECT_EQ(modeOf(f.work / "checkreg"), 0600u);
       EXPECT_EQ(modeOf(f.work / "balance"), 0600u);
     }},
};

void PrintTo(const SideEffectCase& c, std::ostream* out) {
  *out << c.name;
}

class SaveSideEffects : public ::testing::TestWithParam<SideEffectCase> {
 protected:
  const test::TemporaryFolder root_{"tallymate-save"};
  const Folders folders_{root_.path() / "work", root_.path() / "elsewhere"};
};

TEST_P(SaveSideEffects, KeepWhatTheUserSetUp) {
  const SideEffectCase& c = GetParam();
  if (c.needsSuperuser && ::geteuid() != 0) {
    GTEST_SKIP() << "only the superuser can give a file to another user";
  }
  fs::create_directories(folders_.work);
  fs::create_directories(folders_.elsewhere);
  c.prepare(folders_);

  DiskFileLayer disk(folders_.work);
  test::SessionParts parts(disk);
  Session& session = parts.session;
  session.Register.append(NewEntry);
  session.balance = 42;
  // Nothing may wait on a FIFO: a save that blocks ends the test.
  const mode_t umaskBefore = ::umask(0);
  ::alarm(10);
  EXPECT_EQ(saveRegisterFiles(session), CommitResult::Done);
  ::alarm(0);
  ::umask(umaskBefore);

  EXPECT_EQ(test::readFile(folders_.work / "checkreg"), NewRegister);
  EXPECT_EQ(test::readFile(folders_.work / "balance"), NewBalance);
  c.check(folders_);
  for (const fs::path& folder : {folders_.work, folders_.elsewhere}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(TemporaryMark), std::string::npos) << "left behind: " << name;
      EXPECT_NE(name, CommitMarkerName);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveSideEffects, ::testing::ValuesIn(SideEffectCases),
                         test::CaseName{});

// The archive is written with the register files; a linked archive stays a link too.
TEST(ArchiveSideEffects, ALinkedArchiveStaysALink) {
  const test::TemporaryFolder root("tallymate-archive");
  const fs::path work = root.path() / "work";
  const fs::path elsewhere = root.path() / "elsewhere";
  fs::create_directories(work);
  fs::create_directories(elsewhere);
  put(elsewhere / "january.acv", "000050,05,10,\"FIRST               \"\r\n");
  fs::create_symlink(elsewhere / "january.acv", work / "CHK0188.ACV");

  DiskFileLayer disk(work);
  test::SessionParts parts(disk);
  Session& session = parts.session;
  session.Register.append({500101, 5, 12.5f, "ACME HARDWARE"});
  session.Register.append(NewEntry);
  session.balance = 42;
  EXPECT_EQ(archiveClearedEntries(session, "CHK0188.ACV"), CommitResult::Done);
  EXPECT_EQ(fs::read_symlink(work / "CHK0188.ACV"), elsewhere / "january.acv");
  EXPECT_EQ(test::readFile(elsewhere / "january.acv"),
            "000050,05,10,\"FIRST               \"\r\n"
            "000101,05,12.5,\"ACME HARDWARE       \"\r\n");
  EXPECT_EQ(test::readFile(work / "checkreg"), NewRegister);
  EXPECT_EQ(test::readFile(work / "balance"), NewBalance);
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tally
