// Register folders for the export tests: the examples, months made by the program itself,
// and a folder of every document kind with odd payees and account names.
#pragma once

#include "support/program_run.h"

namespace tally::test {

// The files of the examples folder.
FolderFiles exampleFolder();

// Four months typed into the program (archives CHK0127.ACV to CHK0427.ACV), then a check and
// a deposit left open, and the files as the program saved them; the archive of February is
// taken away, a month missing in the middle.
FolderFiles generatedFolder();

// Every kind of document, open and cleared, in checkreg and in two archives (November 2026 is
// missing between them), with payees holding quotes, commas, semicolons, code page 437
// letters and blanks around them, and account names that are missing, shared, or hold a colon
// or a semicolon. A third archive, CHKab12.ACV, is not named for a month.
FolderFiles oddFolder();

}  // namespace tally::test
