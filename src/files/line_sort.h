// The sort that puts a data file's lines in order, done by the program itself in place of
// the system's sort command.
#pragma once

#include <string>
#include <string_view>

#include "files/file_commit.h"
#include "files/file_layer.h"

namespace tally {

// Sorts the lines of a file in ascending byte order of whole lines and writes them back with
// CR LF after every line, replacing the file whole. A line ends at CR LF, LF or CR; a last
// line without a line end is a line too, and a Ctrl-Z ends the file as it does for every
// reader of the data files (it and what follows it are dropped). Refused, with the file as it
// was, when the file is missing or cannot be read or written, or an interrupted commit cannot
// be finished first.
[[nodiscard]] CommitResult sortFileLines(FileLayer& files, const std::string& name);
// The same sort done on a text in memory: its lines in ascending byte order, each ended by
// CR LF, with line ends and Ctrl-Z taken as sortFileLines takes them.
std::string sortedLines(std::string_view contents);

}  // namespace tally
