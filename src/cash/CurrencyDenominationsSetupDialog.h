// "Currency Denominations": the twelve denominations the cash counts of the
// shift screens are made of, smallest to largest.
#pragma once

#include <array>

#include "model/CashTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsTextField;

class CurrencyDenominationsSetupDialog : public wcsDialog {
 public:
  explicit CurrencyDenominationsSetupDialog(wcsDatabase& db);
  // Stores the twelve; false (after saying which) when one is not a number
  // or the row could not be written.
  bool Save();

 private:
  wcsDatabase& db_;
  CurrencyDenominations record_;
  std::array<wcsTextField*, 12> fields_{};
};
