// Runs a program (no shell) in a folder of the test's choice and keeps what it writes to
// standard output and standard error apart, under a time limit.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tally::test {

struct ProgramRun {
  // The exit status; 124 when the time limit ended it, -1 when it could not be run.
  int status = -1;
  std::string output;
  std::string errors;
};

// Standard input is /dev/null. The output is kept outside `folder`, so that the folder holds
// only what the program itself writes there.
ProgramRun runProgramIn(const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments, int timeLimitSeconds = 60);

// File names and their contents.
using FolderFiles = std::map<std::string, std::string>;
// Writes each file into `folder`.
void writeFiles(const std::filesystem::path& folder, const FolderFiles& files);
// Every regular file of `folder` with its contents.
FolderFiles folderFiles(const std::filesystem::path& folder);

}  // namespace tally::test
