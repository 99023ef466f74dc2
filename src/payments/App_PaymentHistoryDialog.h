// "Payment History": the payments received, newest first, filtered by
// customer or by a range of days. A payment deleted here goes with its
// effects; a card payment only once the card gateway has cancelled it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "model/SettingsTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsLabel;
class wcsListView;
class wcsPaymentGatewayHelper;

// Records on a stored payment held for review that the gateway approved it
// since: its GatewayStatusCode and GatewayErrorText become the gateway's
// answer, all or nothing. Returns 1, or 0 with the reason in `message`
// (OrderPayment::RecordApproval has this form).
using PaymentApprovalRecorder =
    std::function<int(wcsDatabase& db, const std::string& key, const std::string& statusCode,
                      const std::string& reasonText, std::string& message)>;

class App_PaymentHistoryDialog : public wcsDialog {
 public:
  App_PaymentHistoryDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway,
                           PaymentApprovalRecorder recordApproval = {});

  // The buttons' commands.
  void FilterByCustomer();
  void FilterByDate();
  void ClearFilters();
  // Deletes the selected payment once the gateway gave a card payment's
  // money back (a void, or a refund of a settled charge).
  bool DeleteSelected();
  // Asks the gateway about the selected card payment held for review; an
  // approval is recorded on it. True when the answer was shown.
  bool CheckStatus();
  // Shows the payments that pass the filters.
  void Load();
  const std::vector<OrderPayment>& Payments() const { return payments_; }
  // Filters set directly (what the buttons ask for).
  void SetFilters(const std::string& customerId, const std::string& from, const std::string& to);

 private:
  wcsDatabase& db_;
  wcsPaymentGatewayHelper& gateway_;
  PaymentApprovalRecorder recordApproval_;
  BusinessSettings dates_;
  std::string customerId_, customerName_;
  std::string from_, to_;  // YYYYMMDD, empty: open
  std::vector<OrderPayment> payments_;
  wcsListView* list_ = nullptr;
  wcsLabel* filters_ = nullptr;
};
