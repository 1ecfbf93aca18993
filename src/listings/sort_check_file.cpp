// Sort Check File: saves, sorts and reads back the register; then the main or Rectify menu.
#include <string>

#include "files/file_layer.h"
#include "files/line_sort.h"
#include "files/register_files.h"
#include "listings/listing_screens.h"
#include "ui/screen_messages.h"
#include "ui/screen_ops.h"

namespace tally {

Screen sortCheckFile(Session& session, Console& console) {
  console.clear();
  // The register in memory stays as it is unless the sorted file is in place and read back:
  // reading back an unsorted or old file would lose what the save could not write, and a
  // sorted file that cannot be read back leaves the register as it is too. The sort works on
  // the saved file, so nothing is sorted after a failed save.
  const bool sorted =
      saveRegisterFiles(session) == CommitResult::Done &&
      sortFileLines(session.files, std::string(RegisterFileName)) == CommitResult::Done &&
      reloadRegisterFiles(session);
  if (!sorted) {
    timedMessage(console, NotSavedRow, NotSavedColumn, NotSavedMessage, NotSavedPause);
  }
  return session.returnContext == ReturnContext::RectifySort ? Screen::RectifyMenu
                                                             : Screen::MainMenu;
}

}  // namespace tally
