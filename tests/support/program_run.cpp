#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "support/temporary_folder.h"

namespace tally::test {

ProgramRun runProgramIn(const std::filesystem::path& folder,
                        const std::vector<std::string>& arguments, int timeLimitSeconds) {
  const TemporaryFolder capture("program-run");
  const std::string outputPath = (capture.path() / "output").string();
  const std::string errorsPath = (capture.path() / "errors").string();
  // timeout(1) ends the program when the limit passes, so the wait below is bounded.
  std::vector<std::string> command = {"timeout", std::to_string(timeLimitSeconds)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : command) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  ProgramRun run;
  const pid_t child = ::fork();
  if (child < 0) {
    return run;
  }
  if (child == 0) {
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || output < 0 || errors < 0 || ::chdir(folder.c_str()) != 0 ||
        ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) {
      ::_exit(127);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return run;
    }
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = readFile(outputPath);
  run.errors = readFile(errorsPath);
  return run;
}

void writeFiles(const std::filesystem::path& folder, const FolderFiles& files) {
  for (const auto& [name, contents] : files) {
    std::ofstream(folder / name, std::ios::binary) << contents;
  }
}

FolderFiles folderFiles(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? readFile(entry.path()) : "<not a file>";
  }
  return files;
}

}  // namespace tally::test
