// "Payments": the tenders of one order. One row per active payment method
// shows what is paid that way; choosing a row takes one more tender of that
// type (App_PaymentDialog). Each tender stays an entry of its own: two
// cheques are two payments, a card keeps its gateway answer, a stored
// payment its day and employee.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsLabel;
class wcsListView;
class wcsPaymentGatewayHelper;

struct PaymentsRequest {
  double totalDue = 0;
  // The order's tenders so far (stored ones carry their key).
  std::vector<OrderPayment> payments;
  // Money already handed back against the order (its change).
  double refunded = 0;
  // Whether Save needs the whole amount paid.
  bool fullPayment = true;
  std::string employeeId;
  std::string invoiceNumber;
  // Numbers an order that has no number yet (see PaymentRequest).
  std::function<std::string()> numberOrder;
  // Writes a line to the application log (the card voids that failed).
  std::function<void(const std::string&)> log;
};

class App_OrderPaymentsDialog : public wcsDialog {
 public:
  App_OrderPaymentsDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway,
                          PaymentsRequest request);
  // Shows the dialog; true with the tenders (each above 0) on Save. On
  // Cancel the cards charged here are voided at the gateway.
  bool Collect(std::vector<OrderPayment>& payments, wcsComponent* owner = nullptr);

  // The commands, as the buttons and the rows run them.
  void TakePayment(int methodRow);
  void ClearPayment();
  // Adds a cash tender: the amount, or what remains when `amount` is 0.
  void QuickCash(double amount);
  void ShowCertificateBalance();
  bool Save();
  void Cancel();
  double Paid() const;
  double Remaining() const;

 private:
  void Refresh();

  wcsDatabase& db_;
  wcsPaymentGatewayHelper& gateway_;
  PaymentsRequest request_;
  std::vector<PaymentMethod> methods_;  // the rows of the method list
  std::vector<OrderPayment> payments_;
  bool saved_ = false;
  wcsListView* methodList_ = nullptr;
  wcsListView* tenderList_ = nullptr;
  wcsLabel* due_ = nullptr;
  wcsLabel* paid_ = nullptr;
  wcsLabel* remaining_ = nullptr;
};

// Voids at the card gateway the card payments of the list that are not
// stored yet (their order was not saved, or the cashier took them back).
// Each one the gateway will not void is named to the cashier with its
// authorization code and logged (never with the card number), so that it can
// be voided by hand. The payments that were voided leave the list.
void VoidNewCardPayments(wcsPaymentGatewayHelper& gateway, std::vector<OrderPayment>& payments,
                         const std::function<void(const std::string&)>& log, wcsComponent* owner);
