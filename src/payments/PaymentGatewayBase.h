// An online card gateway: authorizes, captures, voids and credits card
// payments, and keeps the gateway's answer to the last call.
#pragma once

#include <cstdint>
#include <string>

class PaymentGatewayBase {
 public:
  // The authorization types stored in OrderPayment's GatewayAuthorizationType.
  static constexpr const char* kAuthOnly = "AUTH_ONLY";
  static constexpr const char* kAuthCapture = "AUTH_CAPTURE";
  static constexpr const char* kCaptureOnly = "CAPTURE_ONLY";

  // What the last call's reply said.
  enum ReplyStatus : std::int32_t { kError = 0, kApproved = 1, kDeclined = 2, kHeldForReview = 4 };

  PaymentGatewayBase() = default;
  PaymentGatewayBase(const PaymentGatewayBase&) = delete;
  PaymentGatewayBase& operator=(const PaymentGatewayBase&) = delete;

  // Voids what an authorization of that type left at the gateway.
  virtual bool CancelAuthorization(const std::string& authorizationCode,
                                   const std::string& transactionId,
                                   const std::string& authorizationType) = 0;
  virtual ~PaymentGatewayBase();
  virtual void GetGatewayName(std::string& name) const = 0;
  // Every operation below returns true when the gateway replied, whatever
  // it decided (see IsApproved), and false when it could not be asked. The
  // reserved arguments are kept for gateways that want more of the card;
  // `invoiceNumber` names the order, so that the gateway can refuse the same
  // charge twice.
  virtual bool AuthorizeOnly(std::string& authorizationCode, std::string& transactionId,
                             const std::string& amount, const std::string& cardNumber,
                             const std::string& expirationDate, const std::string& reserved1,
                             const std::string& reserved2, const std::string& firstName,
                             const std::string& lastName, const std::string& invoiceNumber,
                             const std::string& reserved3) = 0;
  virtual bool AuthorizeAndCapture(std::string& authorizationCode, std::string& transactionId,
                                   const std::string& amount, const std::string& cardNumber,
                                   const std::string& expirationDate, const std::string& reserved1,
                                   const std::string& reserved2, const std::string& firstName,
                                   const std::string& lastName, const std::string& invoiceNumber,
                                   const std::string& reserved3) = 0;
  // Captures an earlier authorize-only transaction.
  virtual bool PriorAuthCapture(std::string& authorizationCode, std::string& transactionId,
                                const std::string& amount,
                                const std::string& priorTransactionId) = 0;
  virtual bool VoidTransaction(const std::string& transactionId) = 0;
  // Gives money back on a settled transaction; the card number may be just
  // its last four digits.
  virtual bool Credit(const std::string& amount, const std::string& transactionId,
                      const std::string& cardNumber) = 0;
  // Asks where a transaction stands now (a charge held for review: approved
  // since, still held, or declined); the reply reads like a charge's.
  virtual bool QueryStatus(const std::string& transactionId) = 0;
  // Whether the last reply refused a void because the charge has settled
  // already: such a charge comes back only by a credit.
  virtual bool RefusedAsSettled() const = 0;
  // Cancels a stored payment: nothing to do (true) unless the type is one of
  // the three authorization types, which CancelAuthorization voids.
  virtual bool CancelTransaction(const std::string& authorizationCode,
                                 const std::string& transactionId,
                                 const std::string& authorizationType);

  void SetTestMode(bool on) { testMode_ = on ? 1 : 0; }
  bool IsTestMode() const { return testMode_ != 0; }
  void SetCredentials(const std::string& loginId, const std::string& transactionKey) {
    loginId_ = loginId;
    transactionKey_ = transactionKey;
  }
  // Only a well-formed approval that names its transaction is approved.
  bool IsApproved() const { return status_ == kApproved; }
  // The last reply said "approved" but named no transaction: whether money
  // was taken is unknown, and nothing can void it.
  bool IsUnconfirmedApproval() const { return unconfirmedApproval_; }
  std::int32_t Status() const { return status_; }
  const std::string& ResponseCodeText() const { return responseCode_; }
  const std::string& ResponseReasonText() const { return responseReasonText_; }
  // The gateway's code for its reason (reply position 2).
  const std::string& ResponseReasonCode() const { return responseReasonCode_; }
  const std::string& AuthorizationCode() const { return authorizationCode_; }
  const std::string& TransactionId() const { return transactionId_; }
  const std::string& ResponseField13() const { return responseField13_; }
  const std::string& ResponseField14() const { return responseField14_; }

 protected:
  // Forgets the last reply, before the next call.
  void ClearResponse();

  std::int32_t status_ = kError;
  bool unconfirmedApproval_ = false;
  std::int32_t testMode_ = 0;  // non-zero: the gateway's test host
  std::string loginId_;
  std::string transactionKey_;
  std::string responseCode_;
  std::string responseReasonText_;
  std::string responseReasonCode_;
  std::string authorizationCode_;
  std::string transactionId_;
  std::string responseField13_;
  std::string responseField14_;
};
