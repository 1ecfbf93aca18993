// The claim on the working folder, against lock files that are not what they seem.
#include "files/folder_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, IsTakenOnAFolderWithoutALockFileAndLeavesAnEmptyFile) {
  const test::TemporaryFolder folder("tallymate-lock");
  {
    const FolderClaim claim = claimFolder(folder.path());
    EXPECT_EQ(claim.outcome, FolderClaim::Outcome::Claimed);
    EXPECT_TRUE(claim.lock.held());
    EXPECT_EQ(claimRefusal(claim), "");
  }
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  ASSERT_TRUE(fs::is_regular_file(lockFile));
  EXPECT_EQ(fs::file_size(lockFile), 0u);
  EXPECT_EQ(claimFolder(folder.path()).outcome, FolderClaim::Outcome::Claimed)
      << "a lock file left behind is taken again";
}

// What a user or a script may do to the lock file while a copy works.
struct LockFileChange {
  const char* name;
  std::function<void(const fs::path& lockFile)> change;
};

class ChangedLockFile : public ::testing::TestWithParam<LockFileChange> {};

// The folder itself stays claimed, and a second claim leaves it as it finds it; the lock file
// it could name the holder by is gone, so no process is named.
TEST_P(ChangedLockFile, LeavesTheFolderClaimed) {
  const test::TemporaryFolder folder("tallymate-lock");
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  const FolderClaim first = claimFolder(folder.path());
  ASSERT_EQ(first.outcome, FolderClaim::Outcome::Claimed);
  ASSERT_TRUE(first.lock.holdsFolder()) << "this file system locks folders";
  GetParam().change(lockFile);
  const auto before = test::folderFiles(folder.path());

  const FolderClaim second = claimFolder(folder.path());
  EXPECT_EQ(second.outcome, FolderClaim::Outcome::InUse);
  EXPECT_FALSE(second.lock.held());
  EXPECT_EQ(claimRefusal(second),
            "tallymate: another copy of tallymate is working in this folder\n");
  EXPECT_EQ(test::folderFiles(folder.path()), before) << "the refused claim touched nothing";
}

const LockFileChange lockFileChanges[] = {
    {"removed", [](const fs::path& lockFile) { fs::remove(lockFile); }},
    {"renamed", [](const fs::path& lockFile) { fs::rename(lockFile, lockFile.string() + ".old"); }},
    {"replaced by a new file",
     [](const fs::path& lockFile) {
       fs::remove(lockFile);
       std::ofstream{lockFile};
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, ChangedLockFile, ::testing::ValuesIn(lockFileChanges),
                         test::CaseName{});

TEST(FolderLock, EndsWithItsHolderAndIsNotHandedToCommands) {
  const test::TemporaryFolder folder("tallymate-lock");
  {
    const FolderClaim claim = claimFolder(folder.path());
    ASSERT_EQ(claim.outcome, FolderClaim::Outcome::Claimed);
    // Every descriptor of the folder or of its lock file closes when a printer command starts.
    const fs::path held = fs::canonical(folder.path());
    int heldOpen = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code unreadable;
      const fs::path target = fs::read_symlink(entry.path(), unreadable);
      if (target != held && target.parent_path() != held) {
        continue;
      }
      ++heldOpen;
      const int fd = std::stoi(entry.path().filename().string());
      EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << target;
    }
    EXPECT_EQ(heldOpen, 2) << "the folder and its lock file";
  }
  fs::remove(folder.path() / std::string(FolderLockFileName));
  EXPECT_EQ(claimFolder(folder.path()).outcome, FolderClaim::Outcome::Claimed)
      << "the folder is free once its holder is gone";
}

struct PlantedCase {
  const char* name;
  std::function<void(const fs::path& lockFile, const fs::path& folder)> plant;
  std::string refusal;
};

class PlantedLockFile : public ::testing::TestWithParam<PlantedCase> {};

// Each is refused rather than followed or locked: a link could lead elsewhere, a lock on a
// file of two names ends when the program closes the other name.
TEST_P(PlantedLockFile, IsNeverFollowedOrLockedAndTheClaimIsRefused) {
  const test::TemporaryFolder folder("tallymate-lock");
  const fs::path lockFile = folder.path() / std::string(FolderLockFileName);
  std::ofstream(folder.path() / "checkreg") << "001234,05,12.5,\"ACME HARDWARE       \"\r\n";
  GetParam().plant(lockFile, folder.path());
  const FolderClaim claim = claimFolder(folder.path());
  EXPECT_FALSE(claim.lock.held());
  EXPECT_EQ(claimRefusal(claim), "tallymate: " + GetParam().refusal + "\n");
  EXPECT_EQ(test::readFile(folder.path() / "checkreg"),
            "001234,05,12.5,\"ACME HARDWARE       \"\r\n");
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
}

const PlantedCase plantedCases[] = {
    {"a link to a file",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_symlink(folder / "checkreg", lockFile);
     },
     "tallymate.lock is a symbolic link; remove it to claim this folder"},
    {"a link to nowhere",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_symlink(folder / "elsewhere", lockFile);
     },
     "tallymate.lock is a symbolic link; remove it to claim this folder"},
    {"a second name of the register",
     [](const fs::path& lockFile, const fs::path& folder) {
       fs::create_hard_link(folder / "checkreg", lockFile);
     },
     "tallymate.lock is not a plain file of its own; remove it to claim this folder"},
    {"a FIFO",
     [](const fs::path& lockFile, const fs::path&) {
       ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
     },
     "tallymate.lock is not a plain file of its own; remove it to claim this folder"},
    {"a folder", [](const fs::path& lockFile, const fs::path&) { fs::create_directory(lockFile); },
     "cannot lock tallymate.lock: Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Files, PlantedLockFile, ::testing::ValuesIn(plantedCases),
                         test::CaseName{});

