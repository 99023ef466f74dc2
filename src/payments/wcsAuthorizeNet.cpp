/*
 * Drives card transactions through the Authorize.Net gateway. Each operation builds a list of
 * name/value pairs, checking any amount with AmountText first. Send then prefixes the protocol
 * version, the "|" delimiter and the login and key, posts the form over HTTPS, and hands the reply
 * to ReadReply. ReadReply fills the reply fields and status kept on the base class. A true result
 * means only that a reply was read: the caller learns the gateway's decision from the status.
 * Every Send, and every refused amount, first clears the previous reply, so the reply fields
 * always describe the latest request.
 */
#include "payments/wcsAuthorizeNet.h"

#include <cmath>
#include <memory>

#include "platform/HttpClient.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsToolkit.h"

// Nothing here writes a request to a log: it carries the transaction key and
// the card number.

namespace {

// Whether the reply named a transaction: not blank, and not the "0" the
// gateway answers when no transaction was made.
bool NamesTransaction(const std::string& id) {
  // Trimming first means " 0 " and "000" count as no transaction, just as "" and "   " do, while
  // "1020" does.
  const std::string trimmed = text::TrimSpace(id);
  return !trimmed.empty() && trimmed.find_first_not_of('0') != std::string::npos;
}

}  // namespace

wcsAuthorizeNet::wcsAuthorizeNet(GatewayEndpoints endpoints) : endpoints_(std::move(endpoints)) {}

void wcsAuthorizeNet::GetGatewayName(std::string& name) const { name = kName; }

std::string wcsAuthorizeNet::Url() const {
  // The host follows the test-mode flag at each call, so switching the mode takes effect on the
  // next request without making a new gateway.
  return "https://" + (IsTestMode() ? endpoints_.testHost : endpoints_.productionHost) + kPath;
}

bool wcsAuthorizeNet::CancelAuthorization(const std::string& authorizationCode,
                                          const std::string& transactionId,
                                          const std::string& authorizationType) {
  // Only a payment of one of these three types holds money at the gateway. Any other type returns
  // true without sending anything, and the reply fields keep whatever the last request left.
  if (authorizationType == kAuthOnly || authorizationType == kAuthCapture ||
      authorizationType == kCaptureOnly) {
    return VoidTransaction(transactionId);
  }
  return true;
}

bool wcsAuthorizeNet::AuthorizeOnly(std::string& authorizationCode, std::string& transactionId,
                                    const std::string& amount, const std::string& cardNumber,
                                    const std::string& expirationDate, const std::string&,
                                    const std::string&, const std::string& firstName,
                                    const std::string& lastName, const std::string& invoiceNumber,
                                    const std::string&) {
  // The three unnamed parameters are accepted for the interface and not sent.
  return Authorize("AUTH_ONLY", authorizationCode, transactionId, amount, cardNumber,
                   expirationDate, firstName, lastName, invoiceNumber);
}

bool wcsAuthorizeNet::AuthorizeAndCapture(std::string& authorizationCode,
                                          std::string& transactionId, const std::string& amount,
                                          const std::string& cardNumber,
                                          const std::string& expirationDate, const std::string&,
                                          const std::string&, const std::string& firstName,
                                          const std::string& lastName,
                                          const std::string& invoiceNumber, const std::string&) {
  return Authorize("AUTH_CAPTURE", authorizationCode, transactionId, amount, cardNumber,
                   expirationDate, firstName, lastName, invoiceNumber);
}

bool wcsAuthorizeNet::Authorize(const char* type, std::string& authorizationCode,
                                std::string& transactionId, const std::string& amount,
                                const std::string& cardNumber, const std::string& expirationDate,
                                const std::string& firstName, const std::string& lastName,
                                const std::string& invoiceNumber) {
  std::string cents;
  // A refused amount returns before anything is posted; the reason is left in the reason text.
  if (!AmountText(amount, cents)) return false;
  Pairs pairs = {{"x_type", type},    {"x_exp_date", expirationDate}, {"x_card_num", cardNumber},
                 {"x_amount", cents}, {"x_first_name", firstName},    {"x_last_name", lastName}};
  // The invoice number is sent only when there is one. The duplicate window is always sent, taken
  // from the endpoints this gateway was made with.
  if (!invoiceNumber.empty()) pairs.emplace_back("x_invoice_num", invoiceNumber);
  pairs.emplace_back("x_duplicate_window", std::to_string(endpoints_.duplicateWindowSeconds));
  if (!Send(pairs)) return false;
  // The outputs are copied only after a reply arrived. On a transport failure they keep what the
  // caller passed in; on a decline they get the reply's possibly empty fields.
  authorizationCode = authorizationCode_;
  transactionId = transactionId_;
  return true;
}

bool wcsAuthorizeNet::PriorAuthCapture(std::string& authorizationCode, std::string& transactionId,
                                       const std::string& amount,
                                       const std::string& priorTransactionId) {
  std::string cents;
  if (!AmountText(amount, cents)) return false;
  if (!Send({{"x_type", "PRIOR_AUTH_CAPTURE"},
             {"x_trans_id", priorTransactionId},
             {"x_amount", cents}})) {
    return false;
  }
  authorizationCode = authorizationCode_;
  transactionId = transactionId_;
  return true;
}

