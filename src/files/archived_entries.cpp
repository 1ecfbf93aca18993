#include "files/archived_entries.h"

#include <map>

#include "core/register_model.h"
#include "files/register_files.h"
#include "files/register_line.h"

namespace tally {

RegisterWithoutArchived withoutArchivedEntries(std::string_view registerFile,
                                               std::string_view archiveFile) {
  // The lines as the program writes them, so that a line of the archive and an entry of the
  // register compare whatever their line ends.
  std::map<std::string, int> archived;
  for (const RegisterEntry& entry : readRegisterRecords(archiveFile).entries) {
    ++archived[registerLine(entry)];
  }
  RegisterWithoutArchived result;
  for (const RegisterEntry& entry : readRegisterRecords(registerFile).entries) {
    if (isCleared(entry)) {
      RegisterEntry asArchived = entry;
      asArchived.docNumber -= ClearedOffset;
      const auto found = archived.find(registerLine(asArchived));
      if (found != archived.end() && found->second > 0) {
        --found->second;
        ++result.taken;
        continue;
      }
    }
    result.contents += registerLine(entry);
  }
  return result;
}

}  // namespace tally
