// The export subcommand from outside: its arguments, -o FILE written whole or not at all, and
// bad input reported with its file and line, exit status 1 and nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "files/folder_lock.h"
#include "support/case_name.h"
#include "support/export_folders.h"
#include "support/program_run.h"
#include "support/temporary_folder.h"

namespace tally::test {
namespace {

namespace fs = std::filesystem;

ProgramRun runExport(const fs::path& folder, std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), {TALLYMATE_BINARY, "export"});
  return runProgramIn(folder, arguments);
}

TEST(ExportCommand, HelpUsageAndTheProgramsHelp) {
  const TemporaryFolder folder("export-arguments");
  for (const std::string option : {"--help", "-h"}) {
    const ProgramRun help = runExport(folder.path(), {option});
    EXPECT_EQ(help.status, 0) << option;
    EXPECT_TRUE(help.output.starts_with("Usage: tallymate export ")) << option << help.output;
    EXPECT_NE(help.output.find("tallymate export | hledger -f - bal"), std::string::npos);
  }
  const ProgramRun programHelp = runProgramIn(folder.path(), {TALLYMATE_BINARY, "--help"});
  EXPECT_NE(programHelp.output.find("tallymate export"), std::string::npos);
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string wrong;
};

TEST(ExportCommand, AUsageErrorSaysWhatWasWrongAndWhereHelpIs) {
  const TemporaryFolder folder("export-usage");
  writeFiles(folder.path(), exampleFolder());
  for (const UsageCase& usage : std::vector<UsageCase>{
           {{"--bogus"}, "unrecognized option '--bogus'"},
           {{"-x"}, "invalid option -- 'x'"},
           {{"-o"}, "option requires an argument -- 'o'"},
           {{"--output"}, "option '--output' requires an argument"},
           {{"--format"}, "option '--format' requires an argument"},
           {{"--format", "xml"}, "unknown format 'xml' (journal, csv or beancount)"},
           {{"-o", ""}, "option '-o' needs a file name"},
           {{"journal"}, "extra operand 'journal'"},
           {{"--", "--help"}, "extra operand '--help'"}}) {
    const ProgramRun run = runExport(folder.path(), usage.arguments);
    EXPECT_EQ(run.status, 2) << usage.wrong;
    EXPECT_EQ(run.errors, "tallymate: " + usage.wrong +
                              "\nTry 'tallymate export --help' for more information.\n");
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(folderFiles(folder.path()), exampleFolder()) << "no usage error writes a file";
}

TEST(ExportCommand, EveryFormOfTheOutputOptionWritesTheSameFile) {
  const TemporaryFolder folder("export-output-forms");
  writeFiles(folder.path(), exampleFolder());
  const std::string journal = runExport(folder.path()).output;
  ASSERT_FALSE(journal.empty());
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-o", "a.journal"},
                                             {"-oa.journal"},
                                             {"--output", "a.journal"},
                                             {"--output=a.journal"},
                                             {"--format=journal", "--out=a.journal"}}) {
    std::filesystem::remove(folder.path() / "a.journal");
    const ProgramRun run = runExport(folder.path(), arguments);
    EXPECT_EQ(run.status, 0) << arguments.front() << run.errors;
    EXPECT_EQ(readFile(folder.path() / "a.journal"), journal) << arguments.front();
  }
}

