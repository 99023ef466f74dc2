// "Overpayment Allocation": when the tenders exceed what the order costs, the
// cashier splits the difference into a tip for an employee and the change
// handed back to the customer.
#pragma once

#include <string>
#include <vector>

#include "ui/wcsWindow.h"

class wcsComboBox;
class wcsDatabase;
class wcsTextField;

struct OverPaymentSplit {
  double tip = 0;
  std::string tipEmployeeId;
  double refund = 0;
};

class App_OverPaymentAllocationDialog : public wcsDialog {
 public:
  // `total` is what the order costs, `paid` what the tenders come to.
  App_OverPaymentAllocationDialog(wcsDatabase& db, double total, double paid);
  // Shows the dialog; true with the split when the cashier pressed OK.
  bool Allocate(OverPaymentSplit& split, wcsComponent* owner = nullptr);

 private:
  void TipChanged();
  void RefundChanged();
  bool Accept();

  double over_ = 0;  // what the tenders exceed the total by, in cents
  bool updating_ = false;
  OverPaymentSplit split_;
  std::vector<std::string> employeeKeys_;
  wcsTextField* refund_ = nullptr;
  wcsTextField* tip_ = nullptr;
  wcsComboBox* employee_ = nullptr;
};