// The copies of the lock file tests below run as this user: the tests run as root, who may
// open any file.
constexpr uid_t UnprivilegedUser = 65534;

// What one copy got from its claim: the outcome and the refusal it would show.
struct CopyClaim {
  FolderClaim::Outcome outcome;
  std::string refusal;
};

// Waits for every copy, each of which must have ended well.
void reapCopies(const std::vector<pid_t>& children) {
  for (const pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed: " << status;
  }
}

// Runs `copies` copies of the claim on `folder` at once, each a process of the unprivileged
// user that holds what it got until every copy has answered.
std::vector<CopyClaim> claimAtOnce(const fs::path& folder, int copies) {
  int start[2];
  int release[2];
  int answers[2];
  if (::pipe(start) != 0 || ::pipe(release) != 0 || ::pipe(answers) != 0) {
    ADD_FAILURE() << "no pipes";
    return {};
  }
  std::vector<pid_t> children;
  for (int copy = 0; copy < copies; ++copy) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      ::close(release[1]);
      ::close(answers[0]);
      ::alarm(30);  // a bound on the copy's life, whatever the test does
      if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedUser) != 0 ||
          ::setuid(UnprivilegedUser) != 0) {
        ::_exit(2);
      }
      char byte = 0;
      static_cast<void>(::read(start[0], &byte, 1));  // all copies start when it closes
      const FolderClaim claim = claimFolder(folder);
      // One write of less than a pipe's atomic size: the answers do not mix.
      const std::string answer =
          std::to_string(static_cast<int>(claim.outcome)) + "|" + claimRefusal(claim);
      static_cast<void>(::write(answers[1], answer.data(), answer.size()));
      static_cast<void>(::read(release[0], &byte, 1));
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(release[0]);
  ::close(answers[1]);
  ::close(start[1]);
  std::vector<CopyClaim> claims;
  std::string pending;
  while (static_cast<int>(claims.size()) < copies) {
    pollfd answer{answers[0], POLLIN, 0};
    char buffer[4096];
    const ssize_t got =
        ::poll(&answer, 1, 10000) == 1 ? ::read(answers[0], buffer, sizeof buffer) : 0;
    if (got <= 0) {
      ADD_FAILURE() << "only " << claims.size() << " of " << copies << " copies answered";
      break;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    // Every answer ends with the refusal's line end, or right after the bar when it has none.
    for (std::size_t bar; (bar = pending.find('|')) != std::string::npos;) {
      const int outcome = std::stoi(pending.substr(0, bar));
      std::size_t end = bar + 1;
      if (static_cast<FolderClaim::Outcome>(outcome) == FolderClaim::Outcome::Claimed ||
          static_cast<FolderClaim::Outcome>(outcome) == FolderClaim::Outcome::NotWritable) {
        claims.push_back({static_cast<FolderClaim::Outcome>(outcome), ""});
      } else {
        end = pending.find('\n', bar);
        if (end == std::string::npos) {
          break;
        }
        claims.push_back(
            {static_cast<FolderClaim::Outcome>(outcome), pending.substr(bar + 1, end - bar)});
        ++end;
      }
      pending.erase(0, end);
    }
  }
  ::close(release[1]);
  ::close(answers[0]);
  reapCopies(children);
  return claims;
}

struct ForeignLockFileCase {
  const char* name;
  // Makes the user's folder (as root) and the lock file in it.
  std::function<void(const fs::path& folder, const fs::path& lockFile)> prepare;
  // Claimed: one copy claims the folder and every other is refused as InUse. Otherwise every
  // copy gets this outcome.
  FolderClaim::Outcome outcome;
};

class ForeignLockFile : public ::testing::TestWithParam<ForeignLockFileCase> {};

