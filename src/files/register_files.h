// The data files of the session: the register file and the balance, the payee file and the
// account names. A missing, truncated or malformed file never stops the session; what could
// not be read keeps its previous value.
#pragma once

#include <array>
#include <string_view>

#include "files/file_commit.h"
#include "session/session.h"

namespace tally {

inline constexpr std::string_view RegisterFileName = "checkreg";
inline constexpr std::string_view BalanceFileName = "balance";
inline constexpr std::string_view AutoPayeeFileName = "autochk.dat";
inline constexpr std::string_view AccountNameFileName = "account.dat";

// The contents of `balance` and of `checkreg` (one register line per entry, nothing for an
// empty register) for the session as it stands.
std::array<FileUpdate, 2> registerFileUpdates(const Session& session);

// Writes `balance` and `checkreg` as one commit: both new or both old, even after a kill.
// Returns whether both were written.
// Writes nothing, and returns false, once a data file could not be read.
bool saveRegisterFiles(const Session& session);

// Reads `checkreg` into the Register and entryCount, then `balance` into balance. A record is
// read before the end of the file is tested; the fields of a record that cannot be read keep
// their values. No record, or a single record with document number 0, is an empty register;
// so is a missing register file. At most MaxEntries records are read; the rest is ignored.
// A missing or empty balance file leaves balance as it was.
// A register or balance file that exists but cannot be read (a permission, a folder of that
// name) is not taken as missing: the register and balance stay as they were, the session is
// marked so that no save writes over that file, and the result is false.
bool loadRegisterFiles(Session& session);

// Reads `autochk.dat` into AutoPayees from slot 1 on, six fields a record, at most
// MaxAutoPayees records. Slots the file does not reach keep their contents.
void loadAutoPayees(Session& session);

// Reads `account.dat`: one text field for each of AccountNames 1 to 50. Names the file does
// not hold keep their values (empty at start-up); more than 50 fields are ignored.
void loadAccountNames(Session& session);

}  // namespace tally
