// File access of the working folder, behind an interface so that tests can use memory and
// make any single operation fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

// A file opened for writing. Every operation reports whether it succeeded.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Pushes what was written through to the disk (fsync for a real file).
  virtual bool flush() = 0;
  virtual bool close() = 0;
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  // The whole contents of a file, or nothing when it cannot be opened or read.
  virtual std::optional<std::string> read(const std::string& name) = 0;
  // Creates or empties a file for writing; null when it cannot be opened.
  virtual std::unique_ptr<OutputFile> create(const std::string& name) = 0;
  // Opens a file for writing at its end, creating it when missing; null on failure.
  virtual std::unique_ptr<OutputFile> append(const std::string& name) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
};

// Writes `contents` to a temporary file in the same folder, flushes it to the disk and
// renames it over `name`. On any failure the old file is left whole and the temporary file
// is removed. Returns whether the new contents are in place.
bool writeFileAtomically(FileLayer& files, const std::string& name, std::string_view contents);

// The first half of writeFileAtomically, for files that must replace their old ones together:
// the temporary file of `name` holds `contents` whole and flushed to the disk, or is removed.
bool writeTemporaryFile(FileLayer& files, const std::string& name, std::string_view contents);
// The name of the temporary file that stands in for `name` until it is renamed over it.
std::string temporaryFileName(const std::string& name);

}  // namespace tally
