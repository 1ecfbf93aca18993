// `tallymate checks`: the alignment page of the folder's check sheets, a built-in layout in the
// layout file format, and a look at checks.conf.
#pragma once

#include <span>

#include "devices/command_runner.h"
#include "files/file_layer.h"

namespace tally {

// `arguments` are those after "checks"; the folder is the one `files` works in. The exit
// status: 0, 1 when the setup has a problem or a file cannot be written or printed, 2 on a
// usage error.
int runChecksCommand(std::span<char* const> arguments, FileLayer& files, CommandRunner& spooler);

}  // namespace tally
