// The statement command on a folder: its files read, the statement matched and applied, the report
// written.
#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "base/command_line.h"
#include "base/error.h"
#include "files/archive_name.h"
#include "files/data_file.h"
#include "files/data_file_names.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/folder_lock.h"
#include "files/register_files.h"
#include "statement/account_choice.h"
#include "statement/applied_documents.h"
#include "statement/apply.h"
#include "statement/command.h"
#include "statement/findings.h"
#include "statement/matching.h"
#include "statement/recall.h"
#include "statement/reports.h"
#include "statement/row_record.h"

namespace tally::statement {

namespace {

std::string troubleText(const UnreadableFile& file) {
  if (file.trouble == FileTrouble::TooManyEntries) {
    return file.name + " holds " + std::to_string(file.records) +
           " entries; the register holds at most " + std::to_string(MaxEntries);
  }
  return file.name + " cannot be read: " + file.reason();
}

// A commit of the running program takes a moment; one that a kill or a failure interrupted
// stays. Without --apply the folder is not claimed, so a save of the program may begin or end
// while it is read: its marker is waited out for a while, and a read that a save changed is
// made again.
constexpr int MarkerWaits = 40;
constexpr int ReadAttempts = 3;

// What tells that a save changed the files being read.
std::vector<FileInfo> folderState(FileLayer& files) {
  std::vector<FileInfo> state;
  for (const std::string_view name : {RegisterFileName, BalanceFileName, AppliedRowsFileName,
                                      std::string_view(CommitMarkerName)}) {
    state.push_back(files.inspect(std::string(name)));
  }
  return state;
}

bool sameState(const std::vector<FileInfo>& before, const std::vector<FileInfo>& after) {
  return std::ranges::equal(before, after, [](const FileInfo& one, const FileInfo& other) {
    return one.kind == other.kind && one.size == other.size && one.modified == other.modified;
  });
}

bool markerStands(FileLayer& files) {
  return files.inspect(std::string(CommitMarkerName)).kind != FileInfo::Kind::Missing;
}

StoredRegister readStoredRegister(FileLayer& files) {
  StoredRegister stored = readRegisterFiles(files);
  if (!stored.readable()) {
    std::string message;
    for (const UnreadableFile& file : stored.unreadable) {
      message += (message.empty() ? "" : "; ") + troubleText(file);
    }
    throw Error::unreadable(message + ": nothing is written");
  }
  return stored;
}

struct AppliedRowsRead {
  std::optional<std::string> contents;
  std::vector<AppliedRow> rows;
};

AppliedRowsRead readAppliedRows(FileLayer& files) {
  const std::string name(AppliedRowsFileName);
  FileRead file = files.read(name);
  if (file.troubled()) {
    throw Error::unreadable(troubleText(unreadableFile(name, file)));
  }
  std::optional<std::string> contents = file.contentsIfFound();
  AppliedRowsFile read = parseAppliedRows(contents);
  if (!read.error.empty()) {
    throw Error::damaged(name + ", line " + std::to_string(read.errorLine) + ": " + read.error);
  }
  return {std::move(contents), std::move(read.rows)};
}

struct FolderData {
  StoredRegister stored;
  AppliedRowsRead appliedRows;
};

// The register and the applied rows of the folder, read only once any interrupted commit is
// finished; with --apply under the folder's claim, which `claim` then holds.
FolderData readFolder(FileLayer& files, const std::filesystem::path& folder, bool apply,
                      FolderClaim& claim, const std::function<void()>& pauseBriefly) {
  if (apply) {
    claim = claimFolder(folder);
    if (const std::string refusal = claimRefusal(claim); !refusal.empty()) {
      throw Error::refused(refusal.substr(0, refusal.size() - 1));
    }
    if (claim.outcome != FolderClaim::Outcome::Claimed) {
      throw Error::refused("this folder cannot be written: --apply writes checkreg, balance and " +
                           std::string(AppliedRowsFileName));
    }
    if (!recoverInterruptedCommit(files).finished) {
      throw Error::refused("an interrupted save of the register cannot be finished (" +
                           std::string(CommitMarkerName) + "): nothing is written");
    }
    StoredRegister stored = readStoredRegister(files);
    return {std::move(stored), readAppliedRows(files)};
  }
  for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
    for (int wait = 0; wait < MarkerWaits && markerStands(files); ++wait) {
      pauseBriefly();
    }
    if (markerStands(files)) {
      throw Error::refused("a save of the register was interrupted (" +
                           std::string(CommitMarkerName) +
                           "): run tallymate, or this command with --apply, to finish it first");
    }
    const std::vector<FileInfo> before = folderState(files);
    StoredRegister stored = readStoredRegister(files);
    AppliedRowsRead appliedRows = readAppliedRows(files);
    if (sameState(before, folderState(files))) {
      return {std::move(stored), std::move(appliedRows)};
    }
  }
  throw Error::refused(
      "the register's files changed while they were read (tallymate saving?): run "
      "the command again");
}

// An archive that could not be read, and why.
struct UnreadableArchive {
  std::string name;
  std::string reason;
};

// The documents of the folder's archives, and the archives that could not be read.
struct Archives {
  std::vector<ArchivedDocument> documents;
  std::vector<UnreadableArchive> unreadable;
};

Archives readArchives(FileLayer& files) {
  Archives archives;
  for (const std::string& name : files.regularFilesBeside(std::string(RegisterFileName))) {
    if (!isArchiveName(name)) {
      continue;
    }
    const FileInfo info = files.inspect(name);
    const FileRead file = files.read(name);
    if (!file.found()) {
      archives.unreadable.push_back(
          {name, file.troubled() ? file.reason() : "it is gone since the folder was listed"});
      continue;
    }
    // An archive cut short, or one with a line the program would misread, may have lost the
    // very documents a row is: it is as unreadable as one that could not be opened.
    const std::string_view contents = file.contents();
    if (!contents.empty() && !contents.ends_with('\n')) {
      archives.unreadable.push_back({name, "its last line has no line end: it was cut short"});
      continue;
    }
    const StrictRegisterRecords read = readRegisterRecordsStrictly(contents);
    if (read.faultLine != 0) {
      archives.unreadable.push_back(
          {name, "line " + std::to_string(read.faultLine) + ": " + read.fault});
      continue;
    }
    const auto written = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(info.modified)));
    for (const StrictRegisterRecords::Record& record : read.records) {
      archives.documents.push_back({record.entry, written, name});
    }
  }
  return archives;
}

