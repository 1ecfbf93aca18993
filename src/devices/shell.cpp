#include "devices/shell.h"

namespace tally {

FileRead readTextFile(FileLayer& files, const std::string& name) {
  return files.read(name);
}

}  // namespace tally
