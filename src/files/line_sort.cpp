#include "files/line_sort.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/file_commit.h"
#include "files/text_lines.h"

namespace tally {

namespace {

// Byte order with every byte taken as unsigned, as a sort program of the system compares.
bool inByteOrder(std::string_view left, std::string_view right) {
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

}  // namespace

std::string sortedLines(std::string_view contents) {
  std::vector<std::string_view> lines = splitLines(contents);
  std::sort(lines.begin(), lines.end(), inByteOrder);
  std::string sorted;
  sorted.reserve(contents.size() + lines.size());
  for (const std::string_view line : lines) {
    sorted += line;
    sorted += "\r\n";
  }
  return sorted;
}

CommitResult sortFileLines(FileLayer& files, const std::string& name) {
  // The file as a commit that an earlier failure stopped leaves it, once it is finished.
  if (!recoverInterruptedCommit(files).finished) {
    return CommitResult::Refused;
  }
  const FileRead contents = files.read(name);
  if (!contents.found()) {
    return CommitResult::Refused;
  }
  return writeFileAtomically(files, name, sortedLines(contents.contents()));
}

}  // namespace tally
