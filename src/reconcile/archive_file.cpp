#include "reconcile/archive_file.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "files/file_commit.h"
#include "files/file_layer.h"
#include "files/line_sort.h"
#include "files/register_files.h"
#include "files/register_line.h"
#include "files/text_lines.h"

namespace tally {

namespace {

// The lines an archive of this name holds already, ended by a line end: empty for a new
// archive, nothing when it is there but cannot be read (its entries must not be lost by
// taking it for a new one). What stands after a Ctrl-Z is seen by no reader and is dropped,
// so that the new lines do not end up behind it.
std::optional<std::string> earlierLines(FileLayer& files, const std::string& name) {
  FileRead read = files.read(name);
  if (read.isMissing()) {
    return std::string{};
  }
  if (!read.found()) {
    return std::nullopt;
  }
  std::optional<std::string> contents = std::move(read).contents();
  contents->resize(beforeEndOfFile(*contents).size());
  if (!contents->empty() && contents->back() != '\n' && contents->back() != '\r') {
    *contents += "\r\n";
  }
  return contents;
}

// The archive lines of the cleared entries, ClearedOffset taken off; the archive is sorted by
// its lines afterwards, so their order here does not matter.
std::string clearedEntryLines(const Session& session) {
  std::string lines;
  for (RegisterEntry entry : session.Register.entries()) {
    const DocumentNumber document = decodeDocumentNumber(entry.docNumber);
    if (document.cleared) {
      entry.docNumber = document.archiveNumber;
      lines += registerLine(entry);
    }
  }
  return lines;
}

// The entries that stay in the register, in their order.
std::vector<RegisterEntry> openEntries(const Session& session) {
  std::vector<RegisterEntry> open;
  std::ranges::remove_copy_if(session.Register.entries(), std::back_inserter(open),
                              [](const RegisterEntry& entry) { return isCleared(entry); });
  return open;
}

}  // namespace

CommitResult archiveClearedEntries(Session& session, const std::string& name) {
  // The archived entries would stay in a register file that may not be written over, and
  // be in both files at once.
  if (session.dataFilesUnreadable) {
    return CommitResult::Refused;
  }
  // The archive as a commit that an earlier failure stopped leaves it, once it is finished.
  if (!recoverInterruptedCommit(session.files).finished) {
    return CommitResult::Refused;
  }
  const std::optional<std::string> earlier = earlierLines(session.files, name);
  if (!earlier) {
    return CommitResult::Refused;
  }
  const std::string contents = sortedLines(*earlier + clearedEntryLines(session));

  // The archive and the register files without the archived entries change together, so
  // that every entry is in exactly one of them whatever happens.
  const auto registerFiles = registerFileUpdates(session.balance, openEntries(session));
  const FileUpdate updates[] = {{name, contents}, registerFiles[0], registerFiles[1]};
  const CommitResult result = commitFiles(session.files, updates);
  // A commit that is still to be finished stands: the files will hold the register without
  // the archived entries, and so must the register in memory, or a later save would put them
  // back beside their archive.
  if (result != CommitResult::Refused) {
    session.Register.removeIf([](const RegisterEntry& entry) { return isCleared(entry); });
  }
  return result;
}

}  // namespace tally
