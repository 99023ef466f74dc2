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
  // Stores a card charge the moment the gateway took it (see PaymentRequest):
  // the payment gets its key there. False with the reason: the card is
  // voided at once and the cashier told.
  std::function<bool(OrderPayment& payment, std::string& message)> storeCharge;
  // Removes the stored row of a charge that left the list once the gateway
  // voided it. False with the reason, which the cashier is shown.
  std::function<bool(const OrderPayment& payment, std::string& message)> dropCharge;
};

class App_OrderPaymentsDialog : public wcsDialog {
 public:
  App_OrderPaymentsDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway,
                          PaymentsRequest request);
  // Shows the dialog; true with the tenders (each above 0) on Save. Closed
  // any other way (Cancel, Escape, the close box) it first voids at the
  // gateway the cards charged here; one the gateway will not void keeps it
  // open, on the list.
  bool Collect(std::vector<OrderPayment>& payments, wcsComponent* owner = nullptr);

  // The commands, as the buttons and the rows run them.
  void TakePayment(int methodRow);
  void ClearPayment();
  // Adds a cash tender: the amount, or what remains when `amount` is 0.
  void QuickCash(double amount);
  void ShowCertificateBalance();
  bool Save();
  // Closes the dialog as its close box does.
  void Cancel();
  // What the tenders pay: a card held for review pays nothing yet.
  double Paid() const;
  double Remaining() const;

 protected:
  bool CanClose() override;

 private:
  void Refresh();
  // A card charged while the dialog is open (stored by storeCharge or not).
  bool IsChargedHere(const OrderPayment& payment) const;
  // Takes a card charge back at the gateway and drops its stored row; true
  // when it may leave the list. A charge the gateway keeps is named to the
  // cashier and logged.
  bool TakeBackCharge(const OrderPayment& payment);
  void Log(const std::string& line) const;

  wcsDatabase& db_;
  wcsPaymentGatewayHelper& gateway_;
  PaymentsRequest request_;
  std::vector<PaymentMethod> methods_;  // the rows of the method list
  std::vector<OrderPayment> payments_;
  std::vector<std::string> chargedHere_;  // their transaction ids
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