// The archives that may hold a row of the statement, as Output Archive File names them: those
// of the months of its rows, of the month before each (a statement that ends early in the next
// month), and of the month after each (one named for the month it ends in).
std::set<std::string> archivesOfTheRows(std::span<const StatementRow> rows) {
  std::set<std::string> names;
  // The rows come month by month: a month already named is passed over.
  std::optional<std::chrono::year_month> lastMonth;
  for (const StatementRow& row : rows) {
    const std::chrono::year_month month{row.date.year(), row.date.month()};
    if (month == lastMonth) {
      continue;
    }
    lastMonth = month;
    for (const std::chrono::year_month named :
         {month - std::chrono::months{1}, month, month + std::chrono::months{1}}) {
      names.insert(archiveNameOfMonth(CalendarDate(named / std::chrono::day{1})));
    }
  }
  return names;
}

// Every cleared document of the register counts as cleared by hand.
std::vector<bool> allCleared(std::span<const RegisterEntry> entries) {
  std::vector<bool> cleared(entries.size());
  for (std::size_t at = 0; at < entries.size(); ++at) {
    cleared[at] = isCleared(entries[at]);
  }
  return cleared;
}

StatementRun matchWithFolder(FileLayer& files, const std::filesystem::path& folder,
                             const StatementOptions& options, const OutputStyle& style,
                             const StatementFile& file, const CommandSurroundings& surroundings) {
  StatementRun run;
  for (const std::string& warning : file.warnings) {
    run.messages += std::string(CommandPrefix) + "warning: " + warning + "\n";
  }
  const auto chosen = chooseAccount(file, options.statementPath, options.accountId);
  if (!chosen.ok()) {
    throw chosen.error();
  }
  const AccountStatement& account = *chosen.value();

  FolderClaim claim;
  FolderData data = readFolder(files, folder, options.apply, claim, surroundings.pauseBriefly);
  if (!options.apply) {
    if (const auto holder = folderHolder(folder)) {
      run.messages += std::string(CommandPrefix) + "warning: " + anotherCopyWorking(*holder) +
                      ": what it has not saved yet is not in what this command read\n";
    }
  }
  const StoredRegister& stored = data.stored;
  AppliedRowsRead& appliedRows = data.appliedRows;
  const std::vector<RegisterEntry> entries = stored.entries.value_or(std::vector<RegisterEntry>{});
  const float balance = stored.balance.value_or(0);
  const Archives archives = readArchives(files);
  const std::set<std::string> rowArchives = archivesOfTheRows(account.rows);
  for (const auto& [name, reason] : archives.unreadable) {
    const std::string cannotBeRead = name + " cannot be read (" + reason + ")";
    if (rowArchives.contains(name) && options.apply) {
      // What it holds cannot be told from what is new: nothing may be booked or cleared.
      throw Error::refused(cannotBeRead +
                           ", so the rows it may hold cannot be told: nothing is written");
    }
    run.messages += std::string(CommandPrefix) + "warning: " + cannotBeRead +
                    ": every cleared document counts as cleared by hand" +
                    (rowArchives.contains(name) ? ", and a row it may hold is not known" : "") +
                    "\n";
  }
  std::vector<ArchivedDocument> archivedForRows;
  for (const ArchivedDocument& document : archives.documents) {
    if (rowArchives.contains(document.archive)) {
      archivedForRows.push_back(document);
    }
  }

  std::vector<RowRecord> records = recordsOf(account.rows);
  recallRows(account.id, records, appliedRows.rows);
  matchRows(records, entries,
            MatchOptions{options.windowDays, options.bookAll,
                         archives.unreadable.empty()
                             ? clearedByHand(entries, appliedRows.rows, archives.documents)
                             : allCleared(entries),
                         std::move(archivedForRows)});
  const AppliedStatement applied =
      applyStatement(entries, balance, account.id, records, surroundings.clock.today().chrono());

  StatementReport& report = run.report.emplace();
  Findings& findings = report.findings;
  findings.statementName = options.statementPath;
  findings.accountId = account.id;
  findings.format = file.format;
  findings.outstanding = outstandingDocuments(applied.entries);
  findings.closingCents = account.closingCents;
  findings.closingDate = account.closingDate;
  findings.totals = classify(applied.entries);
  findings.balance = applied.balance;
  findings.applyAsked = options.apply;

  if (options.apply && applied.changed) {
    const auto registerFiles = registerFileUpdates(applied.balance, applied.entries);
    std::vector<FileUpdate> updates(registerFiles.begin(), registerFiles.end());
    updates.push_back({std::string(AppliedRowsFileName),
                       appliedRowsWith(appliedRows.contents, applied.newlyApplied)});
    switch (commitFiles(files, updates)) {
      case CommitResult::Refused:
        throw Error::refused("checkreg, balance and " + std::string(AppliedRowsFileName) +
                             " could not be written: nothing is changed");
      case CommitResult::Pending:
        // Some files may be new and others old until the commit is finished: no report of
        // an apply that is not whole.
        throw Error::refused("not all written; start tallymate here or run this again to finish");
      case CommitResult::Done:
        break;
    }
    findings.written = true;
    run.applied = true;
  }
  if (std::ranges::any_of(records, [](const RowRecord& record) { return record.noRoom; })) {
    run.messages += std::string(CommandPrefix) + "the register is full (" +
                    std::to_string(MaxEntries) + " entries): rows are left unbooked\n";
  }
  findings.rows = std::move(records);
  // The rows recalled point to the applied rows: the report keeps them, moved whole.
  report.appliedRows = std::move(appliedRows.rows);
  report.format = options.report;
  report.style = ReportStyle{style.terminal, style.terminal};
  run.status = exitStatusOf(findings);
  return run;
}

}  // namespace

StatementRun matchStatementFile(const std::filesystem::path& folder,
                                const StatementOptions& options, const OutputStyle& style,
                                const StatementFile& file) {
  DiskFileLayer files(folder);
  const SystemClock clock;
  return matchStatementFile(
      files, folder, options, style, file,
      {clock, [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }});
}

StatementRun matchStatementFile(FileLayer& files, const std::filesystem::path& folder,
                                const StatementOptions& options, const OutputStyle& style,
                                const StatementFile& file,
                                const CommandSurroundings& surroundings) {
  try {
    return matchWithFolder(files, folder, options, style, file, surroundings);
  } catch (const Error& error) {
    return failedRun(error);
  }
}

}  // namespace tally::statement
