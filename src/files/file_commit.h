// Replacing files of the working folder so that neither a failure nor a kill at any moment
// leaves some of them new and the others old, or any of them half written.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_layer.h"

namespace tally {

// One file and the contents it is to hold.
struct FileUpdate {
  std::string name;
  std::string contents;
};

// Names the replacements of a commit while they are being put in place.
inline constexpr std::string_view CommitMarkerName = "tallymate.commit";
// Added to a file's name for the new version an interrupted commit had for it, when the file
// was changed by someone else before the commit could be finished.
inline constexpr std::string_view UnfinishedSaveMark = ".unfinished-save";

// What became of a commit.
enum class CommitResult {
  Done,     // every file holds its new contents
  Refused,  // nothing changed: every old file is in place (also when an earlier commit cannot
            // be finished, so that nothing is written over it)
  Pending,  // its marker is in place and not every file could be put in place yet: the next
            // commit or the next start finishes it, and until then the files may be some old
            // and some new
};

// Gives every file its new contents, all together: each is written whole to a temporary file
// beside the file it finally stands for (a link stays a link), and only then put in place.
// When more than one file changes, the commit marker names them all, with the size and time
// of each file as it was, before the first is replaced, so that a start after a kill finishes
// what the marker names. A file with more than one name (hard links) is written over in place,
// so that every name sees the new contents, always under the marker; a file that cannot be
// looked at is not written at all, since it might be one of those, and neither is a name that
// stands for anything but a regular file (a folder, a FIFO, a link that could not be followed).
// Only the data files of the program can be committed together: checkreg, balance, statement.seen
// and the archives.
[[nodiscard]] CommitResult commitFiles(FileLayer& files, std::span<const FileUpdate> updates);

// The commit of one file.
[[nodiscard]] CommitResult writeFileAtomically(FileLayer& files, const std::string& name,
                                               std::string_view contents);

// One thing the finishing of an interrupted commit found, for the user to be told.
struct RecoveryNote {
  enum class Kind {
    NotPlaced,         // `file` could not be put in place: `detail` says why
    MarkerUnusable,    // the marker `file` cannot be read or removed: `detail` says why
    NotOwnTemporary,   // the temporary file `file` is not one the program made: `detail` says
                       // what it is
    KeptChanged,       // `file` was changed since the commit began and is kept as it is; the
                       // commit's version of it is `detail`
    KeptToMatch,       // `file` is kept as it was, to match a file kept for KeptChanged; the
                       // commit's version of it is `detail`
    Lost,              // the new version of `file` was removed before it was put in place, and
                       // no file of the commit was replaced: all are as they were before it
    DroppedToMatch,    // after Lost: `file` is kept as it was before the commit too, to
                       // match, and its new version, still there, is dropped
    LostAmongPlaced,   // the new version of `file` was removed before it was put in place,
                       // while the files `detail` names already are of the commit
    TakenFromArchive,  // the new version of the register file `file` was removed before it was
                       // put in place, and the archive `detail` was: the `count` cleared
                       // entries that archive holds were taken out of the register file
    OpenAlsoArchived,  // after TakenFromArchive: `count` open entries of `file` are lines of
                       // the archive `detail` as well
    BalanceOfSave,     // after TakenFromArchive: the balance file `file` is the interrupted
                       // save's own and is seen to differ from the one before it, while the
                       // register file `detail` was made from the files as they were before
                       // it: whatever that session entered and had not saved counts in the
                       // balance but is in neither file
  };
  Kind kind;
  std::string file;
  std::string detail;
  int count = 0;
  friend bool operator==(const RecoveryNote&, const RecoveryNote&) = default;
};

// What the finishing of an interrupted commit did.
struct CommitRecovery {
  // False while a commit is still unfinished: then the data files may be some old and some
  // new, nothing was removed, and no data file is to be read or written.
  bool finished = true;
  std::vector<RecoveryNote> notes;
};

// Finishes a commit that a kill or a failure interrupted once its marker was in place, and
// removes the temporary files of the program that were left behind. Without a marker nothing
// is replaced. A marker that names anything but the data files and their temporary files
// replaces nothing either and is removed; one of an earlier version of the program (without
// the sizes and times) is finished as it always was. A temporary file that is not a regular
// file of one name owned by the user is not the program's, and the commit is not finished.
// When a file that was still to be replaced was changed since the commit began (its size or
// time differs from the marker's), no file of the commit is replaced: each new version is set
// beside its file under the name + UnfinishedSaveMark (a number added when that is taken), so
// that the files stay as the user left them, all of a piece.
// A temporary file removed by someone before it was put in place (its file still as the marker
// recorded it) loses that file's new version: when no file of the commit was replaced yet, the
// commit is given up; when the archive of an archive commit is in place, the register file is
// made from it (the cleared entries the archive holds leave it); otherwise the commit stays
// unfinished, for the user to mend.
CommitRecovery recoverInterruptedCommit(FileLayer& files);

}  // namespace tally
