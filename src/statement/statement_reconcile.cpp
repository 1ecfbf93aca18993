#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "base/command_line.h"
#include "files/data_file.h"
#include "files/disk_file_layer.h"
#include "files/file_commit.h"
#include "files/folder_lock.h"
#include "files/register_files.h"
#include "statement/account_choice.h"
#include "statement/matching.h"
#include "statement/reconciliation.h"
#include "statement/row_keys.h"
#include "statement/seen_memory.h"
#include "statement/statement_apply.h"
#include "statement/statement_command.h"
#include "statement/statement_refusal.h"
#include "statement/statement_reports.h"

namespace tally::statement {

namespace {

std::string troubleText(const UnreadableFile& file) {
  if (file.trouble == FileTrouble::TooManyEntries) {
    return file.name + " holds " + std::to_string(file.records) +
           " entries; the register holds at most " + std::to_string(MaxEntries);
  }
  return file.name + " cannot be read: " + file.reason();
}

// The register of the folder, read only once any interrupted commit is finished; with
// --apply under the folder's claim, which `claim` then holds.
StoredRegister readRegister(FileLayer& files, const std::filesystem::path& folder, bool apply,
                            FolderClaim& claim) {
  if (apply) {
    claim = claimFolder(folder);
    if (const std::string refusal = claimRefusal(claim); !refusal.empty()) {
      throw Refusal{refusal.substr(0, refusal.size() - 1)};
    }
    if (claim.outcome != FolderClaim::Outcome::Claimed) {
      throw Refusal{"this folder cannot be written: --apply writes checkreg, balance and " +
                    std::string(SeenFileName)};
    }
    if (!recoverInterruptedCommit(files).finished) {
      throw Refusal{"an interrupted save of the register cannot be finished (" +
                    std::string(CommitMarkerName) + "): nothing is written"};
    }
  } else if (files.inspect(std::string(CommitMarkerName)).kind != FileInfo::Kind::Missing) {
    throw Refusal{"a save of the register was interrupted (" + std::string(CommitMarkerName) +
                  "): run tallymate, or this command with --apply, to finish it first"};
  }
  StoredRegister stored = readRegisterFiles(files);
  if (!stored.readable()) {
    std::string message;
    for (const UnreadableFile& file : stored.unreadable) {
      message += (message.empty() ? "" : "; ") + troubleText(file);
    }
    throw Refusal{message + ": nothing is written"};
  }
  return stored;
}

struct Memory {
  std::optional<std::string> contents;
  std::vector<SeenRow> rows;
};

Memory readMemory(FileLayer& files) {
  const std::string name(SeenFileName);
  FileRead file = files.read(name);
  if (file.troubled()) {
    throw Refusal{troubleText(unreadableFile(name, file))};
  }
  std::optional<std::string> contents = file.contentsIfFound();
  SeenFile seen = parseSeenFile(contents);
  if (!seen.error.empty()) {
    throw Refusal{name + ", line " + std::to_string(seen.errorLine) + ": " + seen.error};
  }
  return {std::move(contents), std::move(seen.rows)};
}

// The cleared documents of the register that no applied statement row names.
std::vector<bool> clearedByHand(std::span<const RegisterEntry> entries,
                                std::span<const SeenRow> memory) {
  std::set<std::int64_t> applied;
  for (const SeenRow& row : memory) {
    applied.insert(row.document);
  }
  std::vector<bool> byHand(entries.size(), false);
  for (std::size_t at = 0; at < entries.size(); ++at) {
    byHand[at] =
        isCleared(entries[at]) &&
        !applied.contains(static_cast<std::int64_t>(entries[at].docNumber - ClearedOffset));
  }
  return byHand;
}

StatementRun reconcile(FileLayer& files, const std::filesystem::path& folder,
                       const StatementOptions& options, const OutputStyle& style,
                       const StatementFile& file) {
  StatementRun run;
  for (const std::string& warning : file.warnings) {
    run.messages += std::string(CommandPrefix) + "warning: " + warning + "\n";
  }
  const auto chosen = chooseAccount(file, options.statementPath, options.accountId);
  if (const auto* refusal = std::get_if<std::string>(&chosen)) {
    throw Refusal{*refusal};
  }
  const AccountStatement& account = *std::get<const AccountStatement*>(chosen);

  FolderClaim claim;
  const StoredRegister stored = readRegister(files, folder, options.apply, claim);
  const std::vector<RegisterEntry> entries = stored.entries.value_or(std::vector<RegisterEntry>{});
  const float balance = stored.balance.value_or(0);
  const Memory memory = readMemory(files);

  const std::vector<std::string> keys = rowKeys(account.rows);
  const std::vector<RowRecall> recalls = recallRows(account.id, account.rows, keys, memory.rows);
  std::vector<bool> takesPart(recalls.size());
  for (std::size_t at = 0; at < recalls.size(); ++at) {
    takesPart[at] = recalls[at].recall == Recall::New;
  }
  const std::vector<RowMatch> matches = matchRows(
      account.rows, takesPart, entries,
      MatchOptions{options.windowDays, options.bookAll, clearedByHand(entries, memory.rows)});
  const AppliedStatement applied =
      applyStatement(entries, balance, {account.id, account.rows, keys, recalls, matches});

  Reconciliation reconciliation;
  reconciliation.statementName = options.statementPath;
  reconciliation.accountId = account.id;
  reconciliation.format = file.format;
  reconciliation.lines = reportLines({account.rows, recalls, matches, entries}, applied);
  reconciliation.closingCents = account.closingCents;
  reconciliation.closingDate = account.closingDate;
  reconciliation.totals = classify(applied.entries);
  reconciliation.balance = applied.balance;
  reconciliation.applyAsked = options.apply;

  if (options.apply && applied.changed) {
    const auto registerFiles = registerFileUpdates(applied.balance, applied.entries);
    std::vector<FileUpdate> updates(registerFiles.begin(), registerFiles.end());
    updates.push_back({std::string(SeenFileName), seenFileWith(memory.contents, applied.learnt)});
    if (commitFiles(files, updates) == CommitResult::Refused) {
      throw Refusal{"checkreg, balance and " + std::string(SeenFileName) +
                    " could not be written: nothing is changed"};
    }
    reconciliation.written = true;
  }
  for (const RowMatch& match : matches) {
    if (match.noRoom) {
      run.messages += std::string(CommandPrefix) + "the register is full (" +
                      std::to_string(MaxEntries) + " entries): rows are left unbooked\n";
      break;
    }
  }

  const ReportStyle reportStyle{style.terminal, style.terminal};
  run.report = options.report == ReportFormat::Csv ? csvReport(reconciliation, reportStyle)
                                                   : textReport(reconciliation, reportStyle);
  run.status = exitStatusOf(reconciliation);
  return run;
}

}  // namespace

StatementRun refused(const Refusal& refusal) {
  StatementRun run;
  run.messages = refusal.message.starts_with("tallymate: ")
                     ? refusal.message + "\n"
                     : std::string(CommandPrefix) + refusal.message + "\n";
  return run;
}

StatementRun reconcileStatementFile(const std::filesystem::path& folder,
                                    const StatementOptions& options, const OutputStyle& style,
                                    const StatementFile& file) {
  DiskFileLayer files(folder);
  return reconcileStatementFile(files, folder, options, style, file);
}

StatementRun reconcileStatementFile(FileLayer& files, const std::filesystem::path& folder,
                                    const StatementOptions& options, const OutputStyle& style,
                                    const StatementFile& file) {
  try {
    return reconcile(files, folder, options, style, file);
  } catch (const Refusal& refusal) {
    return refused(refusal);
  }
}

}  // namespace tally::statement