TEST(ExportCommand, TheReadmeExamplePipesIntoHledger) {
  const TemporaryFolder folder("export-pipe");
  writeFiles(folder.path(), exampleFolder());
  const ProgramRun run = runProgramIn(
      folder.path(),
      {"sh", "-c",
       std::string("'") + TALLYMATE_BINARY + "' export | hledger -f - bal Assets:Checking"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("$3127.46  Assets:Checking"), std::string::npos) << run.output;
}

// An export written into the working folder touches nothing else there, not the temporary
// file of a save that a running copy is about to put in place.
TEST(ExportCommand, AnOutputFileInTheWorkingFolderLeavesASaveInProgressAlone) {
  const TemporaryFolder folder("export-beside-a-save");
  writeFiles(folder.path(), exampleFolder());
  writeFiles(folder.path(), {{"checkreg.tmp-ABCDEF", "001234,05,12.5,\"A\"\r\n"}});
  FolderFiles expected = folderFiles(folder.path());

  const ProgramRun written = runExport(folder.path(), {"-o", "out.journal"});
  EXPECT_EQ(written.status, 0) << written.errors;
  expected["out.journal"] = readFile(folder.path() / "out.journal");
  EXPECT_EQ(folderFiles(folder.path()), expected);
}

// Until the program finishes a save that a kill interrupted, the files may be some old and
// some new: an archive's entries in both the archive and checkreg. The export reads none.
TEST(ExportCommand, ASaveThatDidNotFinishStopsTheExport) {
  const TemporaryFolder folder("export-unfinished-save");
  writeFiles(folder.path(), exampleFolder());
  writeFiles(folder.path(), {{"tallymate.commit", "checkreg\ncheckreg.tmp-ABCDEF\n"},
                             {"checkreg.tmp-ABCDEF", "001234,05,12.5,\"A\"\r\n"}});
  const FolderFiles before = folderFiles(folder.path());
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"-o", "out.journal"}}) {
    const ProgramRun run = runExport(folder.path(), arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "tallymate export: a save that did not finish (tallymate.commit) is in this folder; "
              "start tallymate here once to finish it, then export again\n");
  }
  EXPECT_EQ(folderFiles(folder.path()), before);
}

// A running copy of the program holds the folder: the export reads what was saved and says
// that the rest is not in it.
TEST(ExportCommand, ARunningCopyIsNamedAndTheSavedFilesAreExported) {
  const TemporaryFolder folder("export-running-copy");
  writeFiles(folder.path(), exampleFolder());
  const std::string alone = runExport(folder.path()).output;
  const FolderClaim running = claimFolder(folder.path());
  ASSERT_EQ(running.outcome, FolderClaim::Outcome::Claimed);
  const ProgramRun run = runExport(folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "tallymate export: another copy of tallymate (process " +
                            std::to_string(::getpid()) +
                            ") is working in this folder: what it has not saved yet is not in "
                            "this export\n");
  EXPECT_EQ(run.output, alone);
}

// Checks printing into printer.prn while the export reads the folder change nothing the export
// reads: it runs through every time.
TEST(ExportCommand, FilesTheExportDoesNotReadMayChangeWhileItRuns) {
  const TemporaryFolder folder("export-beside-printing");
  writeFiles(folder.path(), exampleFolder());
  std::atomic<bool> stop = false;
  std::thread printing([&] {
    std::ofstream printer(folder.path() / "printer.prn", std::ios::binary);
    while (!stop) {
      printer << "PAY TO THE ORDER OF\r\n" << std::flush;
    }
  });
  int exported = 0;
  for (int run = 0; run < 20; ++run) {
    const ProgramRun result = runExport(folder.path());
    exported += result.status == 0 ? 1 : 0;
    EXPECT_EQ(result.errors, "") << run;
  }
  stop = true;
  printing.join();
  EXPECT_EQ(exported, 20);
}

