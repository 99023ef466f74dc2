// "Payment": one tender of an order, of the type the cashier chose on the
// payments screen: its amount, its reference (cheque number, card, gift
// certificate number or a note) and, for a card, the charge at the card
// gateway ("Authorize and Save").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "ui/wcsWindow.h"

class wcsButton;
class wcsComboBox;
class wcsDatabase;
class wcsLabel;
class wcsPaymentGatewayHelper;
class wcsTextField;

struct PaymentRequest {
  // The payment type, chosen and locked; empty lets the cashier choose.
  std::string type;
  // What is left to pay (shown above 0.01, and the amount the field starts
  // with).
  double balance = 0;
  // The employee taking the tender.
  std::string employeeId;
  // The order number, sent to the card gateway as the invoice number; an
  // order that has none yet gets it from `numberOrder` (which saves it) just
  // before a card is charged. Empty from there: nothing is charged.
  std::string invoiceNumber;
  std::function<std::string()> numberOrder;
  // The tenders already on the order's list that are not stored yet: what
  // they take from a gift certificate is not there to spend twice.
  std::vector<OrderPayment> pending;
};

class App_PaymentDialog : public wcsDialog {
 public:
  App_PaymentDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway, PaymentRequest request);
  // Shows the dialog; true with the tender when the cashier saved one.
  bool Take(OrderPayment& entry, wcsComponent* owner = nullptr);

  // The buttons' commands. Accept runs "Save" (false) or "Authorize and
  // Save" (true); false, with a message, when the tender is refused.
  bool Accept(bool authorize);
  void ScanCard();

 private:
  std::string Type() const;
  void TypeChanged();
  bool CheckCertificate(double amount);
  bool Authorize(double amount);

  wcsDatabase& db_;
  wcsPaymentGatewayHelper& gateway_;
  PaymentRequest request_;
  std::vector<PaymentMethod> methods_;
  OrderPayment entry_;
  bool busy_ = false;      // a charge is on its way: a second press waits
  bool accepted_ = false;  // the tender is taken: nothing is charged again
  wcsComboBox* type_ = nullptr;
  wcsTextField* amount_ = nullptr;
  wcsTextField* reference_ = nullptr;
  wcsTextField* expiration_ = nullptr;
  wcsTextField* securityCode_ = nullptr;
  wcsTextField* holder_ = nullptr;
  wcsButton* authorize_ = nullptr;
  wcsButton* scan_ = nullptr;
};
