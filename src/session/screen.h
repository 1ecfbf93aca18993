// The screens of the program. Each screen runs to its end and returns the one that follows;
// the dispatcher loop runs them one after another.
#pragma once

namespace tally {

enum class Screen {
  Startup,
  MainMenu,
  ManualFileOutput,
  EndSession,
  EnterChecks,
  AccountHelp,
  EnterDeposits,
  EnterWithdrawals,
  WithdrawalStore,
  ListAccount,
  PrintAccount,
  SortCheckFile,
  RectifyMenu,
  RemoveReturned,
  BalanceStatement,
  OutputArchive,
  SummaryMenu,
  SummaryByAccount,
  LocateChecks,
  CheckPrinter,
  Exit,
};

}  // namespace tally
