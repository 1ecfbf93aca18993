// A command runner that runs nothing: it keeps each command it is given and answers as told.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "devices/command_runner.h"

namespace tally::test {

class RecordingRunner final : public CommandRunner {
 public:
  bool run(std::span<const std::string> arguments) override {
    commands.emplace_back(arguments.begin(), arguments.end());
    return succeeds;
  }

  bool succeeds = true;
  std::vector<std::vector<std::string>> commands;
};

}  // namespace tally::test