bool wcsAuthorizeNet::VoidTransaction(const std::string& transactionId) {
  // The response code decides the outcome; a refusal because the charge has settled is read
  // through RefusedAsSettled.
  return Send({{"x_type", "VOID"}, {"x_trans_id", transactionId}});
}

bool wcsAuthorizeNet::Credit(const std::string& amount, const std::string& transactionId,
                             const std::string& cardNumber) {
  // The gateway finds the card by the transaction; the last four digits
  // (all the program keeps of a card) are enough.
  std::string cents;
  if (!AmountText(amount, cents)) return false;
  return Send({{"x_type", "CREDIT"},
               {"x_trans_id", transactionId},
               {"x_card_num", cardNumber},
               {"x_amount", cents}});
}

bool wcsAuthorizeNet::QueryStatus(const std::string& transactionId) {
  return Send({{"x_type", "STATUS"}, {"x_trans_id", transactionId}});
}

bool wcsAuthorizeNet::RefusedAsSettled() const {
  // True only for a non-approval that is not an approval lacking a transaction id, and whose
  // trimmed reason code is "311". TakeBack relies on this to switch from void to credit.
  return status_ != kApproved && !unconfirmedApproval_ &&
         text::TrimSpace(responseReasonCode_) == kSettledReasonCode;
}

bool wcsAuthorizeNet::AmountText(const std::string& amount, std::string& cents) {
  double value = 0;
  // The amount must parse exactly and be finite. Rounded to cents it must reach money::kTolerance,
  // and unrounded it must not exceed money::kLargestTyped. This refuses text, NaN, infinities,
  // negatives and zero.
  if (money::ParseExact(amount, value) && std::isfinite(value) &&
      money::RoundCents(value) >= money::kTolerance && value <= money::kLargestTyped) {
    cents = money::Format(value);
    return true;
  }
  // Clearing first, then setting the reason text, lets callers show ResponseReasonText just as for
  // a gateway refusal.
  ClearResponse();
  responseReasonText_ = "The amount \"" + amount + "\" is not a number above zero";
  return false;
}

bool wcsAuthorizeNet::Send(const Pairs& pairs) {
  ClearResponse();
  // The delimiter named here is the "|" that ReadReply splits on. The login and key are
  // form-encoded like every value, so an "&" in the key cannot cut the request short.
  std::string request = "x_version=3.1&x_delim_data=True&x_delim_char=" + http::FormEncode("|") +
                        "&x_login=" + http::FormEncode(loginId_) +
                        "&x_password=" + http::FormEncode(transactionKey_);
  for (const auto& [name, value] : pairs) request += "&" + name + "=" + http::FormEncode(value);

  HttpOptions options;
  options.timeoutSeconds = endpoints_.timeoutSeconds;
  options.caFile = endpoints_.trustedCertificates;
  // A client is made per request, carrying the configured time-out and certificate file.
  std::unique_ptr<HttpClient> client = http::MakeClient(options);
  std::string reply;
  std::string error;
  if (!client) {
    error = "No HTTPS client is available";
  } else if (client->PostForm(Url(), request, reply, error)) {
    ReadReply(reply);
    return true;
  }
  // A missing client, or a failed post with an error text, is shown to the user here. Callers only
  // see false, with the reply fields cleared.
  if (!error.empty()) wcsMessageBox(error, "", wcsMB_OK, wcsICON_ERROR);
  return false;
}

void wcsAuthorizeNet::ReadReply(const std::string& reply) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t bar = reply.find('|', start);
    // Splitting "1|2||x" yields "1", "2", "" and "x"; a reply without a bar yields one field.
    // fields[0] therefore always exists.
    fields.push_back(reply.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  for (auto [index, field] :
       {std::pair{size_t{2}, &responseReasonCode_}, std::pair{size_t{3}, &responseReasonText_},
        std::pair{size_t{4}, &authorizationCode_}, std::pair{size_t{6}, &transactionId_},
        std::pair{size_t{13}, &responseField13_}, std::pair{size_t{14}, &responseField14_}}) {
    // A short reply leaves the missing fields as Send cleared them, so a truncated answer never
    // keeps values from an earlier transaction.
    if (index < fields.size()) *field = fields[index];
  }
  // The code is read as the gateway writes it: one digit, nothing around
  // it. Anything else (a page of a proxy, a redirect's text) is no answer.
  responseCode_ = fields[0];
  // Status starts as an error, and only the codes "1", "2" and "4" change it. A "3" or anything
  // unreadable stays kError.
  status_ = kError;
  if (responseCode_ == "1") {
    // An approval that names no transaction cannot be voided, refunded or
    // found again: it is not taken as one.
    if (NamesTransaction(transactionId_)) {
      status_ = kApproved;
    } else {
      unconfirmedApproval_ = true;
    }
  } else if (responseCode_ == "2") {
    status_ = kDeclined;
  } else if (responseCode_ == "4") {
    status_ = kHeldForReview;
  }
}
