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
  // Stores a card charge the moment the gateway took it (the sale screen
  // keeps it with the held order and gives it its key), so that no charge
  // lives only in memory. False with the reason: the card is voided at once.
  std::function<bool(OrderPayment& payment, std::string& message)> storeCharge;
  // Writes a line to the application log (charges whose outcome is unknown,
  // voids that failed); never with a card number.
  std::function<void(const std::string&)> log;
};

class App_PaymentDialog : public wcsDialog {
 public:
  App_PaymentDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway, PaymentRequest request);
  // Shows the dialog; true with the tender when the cashier saved one (a
  // card charged is always handed back, however the dialog closed).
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
  // Tells the cashier (and the log) that a charge's outcome is unknown.
  void ChargeUnknown(double amount, const std::string& answer, const std::string& authorization);
  void Log(const std::string& line) const;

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
