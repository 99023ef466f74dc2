// "Payment Gateway Account Setup": the card gateway account the program
// authorizes payments with. Saving sets the program's gateway anew.
#pragma once

#include "ui/wcsWindow.h"

class App_AuthorizeDotNetSetupPanel;
class wcsDatabase;

class App_PaymentGatewaySetupDialog : public wcsDialog {
 public:
  explicit App_PaymentGatewaySetupDialog(wcsDatabase& db);
  // Shows the dialog; true when the account was saved.
  bool Edit(wcsComponent* owner = nullptr);

 private:
  void Save();

  wcsDatabase& db_;
  App_AuthorizeDotNetSetupPanel* authorizeNet_ = nullptr;
};
