// Reading one data file of the working folder whole, and telling why a file that is there
// could not be read.
#pragma once

#include <optional>
#include <string>

#include "files/file_layer.h"

namespace tally {

// Why a data file that exists could not be used.
enum class FileTrouble {
  CannotBeRead,  // a read error, or a file layer that cannot tell more
  PermissionDenied,
  IsAFolder,
  NotARegularFile,  // a FIFO, a device, a socket
  TooLarge,         // over the size the disk layer reads
  TooManyEntries,   // a register file of more records than the register holds
};

// A data file that is there but was not taken, and why. `records` counts the records of a
// register file refused for TooManyEntries.
struct UnreadableFile {
  std::string name;
  FileTrouble trouble = FileTrouble::CannotBeRead;
  int records = 0;
  friend bool operator==(const UnreadableFile&, const UnreadableFile&) = default;
};

// What reading one file found: its contents; nothing and no trouble when the file is missing;
// nothing and the trouble when it exists but could not be read.
struct DataFile {
  std::optional<std::string> contents;
  std::optional<UnreadableFile> unreadable;
};

// Only the disk layer can tell more of the trouble than CannotBeRead.
DataFile readDataFile(FileLayer& files, const std::string& name);

}  // namespace tally
