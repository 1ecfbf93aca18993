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

std::string temporaryFileName(const std::string& name) {
  return name + ".tmp";
}

bool writeTemporaryFile(FileLayer& files, const std::string& name, std::string_view contents) {
  const std::string temporary = temporaryFileName(name);
  bool done = false;
  if (auto file = files.create(temporary)) {
    done = writeAndClose(*file, contents);
  }
  if (!done) {
    files.remove(temporary);
  }
  return done;
}

bool writeFileAtomically(FileLayer& files, const std::string& name, std::string_view contents) {
  if (!writeTemporaryFile(files, name, contents)) {
    return false;
  }
  const std::string temporary = temporaryFileName(name);
  if (files.rename(temporary, name)) {
    return true;
  }
  files.remove(temporary);
  return false;
}

}  // namespace tally
