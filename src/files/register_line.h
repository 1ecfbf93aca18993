// The register line: one entry of the register file or of an archive file.
#pragma once

#include <optional>
#include <string>

#include "core/register_model.h"
#include "files/field_reader.h"

namespace tally {

inline constexpr std::size_t PayeeFieldWidth = 20;

// docNumber as six digits with leading zeros, ",", accountCode as two digits, ",", the
// amount as number text, ",", the payee in double quotes padded with blanks or cut to 20
// characters, CR LF. An archive line is the same line of an entry whose docNumber has
// already been reduced.
//
// Values the fixed fields have no room for are still written so that they read back:
// - a docNumber outside 0 to 999999 keeps all its digits ("1125001"); a negative one is
//   "-" and at least five digits ("-00012"), so that it sorts before every other line;
// - a docNumber with a fraction keeps up to 7 significant digits after its six-digit whole
//   part ("000100.5"), which sorts between its whole neighbours;
// - an accountCode is rounded to the nearest whole number (halves to even); outside 0 to
//   99 it keeps all its digits or its sign ("100", "-3");
// - in the payee a double quote becomes an apostrophe and every control character (CR, LF,
//   Ctrl-Z among them) a blank, so that nothing in it can end the field, the line or the
//   file early.
std::string registerLine(const RegisterEntry& entry);

// Reads one record of a register or archive file: docNumber, accountCode and amount as
// number fields, then payee as a text field. Reading stops at the first field that fails
// (a read past the end of the file); that field and the ones after it keep their values.
// Returns whether all four fields were read.
bool readRegisterRecord(FieldReader& reader, RegisterEntry& entry);

// The same reading in a strict mode, for a reader that must not misread a line: the record
// must be one whole line in the form of a register line (three number fields and a payee,
// separated by commas; the payee in double quotes or without a comma), and the reader is
// left at the start of the next line. Returns what is wrong with the line ("the amount is not
// a number: \"abc\""), or nothing; after a fault the entry is not to be used.
std::optional<std::string> readRegisterRecordStrictly(FieldReader& reader, RegisterEntry& entry);

}  // namespace tally
