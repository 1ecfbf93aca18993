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
  // The register in memory stays as it is unless the sorted file is in place: reading back
  // an unsorted or old file would lose what the save could not write. A sorted file that
  // cannot be read back leaves the register as it is too.
  if (!saveRegisterFiles(session)) {
    // Nothing is sorted either: the sort works on the saved file.
    timedMessage(console, NotSavedRow, NotSavedColumn, NotSavedMessage, NotSavedPause);
  } else if (sortFileLines(session.files, std::string(RegisterFileName))) {
    loadRegisterFiles(session);
  }
  return session.returnContext == ReturnContext::RectifySort ? Screen::RectifyMenu
                                                             : Screen::MainMenu;
}

}  // namespace tally
