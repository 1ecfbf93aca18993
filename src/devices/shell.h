// What the program needs of a command shell's type command, done by the program itself.
#pragma once

#include <optional>
#include <string>

#include "files/file_layer.h"

namespace tally {

// The contents of a text file to be shown as they are; nothing when it cannot be read.
std::optional<std::string> readTextFile(FileLayer& files, const std::string& name);

}  // namespace tally
