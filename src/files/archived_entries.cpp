// The register file less the cleared entries an archive holds.
#include "files/archived_entries.h"

#include <map>
#include <string>
#include <vector>

#include "core/document_number.h"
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
  const auto takeArchived = [&archived](const std::string& line) {
    const auto found = archived.find(line);
    if (found == archived.end() || found->second == 0) {
      return false;
    }
    --found->second;
    return true;
  };
  RegisterWithoutArchived result;
  std::vector<RegisterEntry> open;
  for (const RegisterEntry& entry : readRegisterRecords(registerFile).entries) {
    // Each cleared entry as the archive writes it.
    if (const DocumentNumber document = decodeDocumentNumber(entry.docNumber); document.cleared) {
      RegisterEntry asArchived = entry;
      asArchived.docNumber = document.archiveNumber;
      if (takeArchived(registerLine(asArchived))) {
        ++result.taken;
        continue;
      }
    } else {
      open.push_back(entry);
    }
    result.contents += registerLine(entry);
  }
  for (const RegisterEntry& entry : open) {
    result.openAlsoArchived += takeArchived(registerLine(entry)) ? 1 : 0;
  }
  return result;
}

}  // namespace tally
