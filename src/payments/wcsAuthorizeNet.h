// The Authorize.Net gateway: its name/value protocol posted over HTTPS to
// https://<host>/gateway/transact.dll, the reply a "|"-delimited line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "payments/GatewayEndpoints.h"
#include "payments/PaymentGatewayBase.h"

class wcsAuthorizeNet : public PaymentGatewayBase {
 public:
  // The gateway's name, the Code of its PaymentGateway row and the GatewayID
  // of the payments it authorized.
  static constexpr const char* kName = "Authorize.Net";
  static constexpr const char* kPath = "/gateway/transact.dll";
  // The reason code with which the gateway refuses to void a charge that
  // has settled (a credit gives that money back).
  static constexpr const char* kSettledReasonCode = "311";

  explicit wcsAuthorizeNet(GatewayEndpoints endpoints = {});

  bool CancelAuthorization(const std::string& authorizationCode, const std::string& transactionId,
                           const std::string& authorizationType) override;
  void GetGatewayName(std::string& name) const override;
  bool AuthorizeOnly(std::string& authorizationCode, std::string& transactionId,
                     const std::string& amount, const std::string& cardNumber,
                     const std::string& expirationDate, const std::string& reserved1,
                     const std::string& reserved2, const std::string& firstName,
                     const std::string& lastName, const std::string& invoiceNumber,
                     const std::string& reserved3) override;
  bool AuthorizeAndCapture(std::string& authorizationCode, std::string& transactionId,
                           const std::string& amount, const std::string& cardNumber,
                           const std::string& expirationDate, const std::string& reserved1,
                           const std::string& reserved2, const std::string& firstName,
                           const std::string& lastName, const std::string& invoiceNumber,
                           const std::string& reserved3) override;
  bool PriorAuthCapture(std::string& authorizationCode, std::string& transactionId,
                        const std::string& amount, const std::string& priorTransactionId) override;
  bool VoidTransaction(const std::string& transactionId) override;
  bool Credit(const std::string& amount, const std::string& transactionId,
              const std::string& cardNumber) override;
  // Posts x_type=STATUS with the transaction id.
  bool QueryStatus(const std::string& transactionId) override;
  bool RefusedAsSettled() const override;

  // The address every request is posted to; it never carries the request.
  std::string Url() const;
  const GatewayEndpoints& Endpoints() const { return endpoints_; }

 private:
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  bool Authorize(const char* type, std::string& authorizationCode, std::string& transactionId,
                 const std::string& amount, const std::string& cardNumber,
                 const std::string& expirationDate, const std::string& firstName,
                 const std::string& lastName, const std::string& invoiceNumber);
  // The amount with exactly two decimals in `cents`; false (the reply
  // fields cleared, the reason in the reason text) when it is no amount.
  bool AmountText(const std::string& amount, std::string& cents);
  // Posts the account part and `pairs`; true when a reply came back.
  bool Send(const Pairs& pairs);
  void ReadReply(const std::string& reply);

  GatewayEndpoints endpoints_;
};