TEST(ExportCommand, OutputFileIsWrittenWholeAndNeverOverADataFile) {
  const TemporaryFolder folder("export-output");
  const TemporaryFolder elsewhere("export-output-elsewhere");
  writeFiles(folder.path(), exampleFolder());
  const FolderFiles before = folderFiles(folder.path());
  const std::string journal = runExport(folder.path()).output;
  ASSERT_FALSE(journal.empty());

  const fs::path target = elsewhere.path() / "register.journal";
  writeFiles(elsewhere.path(), {{"register.journal", "an older export"}});
  const ProgramRun written = runExport(folder.path(), {"-o", target.string()});
  EXPECT_EQ(written.status, 0) << written.errors;
  EXPECT_EQ(readFile(target), journal);
  EXPECT_EQ(folderFiles(elsewhere.path()), (FolderFiles{{"register.journal", journal}}))
      << "no temporary file is left";

  const ProgramRun csv = runExport(folder.path(), {"--format=csv", "-o", target.string()});
  EXPECT_EQ(csv.status, 0) << csv.errors;
  EXPECT_EQ(readFile(target).substr(0, 5), "date,");

  fs::create_symlink(folder.path() / "checkreg", elsewhere.path() / "link");
  for (const std::string& name :
       std::vector<std::string>{"checkreg", "CHK1126.ACV", "./balance", "autochk.dat",
                                "CHK0127.ACV", (elsewhere.path() / "link").string()}) {
    const ProgramRun refused = runExport(folder.path(), {"-o", name});
    EXPECT_EQ(refused.status, 1) << name;
    EXPECT_NE(refused.errors.find("is a file of a register folder or of tallymate itself; it is "
                                  "not written over"),
              std::string::npos)
        << refused.errors;
  }
  // Anything but a regular file keeps what it is.
  const fs::path fifo = elsewhere.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(elsewhere.path() / "folder");
  for (const fs::path& special : {fifo, elsewhere.path() / "folder"}) {
    const ProgramRun refused = runExport(folder.path(), {"-o", special.string()});
    EXPECT_EQ(refused.status, 1) << special;
    EXPECT_NE(refused.errors.find("is not a regular file"), std::string::npos) << refused.errors;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_empty(elsewhere.path() / "folder"));
  const ProgramRun unwritable =
      runExport(folder.path(), {"-o", (elsewhere.path() / "missing" / "out.journal").string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.errors.find("cannot be written"), std::string::npos) << unwritable.errors;
  EXPECT_EQ(folderFiles(folder.path()), before);
}

struct BadInput {
  std::string name;
  FolderFiles files;
  std::string message;
};

void PrintTo(const BadInput& badInput, std::ostream* out) {
  *out << badInput.name;
}

class ExportBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ExportBadInput, NamesTheFileAndLineAndWritesNothing) {
  const TemporaryFolder folder("export-bad");
  const TemporaryFolder elsewhere("export-bad-output");
  writeFiles(folder.path(), GetParam().files);
  const FolderFiles before = folderFiles(folder.path());

  const ProgramRun toStandardOutput = runExport(folder.path());
  EXPECT_EQ(toStandardOutput.status, 1);
  EXPECT_EQ(toStandardOutput.output, "");
  EXPECT_EQ(toStandardOutput.errors, "tallymate export: " + GetParam().message + "\n");

  const ProgramRun toFile =
      runExport(folder.path(), {"-o", (elsewhere.path() / "out.journal").string()});
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.errors, toStandardOutput.errors);
  EXPECT_TRUE(folderFiles(elsewhere.path()).empty()) << "no output file, no temporary file";
  EXPECT_EQ(folderFiles(folder.path()), before);
}

