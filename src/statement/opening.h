// Opening the statement file the user names, and its rules file, and reading them as one
// statement, through the file layer (and so within its size limit). Only a regular file is
// read: a FIFO, a device or a folder is refused without waiting on it.
#pragma once

#include "statement/options.h"
#include "statement/formats/rows.h"

namespace tally::statement {

// The statement of `options.statementPath`, with its rules: for a CSV statement the rules file
// that --rules names or the one beside it (STATEMENT.rules), for any other format only the
// one --rules names, of `if` blocks. Throws ReadError (statement/formats/read_error.h) for a
// file that cannot be read, and for one that cannot be read as a statement.
StatementFile readStatementFile(const StatementOptions& options);

}  // namespace tally::statement
