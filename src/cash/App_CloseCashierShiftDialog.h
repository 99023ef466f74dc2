// "Shift Closing": after the cashier's password, the open shift's starting
// cash is shown beside the money counted at the end; the summary sets the
// cash the drawer should hold (from what the cashier took and paid out since
// the shift began) against the cash counted, and the card, cheque and other
// tenders counted against those recorded. "Close Shift" closes the shift for
// good and prints its figures.
#pragma once

#include <string>
#include <vector>

#include "cash/CashDrawer.h"
#include "cash/ShiftSummary.h"
#include "model/CashTables.h"
#include "ui/wcsWindow.h"

class CashCountPanel;
class wcsDatabase;
class wcsLabel;
class wcsTextField;

class App_CloseCashierShiftDialog : public wcsDialog {
 public:
  App_CloseCashierShiftDialog(wcsDatabase& db, CashUser cashier);

  void Login();
  // Asks, then closes the shift; true once it is closed.
  bool CloseShift();
  // Prints the shift's figures; false when nothing printed.
  bool Print();
  // The summary line of that caption as shown ("HAVE:" → "113.00").
  std::string Figure(const std::string& caption) const;

 private:
  struct Line {
    std::string caption;
    wcsLabel* label = nullptr;
    wcsLabel* value = nullptr;
  };
  void Recompute();
  double Typed(wcsTextField* field) const;
  void Show(const std::string& caption, double value);
  std::vector<std::pair<std::string, std::string>> PrintedLines() const;

  wcsDatabase& db_;
  CashUser cashier_;
  CashierShift shift_;
  bool loggedIn_ = false;
  ShiftTakings takings_;
  CashCountPanel* start_ = nullptr;
  CashCountPanel* end_ = nullptr;
  wcsTextField* cards_ = nullptr;
  wcsTextField* checks_ = nullptr;
  wcsTextField* nonCash_ = nullptr;
  wcsTextField* note_ = nullptr;
  std::vector<Line> lines_;
  wcsLabel* overShortCaption_ = nullptr;
  wcsLabel* overShort_ = nullptr;
};
