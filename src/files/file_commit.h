// Replacing files of the working folder so that neither a failure nor a kill at any moment
// leaves some of them new and the others old, or any of them half written.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "files/file_layer.h"

namespace tally {

// One file and the contents it is to hold.
struct FileUpdate {
  std::string name;
  std::string contents;
};

// Names the replacements of a commit while they are being put in place.
inline constexpr std::string_view CommitMarkerName = "tallymate.commit";

// Gives every file its new contents, all together: each is written whole to a temporary file
// beside the file it finally stands for (a link stays a link), and only then put in place.
// When more than one file changes, the commit marker names them all before the first is
// replaced, so that a start after a kill finishes what the marker names. A file with more
// than one name (hard links) is written over in place, so that every name sees the new
// contents, always under the marker. Only the data files of the program can be committed
// together: checkreg, balance, statement.seen and the archives.
// True when the commit stands: every file holds its new contents, or a failure stopped it
// after its marker was in place and the next commit or the next start finishes it (until
// then the files are to be read only after recoverInterruptedCommit). False when every old
// file is in place and nothing of the commit is left; also, with nothing written, while an
// earlier commit cannot be finished.
[[nodiscard]] bool commitFiles(FileLayer& files, std::span<const FileUpdate> updates);

// The commit of one file.
[[nodiscard]] bool writeFileAtomically(FileLayer& files, const std::string& name,
                                       std::string_view contents);

// Finishes a commit that a kill or a failure interrupted once its marker was in place, and
// removes the temporary files of the program that were left behind. Without a marker nothing
// is replaced. A marker that names anything but the data files and their temporary files
// replaces nothing either and is removed. False when a commit is still unfinished: then the
// files may be some old and some new, and nothing is removed.
bool recoverInterruptedCommit(FileLayer& files);

}  // namespace tally
