// Data files that are there but cannot be used: a register longer than the program holds, a
// file that cannot be read. The start-up says so, no save writes over them, Manual File Output
// says that nothing was saved, and E asks before the session's work is lost.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "files/disk_file_layer.h"
#include "files/register_line.h"
#include "support/case_name.h"
#include "support/screen_asserts.h"
#include "support/session_fixture.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

const std::string Banner = at(21, " --- TALLYMATE BALANCING PROGRAM ---");
const std::string Explanation[] = {
    at(10, "checkreg and balance will not be written over: the work of this"),
    at(10, "session cannot be saved, and E asks before it ends without saving."),
    at(10, "Mend the file and start tallymate again to save."),
};
const std::string PressAnyKey = at(26, " PRESS ANY KEY TO CONTINUE");

std::string registerFileOf(int records) {
  std::string contents;
  for (int k = 1; k <= records; ++k) {
    contents += registerLine({static_cast<float>(k), 1, static_cast<float>(k), "P"});
  }
  return contents;
}

const PauseSnapshot& lastPause(const SessionParts& f) {
  return f.console.pauseSnapshots().back();
}

TEST(UnusableDataFiles, ALongRegisterIsNoticedAndNeverWrittenOver) {
  SessionFixture f;
  const std::string longRegister = registerFileOf(250);
  f.files.put("checkreg", longRegister);
  f.files.put("balance", "99.5\r\n");

  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup) << "waits on the notice";
  const std::string notice = " checkreg holds 250 entries; the register holds at most 200";
  expectScreen(f, {{2, Banner},
                   {6, at(10, notice)},
                   {9, Explanation[0]},
                   {10, Explanation[1]},
                   {11, Explanation[2]},
                   {24, PressAnyKey}});
  expectColours(f, 6, 10, 69, WhiteOnRed);
  EXPECT_EQ(f.console.cellAt(6, 70).bg, 0);
  expectColours(f, 9, 10, 72, GreyOnBlack);
  EXPECT_EQ(f.console.beeps(), 1);

  // Manual File Output says that it saved nothing.
  f.console.type("  n9");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 0) << "no part of the file is taken";
  EXPECT_EQ(f.session.balance, 99.5f);
  EXPECT_EQ(trimmedRow(lastPause(f).screen, 17), at(10, " Files NOT Saved!"));
  expectColours(lastPause(f).screen, 17, 10, 27, WhiteOnRed);
  EXPECT_EQ(f.trimmedRow(17), "") << "the message is erased after its pause";

  // So does Sort Check File, which sorts nothing then.
  f.console.type("5");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::MainMenu);
  EXPECT_EQ(trimmedRow(lastPause(f).screen, 17), at(10, " Files NOT Saved!"));
  EXPECT_EQ(f.files.contents("checkreg"), longRegister);

  // E asks; "no" keeps the session, "yes" ends it without a save.
  f.addEntry(150001, 50, 10, "<< DEPOSIT >>");
  f.console.type("en");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::MainMenu);
  EXPECT_EQ(f.session.Register.entryCount(), 1);
  f.console.type("e");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::MainMenu), Screen::EndSession);
  EXPECT_EQ(f.trimmedRow(17), at(10, " Files NOT Saved!  END Anyway? <Y/N>"));
  f.console.type("y");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::EndSession), Screen::Exit);

  EXPECT_EQ(f.files.contents("checkreg"), longRegister);
  EXPECT_EQ(f.files.contents("balance"), "99.5\r\n");
  EXPECT_EQ(f.files.names(), (std::vector<std::string>{"balance", "checkreg"}));
}

TEST(UnusableDataFiles, ReadableFilesShowNoNotice) {
  SessionFixture f;
  f.files.put("checkreg", registerFileOf(200) + "\r\n");
  f.console.type(" ");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Startup);
  EXPECT_EQ(f.trimmedRow(7), at(10, " Do you want bold printing of Auto-Checks? <Y/N>"));
  EXPECT_EQ(f.session.Register.entryCount(), 200);
}

// Runs `read` in a child process of an ordinary user when this one is root, for whom no
// permission is ever denied, and returns what it returned; nothing when no such child can be
// made.
std::optional<std::string> asOrdinaryUser(const std::function<std::string()>& read) {
  if (::geteuid() != 0) {
    return read();
  }
  constexpr uid_t Nobody = 65534;
  int channel[2];
  if (::pipe(channel) != 0) {
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
      ::_exit(2);
    }
    const std::string result = read();
    const bool written =
        ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return result;
}

