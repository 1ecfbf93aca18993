// What the program needs of a command shell's type command, done by the program itself.
#pragma once

#include <string>

#include "files/file_layer.h"

namespace tally {

// The contents of a text file to be shown as they are, or why there are none.
FileRead readTextFile(FileLayer& files, const std::string& name);

}  // namespace tally
