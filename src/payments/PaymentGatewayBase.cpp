/*
 * Supplies the cancel dispatch and the reply reset shared by all gateway subclasses.
 */
#include "payments/PaymentGatewayBase.h"

PaymentGatewayBase::~PaymentGatewayBase() = default;

bool PaymentGatewayBase::CancelTransaction(const std::string& authorizationCode,
                                           const std::string& transactionId,
                                           const std::string& authorizationType) {
  // Any other type, including an empty one, reports success without contacting the gateway.
  if (authorizationType != kAuthOnly && authorizationType != kAuthCapture &&
      authorizationType != kCaptureOnly) {
    return true;  // a payment the gateway never authorized: nothing to undo
  }
  return CancelAuthorization(authorizationCode, transactionId, authorizationType);
}

void PaymentGatewayBase::ClearResponse() {
  // A call that fails before reading a reply then reads as not approved.
  status_ = kError;
  unconfirmedApproval_ = false;
  responseCode_.clear();
  responseReasonCode_.clear();
  responseReasonText_.clear();
  authorizationCode_.clear();
  transactionId_.clear();
  responseField13_.clear();
  responseField14_.clear();
}
