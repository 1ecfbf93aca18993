// The file that `tallymate export -o FILE` writes: opened as the shell's `>` opens it, so the
// kernel's rules for links apply, and written only when the opened file is a regular file that
// is none of the files of a register folder or of the program itself.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tally {

// Whether a file of this name, in any folder, is one the program or its user keeps there:
// checkreg, balance, account.dat, autochk.dat, accthelp.mnu, statement.seen, an archive
// CHKmmyy.ACV, tallymate.lock, tallymate.commit, a save's temporary NAME.tmp-XXXXXX, the
// program's version of a file kept after an interrupted save (NAME.unfinished-save), and
// printer.prn.
bool isRegisterFolderFileName(std::string_view name);

struct OutputFileResult {
  bool written = false;
  // Why nothing (or not all) was written, to follow the file's name: "is not a regular file".
  std::string problem;
};

// Writes `text` to `path`, replacing what the file held. The file is opened without being
// emptied and is looked at on the open descriptor (never by name beforehand): anything but a
// regular file, a file of more than one name (a hard link), and a file whose name is one of
// isRegisterFolderFileName, or that is one of the files of `folder` (the folder exported), is
// left as it was. A symbolic link is followed to an existing file only; a missing file is made
// new (0666 less the umask), never through a link. The room for `text` is reserved before the
// file is touched, so that a full disk leaves it as it was; it is then written over from its
// start and cut to the new length, in place, so it keeps its owner and mode.
OutputFileResult writeOutputFile(const std::string& path, std::string_view text,
                                 const std::filesystem::path& folder);

}  // namespace tally
