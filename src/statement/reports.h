// The two reports of the statement command: text for a person, CSV for a spreadsheet.
#pragma once

#include <string>

#include "statement/findings.h"

namespace tally::statement {

struct ReportStyle {
  // Colours (ANSI escapes) for a terminal.
  bool colour = false;
  // Control characters of the bank's texts shown escaped (always so in the text report).
  bool escapeControls = false;
};

// Sections MATCHED, BOOKED, NEEDS YOU (each row with what to do), OUTSTANDING and SEEN, then
// the closing balance and the totals of Balance Statement after the apply.
std::string textReport(const Findings& findings, const ReportStyle& style);

// RFC 4180 with the header status,date,amount,check,ref,text,document,note.
std::string csvReport(const Findings& findings, const ReportStyle& style);

}  // namespace tally::statement
