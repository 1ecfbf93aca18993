#include "files/file_commit.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "files/archive_name.h"
#include "files/data_file_names.h"

namespace tally {

namespace {

constexpr std::string_view MarkerHeader = "tallymate commit";
constexpr std::string_view MarkerEnd = "end";
constexpr std::string_view RenameWord = "rename";
constexpr std::string_view RewriteWord = "rewrite";

// A rename puts a file in place in one step. A file with other names is written over in
// place instead, which is not one step: its temporary file is kept until that is over.
enum class Action { Rename, Rewrite };

// One file of a commit as its marker names it.
struct Step {
  Action action;
  std::string name;
  std::string tag;
};

// One file of a commit being made: the file its name finally stands for, and the temporary
// file beside that one which holds the new contents.
struct Staged {
  Action action;
  std::string name;
  std::string target;
  std::string temporary;
  std::string_view contents;
};

// Only the register, the balance, the memory of applied statement rows and the archives may be
// named by a marker, so that a marker planted in the folder cannot move any other file.
bool isDataFileName(std::string_view name) {
  return name == RegisterFileName || name == BalanceFileName || name == StatementSeenFileName ||
         isMonthArchiveName(name);
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t end = std::min(line.find(' '), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(std::min(end + 1, line.size()));
  }
  return words;
}

std::string markerText(std::span<const Staged> staged) {
  std::string text = std::string(MarkerHeader) + "\n";
  for (const Staged& file : staged) {
    text += file.action == Action::Rename ? RenameWord : RewriteWord;
    text += " " + file.name + " ";
    text += file.temporary.substr(file.target.size() + TemporaryMark.size());
    text += "\n";
  }
  return text + std::string(MarkerEnd) + "\n";
}

// The steps of a whole marker of the program; nothing for anything else.
std::optional<std::vector<Step>> parseMarker(std::string_view text) {
  if (!text.starts_with(std::string(MarkerHeader) + "\n") ||
      !text.ends_with("\n" + std::string(MarkerEnd) + "\n")) {
    return std::nullopt;
  }
  text.remove_prefix(MarkerHeader.size() + 1);
  text.remove_suffix(MarkerEnd.size() + 1);
  std::vector<Step> steps;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::vector<std::string_view> words = wordsOf(text.substr(0, end));
    text.remove_prefix(end + 1);
    if (words.size() != 3 || (words[0] != RenameWord && words[0] != RewriteWord) ||
        !isDataFileName(words[1]) || !isTemporaryOf(temporaryName(words[1], words[2]), words[1])) {
      return std::nullopt;
    }
    steps.push_back({words[0] == RenameWord ? Action::Rename : Action::Rewrite,
                     std::string(words[1]), std::string(words[2])});
  }
  return steps;
}

bool writeWhole(OutputFile& file, std::string_view contents) {
  const bool written = file.write(contents) && file.flush();
  const bool closed = file.close();
  return written && closed;
}

// The name of a new temporary file of `target` that holds `contents` whole and flushed to
// the disk; nothing, and no such file, when it could not be written.
std::optional<std::string> writeTemporary(FileLayer& files, const std::string& target,
                                          std::string_view contents) {
  std::optional<TemporaryFile> temporary = files.createTemporary(target);
  if (!temporary) {
    return std::nullopt;
  }
  if (writeWhole(*temporary->file, contents) && isTemporaryOf(temporary->name, target)) {
    return std::move(temporary->name);
  }
  files.remove(temporary->name);
  return std::nullopt;
}

enum class Placed { Done, Untouched, Damaged };

// A rename that fails changes nothing; so does a file that cannot be opened to be written
// over, but one whose writing fails is left damaged until it is written again.
Placed putInPlace(FileLayer& files, Action action, const std::string& temporary,
                  const std::string& target, std::string_view contents) {
  if (action == Action::Rename) {
    return files.rename(temporary, target) ? Placed::Done : Placed::Untouched;
  }
  auto file = files.rewrite(target);
  if (!file) {
    return Placed::Untouched;
  }
  if (!writeWhole(*file, contents)) {
    return Placed::Damaged;
  }
  files.remove(temporary);
  return Placed::Done;
}

// One flush for each folder that holds a replaced file.
void syncFolders(FileLayer& files, const std::vector<std::string>& targets) {
  std::set<std::string> done;
  for (const std::string& target : targets) {
    const std::size_t slash = target.rfind('/');
    if (done.insert(target.substr(0, slash == std::string::npos ? 0 : slash)).second) {
      files.syncFolderOf(target);
    }
  }
}

// The marker is in place, whole, by a rename, and on the disk before anything it names is
// replaced.
bool placeMarker(FileLayer& files, std::string_view text) {
  const std::string marker(CommitMarkerName);
  const std::optional<std::string> temporary = writeTemporary(files, marker, text);
  if (!temporary) {
    return false;
  }
  if (!files.rename(*temporary, marker)) {
    files.remove(*temporary);
    return false;
  }
  files.syncFolderOf(marker);
  return true;
}

// Puts in place every file the marker names whose temporary file is still there (the others
// were in place before the kill), then removes the marker. A marker that is not the
// program's own is only removed. False, with the marker kept, when a file could not be put
// in place or the marker cannot be read.
bool finishMarkedCommit(FileLayer& files, const std::string& marker) {
  const std::optional<std::string> text = files.read(marker);
  if (!text) {
    return false;
  }
  if (const std::optional<std::vector<Step>> steps = parseMarker(*text)) {
    std::vector<std::string> targets;
    for (const Step& step : *steps) {
      const std::string target = files.resolve(step.name);
      const std::string temporary = temporaryName(target, step.tag);
      // Only a regular file of that name, never a link planted in its place.
      if (files.linkCount(temporary) == 0) {
        continue;
      }
      std::optional<std::string> contents;
      if (step.action == Action::Rewrite && !(contents = files.read(temporary))) {
        return false;
      }
      if (putInPlace(files, step.action, temporary, target, contents.value_or("")) !=
          Placed::Done) {
        return false;
      }
      targets.push_back(target);
    }
    syncFolders(files, targets);
  }
  return files.remove(marker);
}

// The temporary files of the data files and of the marker in the working folder, and those
// beside the files that checkreg and balance link to.
void removeLeftoverTemporaries(FileLayer& files) {
  const std::string marker(CommitMarkerName);
  const std::size_t suffixLength = TemporaryMark.size() + TemporaryTagLength;
  for (const std::string& name : files.regularFilesBeside(marker)) {
    if (name.size() <= suffixLength) {
      continue;
    }
    const std::string_view base = std::string_view(name).substr(0, name.size() - suffixLength);
    if (isTemporaryOf(name, base) && (base == marker || isDataFileName(base))) {
      files.remove(name);
    }
  }
  for (const std::string_view dataFile : {RegisterFileName, BalanceFileName}) {
    const std::string target = files.resolve(std::string(dataFile));
    if (target == dataFile) {
      continue;
    }
    for (const std::string& name : files.regularFilesBeside(target)) {
      if (isTemporaryOf(name, target)) {
        files.remove(name);
      }
    }
  }
}

}  // namespace

