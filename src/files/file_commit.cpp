#include "files/file_commit.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "files/archive_name.h"
#include "files/archived_entries.h"
#include "files/data_file_names.h"

namespace tally {

namespace {

// The marker of this version names the size, time and inode of each file as it was; the
// markers of earlier versions, with the first header and no sizes or with the second and no
// inodes, are still finished.
constexpr std::string_view MarkerHeader = "tallymate commit";
constexpr std::string_view MarkerHeaderWithTimes = "tallymate commit 2";
constexpr std::string_view MarkerHeaderWithInodes = "tallymate commit 3";
constexpr std::string_view MarkerEnd = "end";
constexpr std::string_view RenameWord = "rename";
constexpr std::string_view RewriteWord = "rewrite";
constexpr std::string_view NoFileWord = "-";
// Names tried beside a changed file before the commit is left unfinished.
constexpr int MaxUnfinishedSaveNames = 99;

// A rename puts a file in place in one step. A file with other names is written over in
// place instead, which is not one step: its temporary file is kept until that is over.
enum class Action { Rename, Rewrite };

// A file as it stood before the commit began: its size and time, or that there was none.
struct Recorded {
  bool present = false;
  std::int64_t size = 0;
  std::int64_t modified = 0;
  // Nothing in an earlier version's marker.
  std::optional<std::uint64_t> inode;
};

// One file of a commit as its marker names it. No record in an earlier version's marker.
struct Step {
  Action action;
  std::string name;
  std::string tag;
  std::optional<Recorded> before;
  // Whether the marker names the inode of each file (and can tell a lost step).
  bool namesInodes = false;
};

// One file of a commit being made: the file its name finally stands for, and the temporary
// file beside that one which holds the new contents.
struct Staged {
  Action action;
  std::string name;
  std::string target;
  std::string temporary;
  std::string_view contents;
  Recorded before;
};

// Only the data files may be named by a marker, so that a marker planted in the folder
// cannot move any other file.
bool isDataFileName(std::string_view name) {
  return name == RegisterFileName || name == BalanceFileName || name == AppliedRowsFileName ||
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

Recorded recordOf(const FileInfo& info) {
  if (info.kind == FileInfo::Kind::Missing) {
    return {};
  }
  return {true, info.size, info.modified, info.inode};
}

std::string markerText(std::span<const Staged> staged) {
  std::string text = std::string(MarkerHeaderWithInodes) + "\n";
  for (const Staged& file : staged) {
    text += file.action == Action::Rename ? RenameWord : RewriteWord;
    text += " " + file.name + " ";
    text += file.temporary.substr(file.target.size() + TemporaryMark.size());
    if (file.before.present) {
      text += " " + std::to_string(file.before.size) + " " + std::to_string(file.before.modified) +
              " " + std::to_string(file.before.inode.value_or(0));
    } else {
      const std::string none = " " + std::string(NoFileWord);
      text += none + none + none;
    }
    text += "\n";
  }
  return text + std::string(MarkerEnd) + "\n";
}

std::optional<std::int64_t> wholeNumber(std::string_view word) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

// The record of a file from its words in the marker: size and time, and the inode where the
// marker names one.
std::optional<Recorded> parseRecorded(std::span<const std::string_view> words) {
  if (std::all_of(words.begin(), words.end(),
                  [](std::string_view word) { return word == NoFileWord; })) {
    return Recorded{};
  }
  const auto bytes = wholeNumber(words[0]);
  const auto time = wholeNumber(words[1]);
  const auto inode = words.size() > 2 ? wholeNumber(words[2]) : std::optional<std::int64_t>(0);
  if (!bytes || !time || !inode) {
    return std::nullopt;
  }
  Recorded recorded{true, *bytes, *time, std::nullopt};
  if (words.size() > 2) {
    recorded.inode = static_cast<std::uint64_t>(*inode);
  }
  return recorded;
}

// The steps of a whole marker of the program; nothing for anything else.
std::optional<std::vector<Step>> parseMarker(std::string_view text) {
  const std::string end = "\n" + std::string(MarkerEnd) + "\n";
  std::size_t wordCount = 0;
  for (const auto& [header, words] :
       {std::pair{MarkerHeaderWithInodes, 6}, {MarkerHeaderWithTimes, 5}, {MarkerHeader, 3}}) {
    if (text.starts_with(std::string(header) + "\n")) {
      text.remove_prefix(header.size() + 1);
      wordCount = static_cast<std::size_t>(words);
      break;
    }
  }
  if (wordCount == 0 || !text.ends_with(end)) {
    return std::nullopt;
  }
  text.remove_suffix(MarkerEnd.size() + 1);
  const bool withTimes = wordCount > 3;
  std::vector<Step> steps;
  while (!text.empty()) {
    const std::size_t lineEnd = text.find('\n');
    const std::vector<std::string_view> words = wordsOf(text.substr(0, lineEnd));
    text.remove_prefix(lineEnd + 1);
    if (words.size() != wordCount || (words[0] != RenameWord && words[0] != RewriteWord) ||
        !isDataFileName(words[1]) || !isTemporaryOf(temporaryName(words[1], words[2]), words[1])) {
      return std::nullopt;
    }
    Step step{words[0] == RenameWord ? Action::Rename : Action::Rewrite, std::string(words[1]),
              std::string(words[2]), std::nullopt, wordCount == 6};
    if (withTimes && !(step.before = parseRecorded(std::span(words).subspan(3)))) {
      return std::nullopt;
    }
    steps.push_back(std::move(step));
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

// How putting one file in place ended, and why it did not.
struct Placing {
  enum class Outcome { Done, Untouched, Damaged } outcome;
  std::string reason;
};

// A rename that fails changes nothing; so does a file that cannot be opened to be written
// over, but one whose writing fails is left damaged until it is written again.
Placing putInPlace(FileLayer& files, Action action, const std::string& temporary,
                   const std::string& target, std::string_view contents) {
  if (action == Action::Rename) {
    const FileStatus renamed = files.rename(temporary, target);
    return renamed ? Placing{Placing::Outcome::Done, {}}
                   : Placing{Placing::Outcome::Untouched, renamed.reason()};
  }
  auto file = files.rewrite(target);
  if (!file) {
    return {Placing::Outcome::Untouched, "it cannot be opened to be written"};
  }
  if (!writeWhole(*file, contents)) {
    return {Placing::Outcome::Damaged, "it could not be written whole"};
  }
  files.remove(temporary);
  return {Placing::Outcome::Done, {}};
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

// One step of a marker whose temporary file is still there: what is left to do.
struct Remaining {
  const Step* step;
  std::string target;
  std::string temporary;
  FileInfo targetNow;
};

// Why `temporary` is not a file the program made for `target`; empty when it is: a regular
// file of one name, owned by the user or by the owner of the file it replaces (the owner a
// save as the superuser gives it).
std::string notOwnBecause(const FileInfo& temporary, const FileInfo& target) {
  if (temporary.kind != FileInfo::Kind::Regular) {
    return "not a regular file";
  }
  if (temporary.links != 1) {
    return "it has " + std::to_string(temporary.links) + " names";
  }
  const bool sameOwnerAsTarget =
      target.kind == FileInfo::Kind::Regular && temporary.owner == target.owner;
  if (!temporary.ownedByUser && !sameOwnerAsTarget) {
    return "another user's";
  }
  return {};
}

// Whether the file now differs from what the marker recorded of it.
bool differsFromRecord(const Step& step, const FileInfo& now) {
  if (!step.before) {
    return false;
  }
  const Recorded& before = *step.before;
  if (!before.present) {
    return now.kind != FileInfo::Kind::Missing;
  }
  return now.kind == FileInfo::Kind::Missing || now.size != before.size ||
         now.modified != before.modified;
}

bool differsFromRecord(const Remaining& file) {
  return differsFromRecord(*file.step, file.targetNow);
}

// A step whose temporary file is gone was put in place before the kill, unless its file is
// still the one the marker recorded (the same inode, or still none): then someone removed the
// temporary file, and the new contents with it. A file written over in place stays the same
// file, and an earlier version's marker names no inode: neither can tell.
bool lostBeforePlaced(const Step& step, const FileInfo& target) {
  if (step.action != Action::Rename || !step.namesInodes || !step.before ||
      target.kind == FileInfo::Kind::Unknown) {
    return false;
  }
  const Recorded& before = *step.before;
  if (!before.present) {
    return target.kind == FileInfo::Kind::Missing;
  }
  return before.inode.value_or(0) != 0 && target.kind == FileInfo::Kind::Regular &&
         target.inode == *before.inode;
}

// Whether someone changed the file since the marker recorded it. A file written over in place
// changes as the commit itself writes it, so only a renamed one can tell.
bool changedSinceMarked(const Remaining& file) {
  return file.step->action == Action::Rename && differsFromRecord(file);
}

// A free name beside `target` for the commit's version of it.
std::optional<std::string> unfinishedSaveName(FileLayer& files, const std::string& target) {
  for (int number = 1; number <= MaxUnfinishedSaveNames; ++number) {
    std::string name = target + std::string(UnfinishedSaveMark);
    if (number > 1) {
      name += "-" + std::to_string(number);
    }
    if (files.inspect(name).kind == FileInfo::Kind::Missing) {
      return name;
    }
  }
  return std::nullopt;
}

// Puts one remaining file of the marker in place; false, with a note, when it cannot be.
bool finishStep(FileLayer& files, const Remaining& file, CommitRecovery& recovery) {
  std::string contents;
  if (file.step->action == Action::Rewrite) {
    FileRead newContents = files.read(file.temporary);
    if (!newContents.found()) {
      recovery.notes.push_back(
          {RecoveryNote::Kind::NotPlaced, file.step->name, newContents.reason()});
      return false;
    }
    contents = std::move(newContents).contents();
  }
  const Placing placed =
      putInPlace(files, file.step->action, file.temporary, file.target, contents);
  if (placed.outcome != Placing::Outcome::Done) {
    recovery.notes.push_back({RecoveryNote::Kind::NotPlaced, file.step->name, placed.reason});
    return false;
  }
  return true;
}

// Puts every remaining file in place, adding each to `targets`; false, with the recovery left
// unfinished, at the first that cannot be.
bool finishSteps(FileLayer& files, const std::vector<Remaining>& remaining,
                 CommitRecovery& recovery, std::vector<std::string>& targets) {
  for (const Remaining& file : remaining) {
    if (!finishStep(files, file, recovery)) {
      recovery.finished = false;
      return false;
    }
    targets.push_back(file.target);
  }
  return true;
}

// The files of a commit, one of which was changed since it began, all stay as they are; each
// new version goes beside its file. A file written over in place that has changed is the
// commit's own half-done work, whose old contents are gone: it is written again instead.
bool setNewVersionsBeside(FileLayer& files, const std::vector<Remaining>& remaining,
                          CommitRecovery& recovery) {
  for (const Remaining& file : remaining) {
    if (file.step->action == Action::Rewrite && differsFromRecord(file)) {
      if (!finishStep(files, file, recovery)) {
        return false;
      }
      continue;
    }
    const std::optional<std::string> beside = unfinishedSaveName(files, file.target);
    const FileStatus moved = beside ? files.rename(file.temporary, *beside) : FileStatus::failed(0);
    if (!moved) {
      recovery.notes.push_back({RecoveryNote::Kind::NotPlaced, file.step->name,
                                beside ? moved.reason() : "no free name beside it"});
      return false;
    }
    recovery.notes.push_back({changedSinceMarked(file) ? RecoveryNote::Kind::KeptChanged
                                                       : RecoveryNote::Kind::KeptToMatch,
                              file.step->name, *beside});
  }
  return true;
}

// The marker is removed once what it names is done; one that cannot be removed leaves the
// recovery unfinished.
void removeMarker(FileLayer& files, const std::string& marker, CommitRecovery& recovery) {
  if (!files.remove(marker)) {
    recovery.finished = false;
    recovery.notes.push_back({RecoveryNote::Kind::MarkerUnusable, marker, "it cannot be removed"});
  }
}

// The steps of a marker whose temporary file is gone, sorted by what became of them.
struct GoneTemporaries {
  std::vector<const Step*> placed;
  std::vector<const Step*> lost;
};

bool isRegisterStep(const Step* step) {
  return step->name == RegisterFileName;
}

// Puts the register file of an archive commit in place from the archive, when its new
// version is lost: the cleared entries the archive holds leave it, as the commit meant.
bool registerFromArchive(FileLayer& files, const Step& registerStep, const Step& archiveStep,
                         CommitRecovery& recovery) {
  const std::string target = files.resolve(registerStep.name);
  const FileRead registerFile = files.read(target);
  const FileRead archive = files.read(files.resolve(archiveStep.name));
  if (!registerFile.found() || !archive.found()) {
    const FileRead& failed = registerFile.found() ? archive : registerFile;
    recovery.notes.push_back({RecoveryNote::Kind::NotPlaced, registerStep.name,
                              failed.isMissing() ? "it is missing" : failed.reason()});
    return false;
  }
  const RegisterWithoutArchived left =
      withoutArchivedEntries(registerFile.contents(), archive.contents());
  const std::optional<std::string> temporary = writeTemporary(files, target, left.contents);
  const Placing placed =
      temporary ? putInPlace(files, registerStep.action, *temporary, target, left.contents)
                : Placing{Placing::Outcome::Untouched, "its new version cannot be written"};
  if (placed.outcome != Placing::Outcome::Done) {
    if (temporary) {
      files.remove(*temporary);
    }
    recovery.notes.push_back({RecoveryNote::Kind::NotPlaced, registerStep.name, placed.reason});
    return false;
  }
  recovery.notes.push_back(
      {RecoveryNote::Kind::TakenFromArchive, registerStep.name, archiveStep.name, left.taken});
  if (left.openAlsoArchived > 0) {
    recovery.notes.push_back({RecoveryNote::Kind::OpenAlsoArchived, registerStep.name,
                              archiveStep.name, left.openAlsoArchived});
  }
  return true;
}

// Whether the balance an archive commit puts in place is seen to differ from the one before
// it: then the session did work of its own, which may have been only in the lost register
// version (a service charge booked then is in the archive and changes it as well). A
// balance still beside its file is compared whole; one already in place only by the size the
// marker recorded of the file before it.
bool balanceChangedBySave(FileLayer& files, const std::vector<Remaining>& remaining,
                          const GoneTemporaries& gone) {
  for (const Remaining& file : remaining) {
    if (file.step->name == BalanceFileName) {
      const FileRead before = files.read(file.target);
      const FileRead after = files.read(file.temporary);
      return before.found() && after.found() && before.contents() != after.contents();
    }
  }
  for (const Step* step : gone.placed) {
    if (step->name == BalanceFileName && step->before && step->before->present) {
      const FileInfo now = files.inspect(files.resolve(step->name));
      return now.kind == FileInfo::Kind::Regular && now.size != step->before->size;
    }
  }
  return false;
}

// Finishes a commit some of whose new versions were removed before they were put in place.
// When none of its files was replaced yet, every file is as it was before it: the commit is
// given up. When the archive of an archive commit is in place, the register file follows from
// it (the balance does not change with an archive). Otherwise the files are some old and some
// new, and only the user can tell how to mend them: the marker stays.
void finishWithoutLost(FileLayer& files, const std::string& marker,
                       const std::vector<Remaining>& remaining, const GoneTemporaries& gone,
                       CommitRecovery& recovery) {
  if (gone.placed.empty()) {
    for (const Step* step : gone.lost) {
      recovery.notes.push_back({RecoveryNote::Kind::Lost, step->name, {}});
    }
    for (const Remaining& file : remaining) {
      recovery.notes.push_back({RecoveryNote::Kind::DroppedToMatch, file.step->name, {}});
    }
    removeMarker(files, marker, recovery);
    return;
  }
  const auto archive = std::find_if(gone.placed.begin(), gone.placed.end(), [](const Step* step) {
    return isMonthArchiveName(step->name);
  });
  const bool onlyRegisterFilesLost =
      std::all_of(gone.lost.begin(), gone.lost.end(), [](const Step* step) {
        return step->name == RegisterFileName || step->name == BalanceFileName;
      });
  if (archive == gone.placed.end() || !onlyRegisterFilesLost) {
    recovery.finished = false;
    std::string placedNames;
    for (const Step* step : gone.placed) {
      placedNames += (placedNames.empty() ? "" : ", ") + step->name;
    }
    for (const Step* step : gone.lost) {
      recovery.notes.push_back({RecoveryNote::Kind::LostAmongPlaced, step->name, placedNames});
    }
    return;
  }
  const bool balanceChanged = balanceChangedBySave(files, remaining, gone);
  std::vector<std::string> targets;
  if (!finishSteps(files, remaining, recovery, targets)) {
    return;
  }
  const auto lostRegister = std::find_if(gone.lost.begin(), gone.lost.end(), isRegisterStep);
  if (lostRegister != gone.lost.end()) {
    if (!registerFromArchive(files, **lostRegister, **archive, recovery)) {
      recovery.finished = false;
      return;
    }
    targets.push_back(files.resolve((*lostRegister)->name));
    if (balanceChanged) {
      recovery.notes.push_back(
          {RecoveryNote::Kind::BalanceOfSave, std::string(BalanceFileName), (*lostRegister)->name});
    }
  }
  syncFolders(files, targets);
  removeMarker(files, marker, recovery);
}

// Puts in place every file the marker names whose temporary file is still there (the others
// were in place before the kill), then removes the marker. A marker that is not the
// program's own is only removed. The marker is kept, and the recovery unfinished, when a file
// could not be put in place, the marker cannot be read, or a temporary file is not the
// program's.
void finishMarkedCommit(FileLayer& files, const std::string& marker, const FileRead& read,
                        CommitRecovery& recovery) {
  if (!read.found()) {
    recovery.finished = false;
    recovery.notes.push_back({RecoveryNote::Kind::MarkerUnusable, marker, read.reason()});
    return;
  }
  const std::vector<Step> steps = parseMarker(read.contents()).value_or(std::vector<Step>{});
  std::vector<Remaining> remaining;
  GoneTemporaries gone;
  for (const Step& step : steps) {
    std::string target = files.resolve(step.name);
    std::string temporary = temporaryName(target, step.tag);
    const FileInfo temporaryInfo = files.inspect(temporary);
    const FileInfo targetInfo = files.inspect(target);
    if (temporaryInfo.kind == FileInfo::Kind::Missing) {
      (lostBeforePlaced(step, targetInfo) ? gone.lost : gone.placed).push_back(&step);
      continue;
    }
    if (temporaryInfo.kind == FileInfo::Kind::Unknown ||
        targetInfo.kind == FileInfo::Kind::Unknown) {
      const FileStatus why = FileStatus::failed(
          temporaryInfo.kind == FileInfo::Kind::Unknown ? temporaryInfo.error : targetInfo.error);
      recovery.notes.push_back({RecoveryNote::Kind::NotPlaced, step.name, why.reason()});
      continue;
    }
    if (const std::string why = notOwnBecause(temporaryInfo, targetInfo); !why.empty()) {
      recovery.notes.push_back(
          {RecoveryNote::Kind::NotOwnTemporary, temporaryName(step.name, step.tag), why});
      continue;
    }
    remaining.push_back({&step, std::move(target), std::move(temporary), targetInfo});
  }
  if (!recovery.notes.empty()) {
    recovery.finished = false;
    return;
  }

  if (!gone.lost.empty()) {
    finishWithoutLost(files, marker, remaining, gone, recovery);
    return;
  }
  if (std::any_of(remaining.begin(), remaining.end(), changedSinceMarked)) {
    if (!setNewVersionsBeside(files, remaining, recovery)) {
      recovery.finished = false;
      return;
    }
  } else {
    std::vector<std::string> targets;
    if (!finishSteps(files, remaining, recovery, targets)) {
      return;
    }
    syncFolders(files, targets);
  }
  removeMarker(files, marker, recovery);
}

// The temporary files of the data files, of the check sheets and of the marker in the working
// folder, and those beside the files that checkreg and balance link to.
void removeLeftoverTemporaries(FileLayer& files) {
  const std::string marker(CommitMarkerName);
  const std::size_t suffixLength = TemporaryMark.size() + TemporaryTagLength;
  for (const std::string& name : files.regularFilesBeside(marker)) {
    if (name.size() <= suffixLength) {
      continue;
    }
    const std::string_view base = std::string_view(name).substr(0, name.size() - suffixLength);
    if (isTemporaryOf(name, base) &&
        (base == marker || isDataFileName(base) || isCheckSheetName(base))) {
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

void discard(FileLayer& files, const std::vector<Staged>& staged) {
  for (const Staged& file : staged) {
    files.remove(file.temporary);
  }
}

}  // namespace

CommitResult commitFiles(FileLayer& files, std::span<const FileUpdate> updates) {
  // What an earlier commit could not finish is finished first; until it is, no data file is
  // replaced. A file that is none of them (an export) has nothing to do with such a commit,
  // and writing it leaves the working folder as it is.
  const bool touchesDataFiles =
      std::any_of(updates.begin(), updates.end(),
                  [](const FileUpdate& update) { return isDataFileName(update.name); });
  if (touchesDataFiles && !recoverInterruptedCommit(files).finished) {
    return CommitResult::Refused;
  }

  std::vector<Staged> staged;
  for (const FileUpdate& update : updates) {
    std::string target = files.resolve(update.name);
    const FileInfo info = files.inspect(target);
    // A file that cannot be looked at may have other names that a rename would leave old; a
    // link still there was not followed to its end (a look along it failed), and a rename
    // would put a file in its place.
    if (info.kind == FileInfo::Kind::Unknown || info.kind == FileInfo::Kind::Other) {
      discard(files, staged);
      return CommitResult::Refused;
    }
    const bool linked = info.kind == FileInfo::Kind::Regular && info.links > 1;
    const Action action = linked ? Action::Rewrite : Action::Rename;
    std::optional<std::string> temporary = writeTemporary(files, target, update.contents);
    if (!temporary) {
      discard(files, staged);
      return CommitResult::Refused;
    }
    staged.push_back({action, update.name, std::move(target), std::move(*temporary),
                      update.contents, recordOf(info)});
  }

  const bool marked =
      staged.size() > 1 || std::any_of(staged.begin(), staged.end(), [](const Staged& file) {
        return file.action == Action::Rewrite;
      });
  const bool markable = std::all_of(staged.begin(), staged.end(),
                                    [](const Staged& file) { return isDataFileName(file.name); });
  if (marked && (!markable || !placeMarker(files, markerText(staged)))) {
    discard(files, staged);
    return CommitResult::Refused;
  }

  const std::string marker(CommitMarkerName);
  std::vector<std::string> targets;
  for (const Staged& file : staged) {
    const Placing placed =
        putInPlace(files, file.action, file.temporary, file.target, file.contents);
    if (placed.outcome != Placing::Outcome::Done) {
      // Before the first file is changed the commit can still be given up, once its marker
      // is gone.
      const bool nothingReplaced = targets.empty() && placed.outcome == Placing::Outcome::Untouched;
      if (nothingReplaced && (!marked || files.remove(marker))) {
        discard(files, staged);
        return CommitResult::Refused;
      }
      // Otherwise the commit stands: the marker stays until the rest is in place, now if a
      // second try works, or else at the next commit or the next start.
      if (touchesDataFiles && recoverInterruptedCommit(files).finished) {
        return CommitResult::Done;
      }
      return CommitResult::Pending;
    }
    targets.push_back(file.target);
  }
  syncFolders(files, targets);
  if (marked) {
    // All is in place: a marker that cannot be removed finds nothing left to do.
    files.remove(marker);
  }
  return CommitResult::Done;
}

CommitResult writeFileAtomically(FileLayer& files, const std::string& name,
                                 std::string_view contents) {
  const FileUpdate update{name, std::string(contents)};
  return commitFiles(files, std::span(&update, 1));
}

CommitRecovery recoverInterruptedCommit(FileLayer& files) {
  CommitRecovery recovery;
  const std::string marker(CommitMarkerName);
  // Looked at first, so that a marker that is a link, a FIFO or a folder is never opened.
  const FileInfo markerInfo = files.inspect(marker);
  switch (markerInfo.kind) {
    case FileInfo::Kind::Missing:
      break;
    case FileInfo::Kind::Regular:
      finishMarkedCommit(files, marker, files.read(marker), recovery);
      break;
    case FileInfo::Kind::Other:
      finishMarkedCommit(files, marker, FileRead::refused(FileTrouble::NotARegularFile), recovery);
      break;
    case FileInfo::Kind::Unknown:
      finishMarkedCommit(files, marker, FileRead::refused(FileTrouble::ReadError, markerInfo.error),
                         recovery);
      break;
  }
  if (recovery.finished) {
    removeLeftoverTemporaries(files);
  }
  return recovery;
}

}  // namespace tally
