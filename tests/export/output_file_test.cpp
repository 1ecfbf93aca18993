// Where `tallymate export -o FILE` writes, tried on the real file system: the data files of
// any register folder and the program's own files by name (present or not), by another name
// (a hard link, a symbolic link) and through a link that flips while the export runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "export/output_file.h"
#include "support/case_name.h"
#include "support/export_folders.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NotWrittenOver = "it is not written over";

ProgramRun runExport(const fs::path& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {TALLYMATE_BINARY, "export"});
  return runProgramIn(folder, arguments);
}

TEST(ExportOutputFile, TheNamesOfARegisterFolderAndOfTheProgramAreNeverTargets) {
  for (const char* name :
       {"checkreg", "balance", "account.dat", "autochk.dat", "accthelp.mnu", "statement.seen",
        "CHK0127.ACV", "CHKab12.ACV", "tallymate.lock", "tallymate.commit", "printer.prn",
        "checkreg.tmp-a1B2c3", "balance.tmp-ZZZZZZ", "CHK0127.ACV.tmp-000000",
        "checkreg.unfinished-save", "balance.unfinished-save-2"}) {
    EXPECT_TRUE(isRegisterFolderFileName(name)) << name;
  }
  for (const char* name :
       {"register.journal", "checkreg.journal", "my.balance", "CHK0127.ACV.bak", "checkreg.tmp-ABC",
        "report.tmp-ABCDEFG", "printer.prn.old", "checkreg.unfinished-saves"}) {
    EXPECT_FALSE(isRegisterFolderFileName(name)) << name;
  }
}

struct Target {
  std::string name;
  // Makes the target in `elsewhere` (another folder, the data folder beside it) and gives
  // the -o argument.
  std::function<std::string(const fs::path& data, const fs::path& elsewhere)> make;
  // "{other}" stands for the other folder's real path.
  std::string problem;
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

class ExportRefusedTarget : public ::testing::TestWithParam<Target> {};

TEST_P(ExportRefusedTarget, IsLeftAsItWasAndNothingIsWritten) {
  const TemporaryFolder data("export-target-data");
  const TemporaryFolder other("export-target-other-folder");
  const TemporaryFolder elsewhere("export-target-elsewhere");
  writeFiles(data.path(), exampleFolder());
  writeFiles(other.path(), exampleFolder());
  writeFiles(other.path(), {{"tallymate.lock", ""}, {"printer.prn", "printed checks"}});
  const std::string target = GetParam().make(other.path(), elsewhere.path());
  const FolderFiles dataBefore = folderFiles(data.path());
  const FolderFiles otherBefore = folderFiles(other.path());
  const FolderFiles elsewhereBefore = folderFiles(elsewhere.path());

  const ProgramRun run = runExport(data.path(), {"-o", target});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  std::string problem = GetParam().problem;
  if (const std::size_t at = problem.find("{other}"); at != std::string::npos) {
    problem.replace(at, 7, fs::canonical(other.path()).string());
  }
  EXPECT_EQ(run.errors, "tallymate export: " + target + ": " + problem + "\n");
  EXPECT_EQ(folderFiles(data.path()), dataBefore);
  EXPECT_EQ(folderFiles(other.path()), otherBefore);
  EXPECT_EQ(folderFiles(elsewhere.path()), elsewhereBefore);
}

const std::string FolderFile =
    "is a file of a register folder or of tallymate itself; " + std::string(NotWrittenOver);

std::string inOther(const fs::path& other, const fs::path&, const char* name) {
  return (other / name).string();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ExportRefusedTarget,
    ::testing::Values(
        Target{"another folders register",
               [](const fs::path& o, const fs::path& e) { return inOther(o, e, "checkreg"); },
               FolderFile},
        Target{"another folders archive not yet written",
               [](const fs::path& o, const fs::path& e) { return inOther(o, e, "CHK0999.ACV"); },
               FolderFile},
        Target{"another folders statement file not yet written",
               [](const fs::path& o, const fs::path& e) { return inOther(o, e, "statement.seen"); },
               FolderFile},
        Target{"the lock file",
               [](const fs::path& o, const fs::path& e) { return inOther(o, e, "tallymate.lock"); },
               FolderFile},
        Target{
            "the commit marker not yet written",
            [](const fs::path& o, const fs::path& e) { return inOther(o, e, "tallymate.commit"); },
            FolderFile},
        Target{"the printer file",
               [](const fs::path& o, const fs::path& e) { return inOther(o, e, "printer.prn"); },
               FolderFile},
        Target{"a saves temporary",
               [](const fs::path& o, const fs::path& e) {
                 return inOther(o, e, "checkreg.tmp-Q1w2E3");
               },
               FolderFile},
        Target{"a symbolic link to another folders register",
               [](const fs::path& o, const fs::path& e) {
                 fs::create_symlink(o / "checkreg", e / "report.journal");
                 return (e / "report.journal").string();
               },
               "leads to {other}/checkreg, which " + FolderFile},
        Target{"a hard link to another folders balance",
               [](const fs::path& o, const fs::path& e) {
                 fs::create_hard_link(o / "balance", e / "report.journal");
                 return (e / "report.journal").string();
               },
               "has more than one name (hard links), and one of them may be a data file; " +
                   std::string(NotWrittenOver)},
        Target{"a symbolic link to a file that does not exist",
               [](const fs::path&, const fs::path& e) {
                 fs::create_symlink(e / "missing.journal", e / "report.journal");
                 return (e / "report.journal").string();
               },
               "is a symbolic link to a file that does not exist; it is not followed"}),
    CaseName{});

// The name stands for a regular file one moment and for a link to checkreg the next, flipped
// by rename as fast as it goes while the export runs again and again: whichever it finds,
// checkreg keeps its contents.
TEST(ExportOutputFile, ANameThatFlipsToALinkToTheRegisterNeverReplacesIt) {
  const TemporaryFolder data("export-flip-data");
  const TemporaryFolder elsewhere("export-flip-elsewhere");
  writeFiles(data.path(), exampleFolder());
  const fs::path target = elsewhere.path() / "report.journal";
  const fs::path asFile = elsewhere.path() / "as-file";
  const fs::path asLink = elsewhere.path() / "as-link";

  std::atomic<bool> stop = false;
  std::thread flipper([&] {
    for (bool link = false; !stop; link = !link) {
      std::error_code error;
      if (link) {
        fs::create_symlink(data.path() / "checkreg", asLink, error);
        fs::rename(asLink, target, error);
      } else {
        writeFiles(elsewhere.path(), {{"as-file", "an older export"}});
        fs::rename(asFile, target, error);
      }
    }
  });
  int written = 0;
  int refused = 0;
  for (int run = 0; run < 60; ++run) {
    const ProgramRun exported = runExport(data.path(), {"-o", target.string()});
    (exported.status == 0 ? written : refused) += 1;
    ASSERT_EQ(readFile(data.path() / "checkreg"), exampleFolder().at("checkreg")) << run;
  }
  stop = true;
  flipper.join();
  EXPECT_EQ(written + refused, 60);
  EXPECT_EQ(folderFiles(data.path()), exampleFolder());
}

}  // namespace
}  // namespace tally::test