bool commitFiles(FileLayer& files, std::span<const FileUpdate> updates) {
  // What an earlier commit could not finish is finished first; until it is, no data file is
  // replaced. A file that is none of them (an export) has nothing to do with such a commit,
  // and writing it leaves the working folder as it is.
  const bool touchesDataFiles =
      std::any_of(updates.begin(), updates.end(),
                  [](const FileUpdate& update) { return isDataFileName(update.name); });
  if (touchesDataFiles && !recoverInterruptedCommit(files)) {
    return false;
  }

  std::vector<Staged> staged;
  const auto discard = [&] {
    for (const Staged& file : staged) {
      files.remove(file.temporary);
    }
  };
  for (const FileUpdate& update : updates) {
    std::string target = files.resolve(update.name);
    const Action action = files.linkCount(target) > 1 ? Action::Rewrite : Action::Rename;
    std::optional<std::string> temporary = writeTemporary(files, target, update.contents);
    if (!temporary) {
      discard();
      return false;
    }
    staged.push_back(
        {action, update.name, std::move(target), std::move(*temporary), update.contents});
  }

  const bool marked =
      staged.size() > 1 || std::any_of(staged.begin(), staged.end(), [](const Staged& file) {
        return file.action == Action::Rewrite;
      });
  const bool markable = std::all_of(staged.begin(), staged.end(),
                                    [](const Staged& file) { return isDataFileName(file.name); });
  if (marked && (!markable || !placeMarker(files, markerText(staged)))) {
    discard();
    return false;
  }

  const std::string marker(CommitMarkerName);
  std::vector<std::string> targets;
  for (const Staged& file : staged) {
    const Placed placed =
        putInPlace(files, file.action, file.temporary, file.target, file.contents);
    if (placed != Placed::Done) {
      // Before the first file is changed the commit can still be given up, once its marker
      // is gone.
      const bool nothingReplaced = targets.empty() && placed == Placed::Untouched;
      if (nothingReplaced && (!marked || files.remove(marker))) {
        discard();
        return false;
      }
      // Otherwise the commit stands: the marker stays until the rest is in place, now if a
      // second try works, or else at the next commit or the next start.
      if (touchesDataFiles) {
        recoverInterruptedCommit(files);
      }
      return true;
    }
    targets.push_back(file.target);
  }
  syncFolders(files, targets);
  if (marked) {
    // All is in place: a marker that cannot be removed finds nothing left to do.
    files.remove(marker);
  }
  return true;
}

bool writeFileAtomically(FileLayer& files, const std::string& name, std::string_view contents) {
  const FileUpdate update{name, std::string(contents)};
  return commitFiles(files, std::span(&update, 1));
}

bool recoverInterruptedCommit(FileLayer& files) {
  const std::string marker(CommitMarkerName);
  if (files.exists(marker) && !finishMarkedCommit(files, marker)) {
    return false;
  }
  removeLeftoverTemporaries(files);
  return true;
}

}  // namespace tally
