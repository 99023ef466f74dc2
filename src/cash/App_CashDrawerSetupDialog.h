// "Cash Drawer Setup": whether the drawer hangs on the receipt printer or
// on a port of its own (with the codes that open it), written to
// "wcsDrawer.dat"; "Test Connection" opens it.
#pragma once

#include "cash/CashDrawer.h"
#include "ui/wcsWindow.h"

class wcsCheckBox;
class wcsComboBox;
class wcsTextField;

class App_CashDrawerSetupDialog : public wcsDialog {
 public:
  explicit App_CashDrawerSetupDialog(CashUser loggedIn);

  // Checks and writes the settings; false (after telling the user) when
  // the codes are not usable or the file could not be written.
  bool Save();

 private:
  void ShowPortControls();

  CashUser loggedIn_;
  wcsCheckBox* onPrinter_ = nullptr;
  wcsComboBox* port_ = nullptr;
  wcsComboBox* portType_ = nullptr;
  wcsTextField* codes_ = nullptr;
  wcsCheckBox* openWhenPaid_ = nullptr;
  wcsCheckBox* showButton_ = nullptr;
};