// However the lock file came to be one the user cannot open, copies that race for a folder
// the user can write never both claim it; only a folder that cannot be written is worked in
// without a claim.
TEST_P(ForeignLockFile, NeverLetsTwoCopiesIn) {
  const test::TemporaryFolder temporary("tallymate-lock");
  ASSERT_EQ(::chmod(temporary.path().c_str(), 0755), 0);
  const fs::path folder = temporary.path() / "work";
  const fs::path lockFile = folder / std::string(FolderLockFileName);
  fs::create_directory(folder);
  GetParam().prepare(folder, lockFile);

  constexpr int Copies = 4;
  const std::vector<CopyClaim> claims = claimAtOnce(folder, Copies);
  ASSERT_EQ(claims.size(), static_cast<std::size_t>(Copies));
  int claimed = 0;
  int expected = 0;
  for (const CopyClaim& claim : claims) {
    if (GetParam().outcome == FolderClaim::Outcome::Claimed) {
      claimed += claim.outcome == FolderClaim::Outcome::Claimed ? 1 : 0;
      EXPECT_TRUE(claim.outcome == FolderClaim::Outcome::Claimed ||
                  claim.outcome == FolderClaim::Outcome::InUse)
          << claim.refusal;
    } else {
      // A copy that looks while another holds the folder for the moment it takes to see
      // that it cannot claim it is refused as well.
      expected += claim.outcome == GetParam().outcome ? 1 : 0;
      EXPECT_TRUE(claim.outcome == GetParam().outcome ||
                  claim.outcome == FolderClaim::Outcome::InUse)
          << claim.refusal;
    }
    if (claim.outcome == FolderClaim::Outcome::Unopenable) {
      EXPECT_EQ(claim.refusal,
                "tallymate: tallymate.lock in this folder cannot be opened (Permission denied) "
                "and cannot be replaced; remove it (its owner or root can) to claim this "
                "folder\n");
    }
  }
  struct stat status {};
  ASSERT_EQ(::lstat(lockFile.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  if (GetParam().outcome != FolderClaim::Outcome::Claimed) {
    EXPECT_GE(expected, 1);
  } else {
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(status.st_uid, UnprivilegedUser) << "the lock file was replaced by the user's own";
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{std::string(FolderLockFileName)})
      << "no new lock file is left beside it";
}

void makeFile(const fs::path& path, uid_t owner, mode_t mode) {
  std::ofstream{path};
  ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

void giveFolder(const fs::path& folder, uid_t owner, mode_t mode) {
  ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

const ForeignLockFileCase foreignLockFileCases[] = {
    {"left by a run as root",
     [](const fs::path& folder, const fs::path& lockFile) {
       giveFolder(folder, UnprivilegedUser, 0755);
       makeFile(lockFile, 0, 0644);
     },
     FolderClaim::Outcome::Claimed},
    {"set to mode 000 by the user",
     [](const fs::path& folder, const fs::path& lockFile) {
       giveFolder(folder, UnprivilegedUser, 0755);
       makeFile(lockFile, UnprivilegedUser, 0);
     },
     FolderClaim::Outcome::Claimed},
    // The sticky bit keeps another user's file from being replaced: every copy is refused.
    {"of root in a shared folder with the sticky bit",
     [](const fs::path& folder, const fs::path& lockFile) {
       giveFolder(folder, 0, 01777);
       makeFile(lockFile, 0, 0644);
     },
     FolderClaim::Outcome::Unopenable},
    {"of root in a folder the user cannot write",
     [](const fs::path& folder, const fs::path& lockFile) {
       giveFolder(folder, 0, 0755);
       makeFile(lockFile, 0, 0644);
     },
     FolderClaim::Outcome::NotWritable},
};

INSTANTIATE_TEST_SUITE_P(Files, ForeignLockFile, ::testing::ValuesIn(foreignLockFileCases),
                         test::CaseName{});

// A user's answer to the claim, run in a process of that user.
struct UserClaim {
  uid_t user;
  FolderClaim::Outcome outcome;
  std::string refusal;
};

// Runs one copy of the claim on `folder` for each of `users`, each a process of that user that
// holds what it got until all have answered. In turn: `beforeEach` runs before each copy
// starts, and each answers before the next starts. At once: `beforeEach` runs once, and all
// start together.
std::vector<UserClaim> claimAsUsers(const fs::path& folder, const std::vector<uid_t>& users,
                                    bool atOnce, const std::function<void()>& beforeEach) {
  int start[2];
  int release[2];
  if (::pipe(start) != 0 || ::pipe(release) != 0) {
    ADD_FAILURE() << "no pipes";
    return {};
  }
  const auto readAnswer = [](int fd, uid_t user) {
    std::string answer;
    char buffer[512];
    pollfd more{fd, POLLIN, 0};
    for (ssize_t got = 1; got > 0;) {
      got = ::poll(&more, 1, 10000) == 1 ? ::read(fd, buffer, sizeof buffer) : -1;
      answer.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    }
    ::close(fd);
    const std::size_t bar = answer.find('|');
    if (bar == std::string::npos) {
      ADD_FAILURE() << "a copy of user " << user << " did not answer";
      return UserClaim{user, FolderClaim::Outcome::Failed, "no answer"};
    }
    return UserClaim{user, static_cast<FolderClaim::Outcome>(std::stoi(answer.substr(0, bar))),
                     answer.substr(bar + 1)};
  };
  if (atOnce) {
    beforeEach();
  }
  std::vector<pid_t> children;
  std::vector<int> answers;
  std::vector<UserClaim> claims;
  for (const uid_t user : users) {
    if (!atOnce) {
      beforeEach();
    }
    int answer[2];
    if (::pipe(answer) != 0) {
      ADD_FAILURE() << "no pipe";
      break;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      ::close(release[1]);
      ::close(answer[0]);
      ::alarm(30);  // a bound on the copy's life, whatever the test does
      if (user != 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
        ::_exit(2);
      }
      char byte = 0;
      if (atOnce) {
        static_cast<void>(::read(start[0], &byte, 1));  // all copies start when it closes
      }
      const FolderClaim claim = claimFolder(folder);
      const std::string said =
          std::to_string(static_cast<int>(claim.outcome)) + "|" + claimRefusal(claim);
      static_cast<void>(::write(answer[1], said.data(), said.size()));
      ::close(answer[1]);
      static_cast<void>(::read(release[0], &byte, 1));
      ::_exit(0);
    }
    ::close(answer[1]);
    children.push_back(child);
    if (atOnce) {
      answers.push_back(answer[0]);
    } else {
      claims.push_back(readAnswer(answer[0], user));
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  for (std::size_t copy = 0; copy < answers.size(); ++copy) {
    claims.push_back(readAnswer(answers[copy], users[copy]));
  }
  ::close(release[0]);
  ::close(release[1]);
  reapCopies(children);
  return claims;
}

struct UnreadableFolderCase {
  const char* name;
  uid_t owner;
  mode_t mode;
};

class UnreadableFolder : public ::testing::TestWithParam<UnreadableFolderCase> {};

// A folder the user may write and search but not read cannot be locked by that user, and the
// lock file alone would let a second copy in once someone removes it: the user is refused
// with the reason, and the copies that can read the folder claim it one at a time.
TEST_P(UnreadableFolder, NeverLetsTwoCopiesInWhateverBecomesOfTheLockFile) {
  const test::TemporaryFolder temporary("tallymate-lock");
  ASSERT_EQ(::chmod(temporary.path().c_str(), 0755), 0);
  const fs::path folder = temporary.path() / "work";
  const fs::path lockFile = folder / std::string(FolderLockFileName);
  fs::create_directory(folder);
  giveFolder(folder, GetParam().owner, GetParam().mode);
  const auto removeLockFile = [&lockFile] { fs::remove(lockFile); };
  const std::string unreadable =
      "tallymate: this folder cannot be opened for reading (Permission denied), so it cannot be "
      "claimed against a second copy; work in a folder you may read\n";

  const std::vector<uid_t> users = {UnprivilegedUser, 0, UnprivilegedUser, 0};
  for (const bool atOnce : {false, true}) {
    const std::vector<UserClaim> claims = claimAsUsers(folder, users, atOnce, removeLockFile);
    ASSERT_EQ(claims.size(), users.size());
    int claimed = 0;
    for (const UserClaim& claim : claims) {
      claimed += claim.outcome == FolderClaim::Outcome::Claimed ? 1 : 0;
      if (claim.user == UnprivilegedUser) {
        EXPECT_EQ(claim.outcome, FolderClaim::Outcome::FolderUnreadable) << claim.refusal;
        EXPECT_EQ(claim.refusal, unreadable);
      } else {
        EXPECT_TRUE(claim.outcome == FolderClaim::Outcome::Claimed ||
                    claim.outcome == FolderClaim::Outcome::InUse)
            << claim.refusal;
      }
    }
    EXPECT_EQ(claimed, 1) << (atOnce ? "at once" : "in turn");
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{std::string(FolderLockFileName)})
      << "a refused copy leaves nothing behind";
}

// The owner of the folder, who may read it, is another user than both copies.
constexpr uid_t ThirdUser = 65533;

const UnreadableFolderCase unreadableFolderCases[] = {
    {"0733 of root", 0, 0733},
    {"1733 of root", 0, 01733},
    {"0733 of a third user", ThirdUser, 0733},
    {"1733 of a third user", ThirdUser, 01733},
};

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFolder, ::testing::ValuesIn(unreadableFolderCases),
                         test::CaseName{});

}  // namespace
}  // namespace tally
