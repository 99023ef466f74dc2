/*
 * Puts the Authorize.Net settings panel on one tab and a note on a Stripe tab. Save writes the
 * panel and, only if that succeeds, reconfigures the program's gateway from the database before
 * closing with OK.
 */
#include "payments/App_PaymentGatewaySetupDialog.h"

#include "payments/App_AuthorizeDotNetSetupPanel.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsToolkit.h"

App_PaymentGatewaySetupDialog::App_PaymentGatewaySetupDialog(wcsDatabase& db)
    : wcsDialog("Payment Gateway Account Setup"), db_(db) {
  auto* tabs = Add<wcsTabPanel>("Gateways");
  tabs->SetStretch(1);
  authorizeNet_ =
      tabs->AddPage("Authorize.Net Account Settings")->Add<App_AuthorizeDotNetSetupPanel>(db_);
  tabs->AddPage("Stripe Account Settings")->Add<wcsLabel>("Stripe needs no settings yet.");
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Save", [this] { Save(); });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
}

void App_PaymentGatewaySetupDialog::Save() {
  if (!authorizeNet_->Save()) return;
  wcsPaymentGatewayHelper::ConfigureFromDatabase(db_);
  EndModal(wcsIDOK);
}

// A problem reported by the panel is shown first, yet the dialog still opens; true only when Save
// ended it.
bool App_PaymentGatewaySetupDialog::Edit(wcsComponent* owner) {
  if (!authorizeNet_->Problem().empty()) {
    wcsMessageBox(authorizeNet_->Problem(), "Payment Gateway Account Setup", wcsMB_OK,
                  wcsICON_EXCLAMATION, owner);
  }
  return ShowModal(owner) == wcsIDOK;
}
