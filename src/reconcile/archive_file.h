// The monthly archive: the move of the cleared entries of the register into it.
#pragma once

#include <string>
#include <string_view>

#include "files/archive_name.h"
#include "files/file_commit.h"
#include "session/session.h"

namespace tally {

// Moves every cleared entry (docNumber ClearedOffset or more) to the archive file `name`,
// written with ClearedOffset taken off. The lines are added to an archive of the same name
// that exists already, and the whole file is sorted by its lines. The archive, `checkreg`
// without the archived entries and `balance` are written as one commit, and only then do the
// archived entries leave the register; the rest keep their order. When the archive cannot be
// read (anything but a missing file), the files cannot be written, or the register files may
// not be written over (a data file could not be read), the register and the files are left as
// they were (Refused). Pending: the archived entries have left the register, and the files
// follow once the commit is finished.
[[nodiscard]] CommitResult archiveClearedEntries(Session& session, const std::string& name);

}  // namespace tally