const std::string Good = "001041,01,84.12,\"Corner Market       \"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, ExportBadInput,
    ::testing::Values(
        BadInput{"amount not a number",
                 {{"checkreg", Good + "001042,02,abc,\"Rent\"\r\n"}},
                 "checkreg, line 2: the amount is not a number: \"abc\""},
        BadInput{"decimal comma",
                 {{"checkreg", Good + Good + "001043,05,12,50,\"Water\"\r\n"}},
                 "checkreg, line 3: a comma after the payee (a payee with commas needs double "
                 "quotes)"},
        BadInput{"unclosed quote",
                 {{"checkreg", "001041,01,84.12,\"Corner Market\r\n" + Good}},
                 "checkreg, line 1: the payee's double quote is not closed"},
        BadInput{"empty line in the middle",
                 {{"checkreg", Good + "\r\n" + Good}},
                 "checkreg, line 2: an empty line before the end of the file"},
        BadInput{"three fields",
                 {{"checkreg", "001041,01,84.12\r\n"}},
                 "checkreg, line 1: the line ends after the amount"},
        BadInput{"text after the payee",
                 {{"checkreg", "001041,01,84.12,\"A\" B\r\n"}},
                 "checkreg, line 1: unexpected text after the payee"},
        BadInput{"lines ended by line feeds alone",
                 {{"checkreg", "001041,01,1,\"A\"\n001042,01,1,\"B\"\n001043,,1,\"C\"\n"}},
                 "checkreg, line 3: the account code is missing"},
        BadInput{"amount out of range",
                 {{"checkreg", "001041,01,1E+20,\"A\"\r\n"}},
                 "checkreg, line 1: the amount is out of range"},
        BadInput{"archive line",
                 {{"checkreg", Good}, {"CHK1126.ACV", Good + "garbage\r\n"}},
                 "CHK1126.ACV, line 2: the document number is not a number: \"garbage\""},
        BadInput{"balance not a number",
                 {{"checkreg", Good}, {"balance", "twelve\r\n"}},
                 "balance, line 1: the balance is not a number"},
        BadInput{"no register files",
                 {{"account.dat", "Groceries\r\n"}},
                 "no checkreg, balance or archive file in this folder"}),
    CaseName{});

// The error says why the file could not be read.
TEST(ExportCommand, AnUnreadableFileIsAnError) {
  const TemporaryFolder folder("export-unreadable");
  writeFiles(folder.path(), {{"balance", "10\r\n"}});
  fs::create_directory(folder.path() / "checkreg");
  const ProgramRun run = runExport(folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "tallymate export: checkreg: cannot be read: it is a folder\n");
}

TEST(ExportCommand, AnArchiveNotNamedForAMonthIsLeftOutAndSaidSo) {
  const TemporaryFolder folder("export-not-a-month");
  writeFiles(folder.path(), {{"balance", "10\r\n"},
                             {"CHKab12.ACV", Good},
                             {"CHK1326.ACV", Good},
                             {"CHK\x1b[2J.ACV", Good}});
  const ProgramRun run = runExport(folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find("Corner Market"), std::string::npos);
  EXPECT_NE(run.errors.find("CHKab12.ACV: left out, its name is not a month (mmyy)"),
            std::string::npos);
  EXPECT_NE(run.errors.find("CHK1326.ACV: left out"), std::string::npos);
  // A name is shown with its control characters escaped, never sent raw to the terminal.
  EXPECT_NE(run.errors.find("CHK\\x1b[2J.ACV: left out"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\x1b'), std::string::npos);
}

TEST(ExportCommand, AccountNamesMayBeWrittenInUtf8OrInCodePage437) {
  for (const std::string& names :
       {std::string("\xC3\x89picerie\r\n"), std::string("\x90picerie\r\n")}) {
    const TemporaryFolder folder("export-names");
    writeFiles(folder.path(), {{"checkreg", Good}, {"account.dat", names}});
    const ProgramRun run = runExport(folder.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("    Expenses:\u00c9picerie  "), std::string::npos) << run.output;
  }
}

TEST(ExportCommand, ARegisterFileTooLongForTheProgramIsRefusedAsTheProgramRefusesIt) {
  const TemporaryFolder folder("export-long-register");
  std::string lines;
  for (int check = 1; check <= 201; ++check) {
    lines += "00" + std::to_string(1000 + check) + ",01,1,\"A\"\r\n";
  }
  writeFiles(folder.path(), {{"checkreg", lines}, {"balance", "0\r\n"}});
  const ProgramRun run = runExport(folder.path(), {"--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "tallymate export: checkreg, line 201: more than the 200 entries the register holds; "
            "tallymate does not use this file\n");
}

}  // namespace
}  // namespace tally::test
