/*
 * Registers the cash commands and screens with the ScreenRegistry: three commands (shift opening
 * or closing, opening the drawer by hand, and the cash tips report) and two screens gated by the
 * EditBusinessSettings permission. Each handler builds its dialog on the stack and shows it
 * modally over the owner it is given. Cashier reads the current session at call time, so each
 * dialog gets whoever is logged in when the command runs.
 */
#include "cash/CashScreens.h"

#include "cash/App_CashDrawerSetupDialog.h"
#include "cash/App_CashTips.h"
#include "cash/App_CloseCashierShiftDialog.h"
#include "cash/App_StartCashierShiftDialog.h"
#include "cash/CashDrawer.h"
#include "cash/CurrencyDenominationsSetupDialog.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"
#include "screens/ScreenRegistry.h"
#include "screens/Session.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWindow.h"

namespace {

// The logged-in user as the cash screens name them.
CashUser Cashier() {
  const CurrentLogin& login = wcsSession::Current().Login();
  return {login.userName, login.employeeKey};
}

// Offers "Start Cashier Shift" and "Close Cashier Shift".
void OpenShiftScreens(CommandContext& context) {
  wcsDialog choice("Shift Opening/Closing");
  auto* buttons = choice.Add<wcsPanel>(wcsLayout::kHorizontal);
  // chosen stays 0 only when the dialog ends without OK, which the check below filters out.
  int chosen = 0;
  buttons->Add<wcsButton>("Start Cashier Shift", [&] {
    chosen = 1;
    choice.EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Close Cashier Shift", [&] {
    chosen = 2;
    choice.EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [&] { choice.EndModal(wcsIDCANCEL); });
  // Cancel or any other non-OK result returns without showing a shift dialog.
  if (choice.ShowModal(context.owner) != wcsIDOK) return;
  if (chosen == 1) {
    App_StartCashierShiftDialog start(context.db, Cashier(), wcsSession::Current().Log());
    start.ShowModal(context.owner);
  } else {
    App_CloseCashierShiftDialog close(context.db, Cashier());
    close.ShowModal(context.owner);
  }
}

// Asks why, then opens the cash drawer and logs it.
void OpenDrawerByHand(CommandContext& context) {
  wcsComponent* owner = context.owner;
  std::vector<wcsPromptField> fields{{"Please enter the reason for opening the cash drawer:", ""}};
  // The check rejects a reason that is blank after trimming, showing the message and returning
  // false; the prompt's result decides whether the drawer opens.
  const bool entered = wcsPrompt("Enter a Reason", fields, owner, [owner](auto& typed) {
    if (!text::TrimSpace(typed[0].value).empty()) return true;
    wcsMessageBox("You must enter a reason for manually opening the cash drawer", "Enter a Reason",
                  wcsMB_OK, wcsICON_EXCLAMATION, owner);
    return false;
  });
  if (!entered) return;
  // An empty user makes OpenCashDrawer log the cashier's name and number. The reason is trimmed
  // here because the check above only tested the trimmed text.
  OpenCashDrawer("", text::TrimSpace(fields[0].value), Cashier(), owner);
}

}  // namespace

void RegisterCashScreens(ScreenRegistry& registry) {
  registry.AddCommand(CommandId::kShiftOpeningClosing, OpenShiftScreens);
  registry.AddCommand(CommandId::kOpenCashDrawer, OpenDrawerByHand);
  // The tips dialog is given the database and the logged-in cashier.
  registry.AddCommand(CommandId::kReportCashTips, [](CommandContext& context) {
    App_CashTipsDialog tips(context.db, Cashier());
    tips.ShowModal(context.owner);
  });
  registry.AddScreen({"Currency Denominations", &EmployeePermissions::EditBusinessSettings,
                      "edit the business settings",
                      [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                        CurrencyDenominationsSetupDialog dialog(db);
                        return dialog.ShowModal(owner);
                      }});
  registry.AddScreen({"Cash Drawer Setup", &EmployeePermissions::EditBusinessSettings,
                      "edit the business settings",
                      [](wcsDatabase&, wcsComponent* owner, const std::string&) {
                        // Unlike the denominations screen, this dialog receives only the cashier,
                        // not the database.
                        App_CashDrawerSetupDialog dialog(Cashier());
                        return dialog.ShowModal(owner);
                      }});
}
