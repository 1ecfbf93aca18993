// Where a screen that serves more than one caller goes when it is done. The caller sets it
// before it opens the screen; the Rectify menu and each pass of Remove Returned Documents put
// it back to MainMenu.
#pragma once

namespace tally {

enum class ReturnContext {
  // Opened from the main menu: back to it.
  MainMenu = 0,
  // One value with two meanings, told apart by the screen that reads it. Enter Checks (and the
  // account help screen after it), opened by Remove Returned Documents for a returned check
  // that is not in the register, goes back there; Print Account, opened from the Rectify
  // menu, goes back to that menu.
  ReturnedCheck = 1,
  RectifyPrint = ReturnedCheck,
  // Enter Automatic Withdrawals, opened by Remove Returned Documents for a returned withdrawal
  // that is not in the register, goes back there.
  ReturnedWithdrawal = 2,
  // Sort Check File, run at the end of Remove Returned Documents, goes back to the Rectify
  // menu.
  RectifySort = 3,
};

}  // namespace tally
