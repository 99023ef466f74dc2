// The count of a drawer as the shift screens show it: twelve rows of a
// denomination, how many of it and their amount, and "Other Denominations
// Total:". An editable panel takes counts; a read-only one shows them.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "cash/ShiftSummary.h"
#include "ui/wcsWidgets.h"

class wcsDatabase;

class CashCountPanel : public wcsPanel {
 public:
  CashCountPanel(const std::string& title, const std::array<std::string, 12>& denominations,
                 bool editable);

  // The counts and the other total as they stand.
  CashCount Count() const;
  void SetCount(const CashCount& count);
  void ClearCounts();
  // An editable panel's counts can be typed once the cashier logged in.
  void SetEnabledCounts(bool enabled);
  // Runs after every typed change (the amounts are shown anew first).
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void ShowAmounts();

  std::array<std::string, 12> denominations_;
  bool editable_;
  std::array<wcsTextField*, 12> countFields_{};
  std::array<wcsLabel*, 12> countLabels_{};
  std::array<wcsLabel*, 12> amounts_{};
  wcsTextField* otherField_ = nullptr;
  wcsLabel* otherLabel_ = nullptr;
  std::function<void()> onChange_;
};

// The twelve denominations of the cash count (the defaults until they are
// set up).
std::array<std::string, 12> LoadDenominations(wcsDatabase& db);

// Asks the logged-in user for the password again ("Cashier In..."); false
// when cancelled or wrong (after saying so).
bool AskCashierPassword(wcsDatabase& db, const std::string& userName, wcsComponent* owner);
