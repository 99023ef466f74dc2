// What every gateway inherits: cancelling a stored payment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/PaymentGatewayBase.h"

namespace {

// Records the authorizations it is asked to cancel; the rest is not used.
class RecordingGateway : public PaymentGatewayBase {
 public:
  // Records each call as "code/id/type", which the first test compares, and returns `answer`; the
  // other overrides exist only to satisfy the base class.
  bool CancelAuthorization(const std::string& authorizationCode, const std::string& transactionId,
                           const std::string& authorizationType) override {
    cancelled.push_back(authorizationCode + "/" + transactionId + "/" + authorizationType);
    return answer;
  }
  void GetGatewayName(std::string& name) const override { name = "Recording"; }
  bool AuthorizeOnly(std::string&, std::string&, const std::string&, const std::string&,
                     const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  bool AuthorizeAndCapture(std::string&, std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&,
                           const std::string&) override {
    return false;
  }
  bool PriorAuthCapture(std::string&, std::string&, const std::string&,
                        const std::string&) override {
    return false;
  }
  bool VoidTransaction(const std::string&) override { return false; }
  bool Credit(const std::string&, const std::string&, const std::string&) override { return false; }
  bool QueryStatus(const std::string&) override { return false; }
  bool RefusedAsSettled() const override { return false; }

  // Public, so the tests can set the answer and read the calls directly.
  std::vector<std::string> cancelled;
  bool answer = true;
};

// Only the three exact uppercase names reach CancelAuthorization. The match is case-sensitive and
// untrimmed, so "auth_only" and " AUTH_ONLY" are not sent, and neither are "" or "VOID".
TEST(PaymentGatewayBaseTest, OnlyTheThreeAuthorizationTypesAreCancelledAtTheGateway) {
  struct Case {
    const char* type;
    bool cancelled;
  };
  const Case cases[] = {
      {"AUTH_ONLY", true}, {"AUTH_CAPTURE", true}, {"CAPTURE_ONLY", true}, {"", false},
      {"VOID", false},     {"auth_only", false},   {" AUTH_ONLY", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Both answers are tried to show that for the three types the result is the gateway's answer,
    // and for the rest it is true whatever the answer is.
    for (bool answer : {true, false}) {
      RecordingGateway gateway;
      gateway.answer = answer;
      // For example, type "VOID" with answer false still returns true and records nothing.
      const bool result = gateway.CancelTransaction("AUTH01", "2149186775", c.type);
      // A payment the gateway never authorized has nothing to undo there.
      EXPECT_EQ(result, c.cancelled ? answer : true);
      EXPECT_EQ(gateway.cancelled,
                c.cancelled ? std::vector<std::string>{std::string("AUTH01/2149186775/") + c.type}
                            : std::vector<std::string>{});
    }
  }
}

// A gateway that has answered nothing reports kError, no approval and empty texts, and test mode
// stays off until SetTestMode turns it on.
TEST(PaymentGatewayBaseTest, ANewGatewayHasNoAnswerAndIsNotInTestMode) {
  RecordingGateway gateway;
  EXPECT_EQ(gateway.Status(), PaymentGatewayBase::kError);
  EXPECT_FALSE(gateway.IsApproved());
  EXPECT_FALSE(gateway.IsTestMode());
  EXPECT_EQ(gateway.ResponseCodeText(), "");
  EXPECT_EQ(gateway.ResponseReasonText(), "");
  gateway.SetTestMode(true);
  EXPECT_TRUE(gateway.IsTestMode());
}

}  // namespace
