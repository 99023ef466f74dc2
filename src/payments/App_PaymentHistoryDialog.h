// "Payment History": the payments received, newest first, filtered by
// customer or by a range of days. A payment deleted here goes with its
// effects; a card payment only once the card gateway has cancelled it.
#pragma once

#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "model/SettingsTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsLabel;
class wcsListView;
class wcsPaymentGatewayHelper;

class App_PaymentHistoryDialog : public wcsDialog {
 public:
  App_PaymentHistoryDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway);

  // The buttons' commands.
  void FilterByCustomer();
  void FilterByDate();
  void ClearFilters();
  bool DeleteSelected();
  // Shows the payments that pass the filters.
  void Load();
  const std::vector<OrderPayment>& Payments() const { return payments_; }
  // Filters set directly (what the buttons ask for).
  void SetFilters(const std::string& customerId, const std::string& from, const std::string& to);

 private:
  wcsDatabase& db_;
  wcsPaymentGatewayHelper& gateway_;
  BusinessSettings dates_;
  std::string customerId_, customerName_;
  std::string from_, to_;  // YYYYMMDD, empty: open
  std::vector<OrderPayment> payments_;
  wcsListView* list_ = nullptr;
  wcsLabel* filters_ = nullptr;
};
