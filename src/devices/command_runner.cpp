#include "devices/command_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "devices/spawn_settings.h"

extern char** environ;

namespace tally {

bool ProcessRunner::run(std::span<const std::string> arguments) {
  if (arguments.empty()) {
    return false;
  }
  std::vector<std::string> copies(arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
  SpawnAttributes attributes;
  startInOwnGroup(attributes);

  pid_t child = -1;
  if (posix_spawnp(&child, argv.front(), actions.get(), attributes.get(), argv.data(), environ) !=
      0) {
    return false;
  }
  if (waits_.endRequested() || !endedWithin(child, waits_.exitLimit, waits_)) {
    terminateAndReap(child);
    return false;
  }
  const std::optional<int> status = endGroupAndReap(child);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace tally
