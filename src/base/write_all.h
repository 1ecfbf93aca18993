// Writing bytes to an open file descriptor, for the disk files and the printer alike.
#pragma once

#include <string_view>

namespace tally {

// Writes every byte, going on after a partial or interrupted write; false on any other error.
bool writeAll(int fd, std::string_view bytes);

}  // namespace tally
