#include "files/file_layer.h"

namespace tally {

namespace {

// Writes the whole contents and pushes them to the disk; the file is closed either way.
bool writeAndClose(OutputFile& file, std::string_view contents) {
  const bool written = file.write(contents) && file.flush();
  const bool closed = file.close();
  return written && closed;
}

}  // namespace

bool writeFileAtomically(FileLayer& files, const std::string& name, std::string_view contents) {
  const std::string temporary = name + ".tmp";
  bool done = false;
  if (auto file = files.create(temporary)) {
    done = writeAndClose(*file, contents) && files.rename(temporary, name);
  }
  if (!done) {
    files.remove(temporary);
  }
  return done;
}

}  // namespace tally
