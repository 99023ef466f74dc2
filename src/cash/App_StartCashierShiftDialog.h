// "Start Cashier Shift": after the cashier's password, the starting cash
// is counted and the shift is opened (one open shift per cashier); the
// opening receipt prints on the receipt printer.
#pragma once

#include <functional>
#include <string>

#include "cash/CashDrawer.h"
#include "model/CashTables.h"
#include "ui/wcsWindow.h"

class CashCountPanel;
class wcsDatabase;
class wcsButton;
class wcsLabel;

class App_StartCashierShiftDialog : public wcsDialog {
 public:
  // `log` writes a line to the application log (corrections are logged).
  App_StartCashierShiftDialog(wcsDatabase& db, CashUser cashier,
                              std::function<void(const std::string&)> log = {});

  void Login();
  // A shift's opening count is never typed over: money found missing or
  // extra in the drawer after the shift opened is entered as a correction
  // of its other total, with the reason, and logged.
  bool CorrectCount();
  bool Save();
  // Prints the opening count; false when nothing printed.
  bool Print();

 protected:
  bool CanClose() override;

 private:
  wcsDatabase& db_;
  CashUser cashier_;
  std::function<void(const std::string&)> log_;
  wcsButton* correct_ = nullptr;
  CashierShift shift_;  // the open shift once saved or found
  CashCountPanel* count_ = nullptr;
  wcsLabel* started_ = nullptr;
  bool loggedIn_ = false;
  bool changed_ = false;
};