struct UnusableCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;
  std::string row6;
  std::string row8;
  bool asOrdinaryUser = false;
};

class UnusableFileOnDisk : public ::testing::TestWithParam<UnusableCase> {};

// The notice rows of a session started on the folder.
std::string noticeRows(const fs::path& folder) {
  DiskFileLayer files(folder);
  SessionParts f(files);
  f.console.type(" ");
  f.runUntilKeysEnd(Screen::Startup);
  return f.trimmedRow(6) + "\n" + f.trimmedRow(8) + "\n" + f.trimmedRow(24);
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_P(UnusableFileOnDisk, IsNamedWithItsReasonAndNeverWrittenOver) {
  const TemporaryFolder temporary("tallymate-unusable");
  const fs::path folder = temporary.path();
  std::ofstream(folder / "checkreg", std::ios::binary) << registerFileOf(3);
  std::ofstream(folder / "balance", std::ios::binary) << "5\r\n";
  GetParam().prepare(folder);
  const std::string expected = GetParam().row6 + "\n" + GetParam().row8 + "\n" + PressAnyKey;

  if (GetParam().asOrdinaryUser) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const auto rows = asOrdinaryUser([&folder] { return noticeRows(folder); });
    if (!rows) {
      GTEST_SKIP() << "no process of an ordinary user can be made here";
    }
    EXPECT_EQ(*rows, expected);
    return;
  }
  EXPECT_EQ(noticeRows(folder), expected);

  // Neither a save nor the end writes anything: the folder is as it was.
  const std::set<std::string> before = namesIn(folder);
  DiskFileLayer files(folder);
  SessionParts f(files);
  f.console.type("  n9ey");
  EXPECT_EQ(f.runUntilKeysEnd(Screen::Startup), Screen::Exit);
  EXPECT_EQ(namesIn(folder), before);
  if (fs::is_regular_file(folder / "balance")) {
    EXPECT_EQ(readFile(folder / "balance"), "5\r\n");
  }
  if (fs::is_regular_file(folder / "checkreg") && fs::file_size(folder / "checkreg") < 1024) {
    EXPECT_EQ(readFile(folder / "checkreg"), registerFileOf(3));
  }
}

const UnusableCase unusableCases[] = {
    {"a folder named balance",
     [](const fs::path& folder) {
       fs::remove(folder / "balance");
       fs::create_directory(folder / "balance");
     },
     at(10, " balance cannot be read: it is a folder"), ""},
    {"a FIFO named checkreg",
     [](const fs::path& folder) {
       fs::remove(folder / "checkreg");
       ASSERT_EQ(::mkfifo((folder / "checkreg").c_str(), 0600), 0);
     },
     at(10, " checkreg cannot be read: not a regular file"), ""},
    {"a checkreg larger than 16 MB",
     [](const fs::path& folder) { fs::resize_file(folder / "checkreg", MaxReadableFileSize + 1); },
     at(10, " checkreg cannot be read: larger than 16 MB"), ""},
    {"both files",
     [](const fs::path& folder) {
       fs::remove(folder / "checkreg");
       ASSERT_EQ(::mkfifo((folder / "checkreg").c_str(), 0600), 0);
       fs::remove(folder / "balance");
       fs::create_directory(folder / "balance");
     },
     at(10, " checkreg cannot be read: not a regular file"),
     at(10, " balance cannot be read: it is a folder")},
    {"a checkreg of NUL bytes",
     [](const fs::path& folder) {
       fs::resize_file(folder / "checkreg", 0);
       fs::resize_file(folder / "checkreg", 4096);
     },
     at(10, " checkreg cannot be read: not one of its lines is a register line"), ""},
    {"a checkreg of permission 000",
     [](const fs::path& folder) { fs::permissions(folder / "checkreg", fs::perms::none); },
     at(10, " checkreg cannot be read: permission denied"), "", true},
};

INSTANTIATE_TEST_SUITE_P(Session, UnusableFileOnDisk, ::testing::ValuesIn(unusableCases),
                         CaseName{});

}  // namespace
}  // namespace tally::test
