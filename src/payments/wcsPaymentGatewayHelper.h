// What the screens call to reach the card gateway: one facade for the
// program, set up after login from the active PaymentGateway row, holding at
// most one gateway. Without a gateway every call tells the user so and
// fails. A screen that must not disturb the program's gateway (the setup
// panel's connection test) makes an instance of its own.
#pragma once

#include <memory>
#include <string>

#include "payments/GatewayEndpoints.h"
#include "payments/PaymentGatewayBase.h"

class wcsDatabase;
struct OrderPayment;

class wcsPaymentGatewayHelper {
 public:
  wcsPaymentGatewayHelper();
  ~wcsPaymentGatewayHelper();
  wcsPaymentGatewayHelper(const wcsPaymentGatewayHelper&) = delete;
  wcsPaymentGatewayHelper& operator=(const wcsPaymentGatewayHelper&) = delete;

  // The program's facade.
  static wcsPaymentGatewayHelper& Instance();
  // The hosts, time-out and the rest of the settings; a gateway takes those
  // current when SetPaymentGateway makes it.
  static void SetEndpoints(const GatewayEndpoints& endpoints);
  static GatewayEndpoints Endpoints();
  // Sets the program's facade from the active PaymentGateway row: the
  // gateway of its Code, test mode from IsTestAccount ("Y") and the
  // credentials from AccessTokenId and AccessPassword. Without a row the
  // facade is emptied, without a word. False when the row could not be read
  // (the facade as it was) or its Code names no gateway (the facade empty).
  // A stored key that cannot be opened leaves the gateway as it was and
  // gives false with the reason in `why`; so does a key stored as typed
  // (before keys were sealed) that could not be sealed now, with true.
  static bool ConfigureFromDatabase(wcsDatabase& db, std::string* why = nullptr);

  // "Authorize.Net" replaces the current gateway by a new one; any other
  // code is refused with a message and changes nothing.
  bool SetPaymentGateway(const std::string& code);
  bool IsSet() const { return gateway_ != nullptr; }
  // Drops the gateway, quietly.
  void Reset();
  // The code the gateway was made from; empty without one.
  const std::string& Code() const { return code_; }

  bool SetTestMode(bool on);
  bool SetCredentials(const std::string& loginId, const std::string& transactionKey);
  // See PaymentGatewayBase: true when the gateway replied, whatever it
  // decided; IsApproved() tells. `invoiceNumber` is the order's number.
  bool AuthorizeOnly(std::string& authorizationCode, std::string& transactionId,
                     const std::string& amount, const std::string& cardNumber,
                     const std::string& expirationDate, const std::string& firstName,
                     const std::string& lastName, const std::string& invoiceNumber = {});
  bool AuthorizeAndCapture(std::string& authorizationCode, std::string& transactionId,
                           const std::string& amount, const std::string& cardNumber,
                           const std::string& expirationDate, const std::string& firstName,
                           const std::string& lastName, const std::string& invoiceNumber = {});
  bool PriorAuthCapture(std::string& authorizationCode, std::string& transactionId,
                        const std::string& amount, const std::string& priorTransactionId);
  bool VoidTransaction(const std::string& transactionId);
  bool Credit(const std::string& amount, const std::string& transactionId,
              const std::string& cardNumber);
  // Undoes a stored payment's authorization (its GatewayAuthorizationCode,
  // GatewayTransactionID and GatewayAuthorizationType).
  bool CancelTransaction(const std::string& authorizationCode, const std::string& transactionId,
                         const std::string& authorizationType);
  // Takes a card payment's money back: voids the charge, and when the
  // gateway refuses because the charge has settled, credits its amount
  // instead. True when the money is back, or when the payment holds nothing
  // at the gateway (not a card charge, or taken back already: `note` empty);
  // `note` is then what to keep in its GatewayCancelAuthorizationCode. False
  // with the text to show the cashier in `message`. Says nothing itself but
  // a transport failure (the gateway shows that).
  bool TakeBack(const OrderPayment& payment, std::string& note, std::string& message);
  // Asks the gateway where a transaction stands; read the answer as a
  // charge's (IsApproved, Status).
  bool QueryStatus(const std::string& transactionId);

  bool IsApproved();
  // "Approved" without a transaction id: see PaymentGatewayBase.
  bool IsUnconfirmedApproval();
  int Status();
  std::string ResponseCodeText();
  std::string ResponseReasonText();
  std::string GatewayName();

 private:
  // The gateway, or null after telling the user that none is set.
  PaymentGatewayBase* Gateway();

  std::unique_ptr<PaymentGatewayBase> gateway_;
  std::string code_;
};
