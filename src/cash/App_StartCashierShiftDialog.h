// "Start Cashier Shift": after the cashier's password, the starting cash
// is counted and the shift is opened (one open shift per cashier); the
// opening receipt prints on the receipt printer.
#pragma once

#include "cash/CashDrawer.h"
#include "model/CashTables.h"
#include "ui/wcsWindow.h"

class CashCountPanel;
class wcsDatabase;
class wcsLabel;

class App_StartCashierShiftDialog : public wcsDialog {
 public:
  App_StartCashierShiftDialog(wcsDatabase& db, CashUser cashier);

  void Login();
  bool Save();
  // Prints the opening count; false when nothing printed.
  bool Print();

 protected:
  bool CanClose() override;

 private:
  wcsDatabase& db_;
  CashUser cashier_;
  CashierShift shift_;  // the open shift once saved or found
  CashCountPanel* count_ = nullptr;
  wcsLabel* started_ = nullptr;
  bool loggedIn_ = false;
  bool changed_ = false;
};
