// The two reports of the statement command: text for a person, CSV for a spreadsheet, each
// written line by line to its output.
#pragma once

#include <string>

#include "base/buffered_output.h"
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
void writeTextReport(const Findings& findings, const ReportStyle& style, BufferedOutput& out);

// RFC 4180 with the header status,date,amount,check,ref,text,document,note.
void writeCsvReport(const Findings& findings, const ReportStyle& style, BufferedOutput& out);

// The same reports as a string.
std::string textReport(const Findings& findings, const ReportStyle& style);
std::string csvReport(const Findings& findings, const ReportStyle& style);

}  // namespace tally::statement
