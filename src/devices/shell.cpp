#include "devices/shell.h"

namespace tally {

std::optional<std::string> readTextFile(FileLayer& files, const std::string& name) {
  return files.read(name);
}

}  // namespace tally
