// The register file as an archive meant to leave it: without the cleared entries the archive
// took, for the start that finds the archive of an interrupted commit in place and the new
// register file of that commit gone.
#pragma once

#include <string>
#include <string_view>

namespace tally {

struct RegisterWithoutArchived {
  // The register lines that stay, in their order, each as a save writes it.
  std::string contents;
  // How many cleared entries the archive was found to hold.
  int taken = 0;
  // How many of the open entries that stay the archive also holds, as a line of its own: the
  // same document, cleared after the register file was last written, or a look-alike.
  int openAlsoArchived = 0;
};

// Takes out of `registerFile` every cleared entry whose archive line (its document number
// less ClearedOffset) `archiveFile` holds, each archive line taking out at most one entry.
// Entries that are not cleared stay, even where the archive holds their line (one left over
// by the cleared entries): only the user can tell whether they are the archived documents.
RegisterWithoutArchived withoutArchivedEntries(std::string_view registerFile,
                                               std::string_view archiveFile);

}  // namespace tally
