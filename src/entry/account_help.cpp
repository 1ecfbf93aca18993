// Account help: the code asked again; then the withdrawal store, Remove Returned or Enter Checks.
// The list of account codes comes first; the code goes into the entry being typed.
#include "entry/entry_rules.h"
#include "entry/entry_screens.h"
#include "ui/account_help_display.h"
#include "ui/screen_ops.h"

namespace tally {

Screen accountHelp(Session& session, Console& console) {
  showAccountHelpDisplay(session.files, console);
  const bool forWithdrawal = session.entry.withdrawalHelp;
  RegisterEntry& entry = session.Register.typed();
  while (true) {
    console.place(AccountCodeRow, AccountCodeColumn);
    entry.accountCode = promptNumber(console, AccountCodePrompt);
    if (forWithdrawal && entry.accountCode == 0) {
      entry.accountCode = AutoWithdrawalAccount;
      return Screen::WithdrawalStore;
    }
    if (isUserAccountCode(entry.accountCode)) {
      break;
    }
    timedMessage(console, 22, 20, HelpInvalidAccountMessage, InvalidAccountPause, palette::Normal);
  }
  if (forWithdrawal) {
    return Screen::WithdrawalStore;
  }
  // A check asked for by Remove Returned Documents goes back there.
  if (session.returnContext != ReturnContext::MainMenu) {
    return Screen::RemoveReturned;
  }
  return Screen::EnterChecks;
}

}  // namespace tally
