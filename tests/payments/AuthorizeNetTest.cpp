// The Authorize.Net gateway against a recording client: the request text of
// every operation, the amount, the reading of replies and what a failed
// transport shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "payments/FakeHttp.h"
#include "payments/wcsAuthorizeNet.h"
#include "support/HeadlessTest.h"

namespace {

// Every post goes to this address: the production host from TestEndpoints plus a fixed path. It
// never carries a query string, so the credentials and card data travel only in the body.
const char kUrl[] = "https://live.example/gateway/transact.dll";
// The prefix each request body starts with, in this order. The pipe delimiter is sent form-encoded
// as %7C. Login and key are the ones SetUp passes to SetCredentials.
const char kAccount[] =
    "x_version=3.1&x_delim_data=True&x_delim_char=%7C&x_login=LOGIN7&x_password=KEY42";
// A pipe-delimited approval, read by position as RepliesAreReadFieldByField checks. The response
// code "1" is first and the reason text fourth. The authorization code is fifth and the
// transaction id seventh. "P" and "2" fill the thirteenth and fourteenth fields.
const char kApproved[] = "1|1|1|This transaction has been approved.|AUTH01|Y|2149186775|||||||P|2|";

// The two hosts differ so that TestModeChangesOnlyTheHost can tell which one was used. The timeout
// and certificate path reappear in each post's client options. The 300-second window is sent as
// x_duplicate_window on charges.
GatewayEndpoints TestEndpoints() {
  GatewayEndpoints endpoints;
  endpoints.productionHost = "live.example";
  endpoints.testHost = "sandbox.example";
  endpoints.trustedCertificates = "/etc/shop/gateway.pem";
  endpoints.timeoutSeconds = 17;
  endpoints.duplicateWindowSeconds = 300;
  return endpoints;
}

// FakeHttp is declared before the gateway, so its client factory is installed first. Members are
// destroyed in reverse order, so the factory is removed only after the gateway is gone.
class AuthorizeNetTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gateway.SetCredentials("LOGIN7", "KEY42");
  }
  // The card, expiry and names are fixed here; only the amount and the invoice vary. The gateway
  // writes the authorization code and transaction id into the fixture's code and id.
  bool AuthorizeOnly(const std::string& amount, const std::string& invoice = {}) {
    return gateway.AuthorizeOnly(code, id, amount, "4111111111111111", "0130", "", "", "Ann", "Lee",
                                 invoice, "");
  }

  FakeHttp fake;
  wcsAuthorizeNet gateway{TestEndpoints()};
  // Both start as "untouched", so a test can tell whether a call wrote its out-parameters at all.
  std::string code = "untouched";
  std::string id = "untouched";
};

TEST_F(AuthorizeNetTest, EveryOperationPostsItsPairsInOrderAfterTheAccount) {
  struct Case {
    const char* operation;
    std::function<bool(wcsAuthorizeNet&)> call;
    std::string pairs;
  };
  // The amounts "8.9", "25" and "20.5" show that amounts are written with two decimals. An empty
  // invoice leaves out x_invoice_num, while empty names still send x_first_name= and x_last_name=.
  // x_duplicate_window goes only with AUTH_ONLY and AUTH_CAPTURE. A cancel of any of the three
  // authorized types posts the same VOID as VoidTransaction.
  const std::vector<Case> cases = {
      {"authorize only",
       [&](wcsAuthorizeNet& g) {
         return g.AuthorizeOnly(code, id, "8.9", "4111111111111111", "0130", "", "", "Ann", "Lee",
                                "", "");
       },
       "&x_type=AUTH_ONLY&x_exp_date=0130&x_card_num=4111111111111111&x_amount=8.90"
       "&x_first_name=Ann&x_last_name=Lee&x_duplicate_window=300"},
      {"authorize and capture of order 1042",
       [&](wcsAuthorizeNet& g) {
         return g.AuthorizeAndCapture(code, id, "25", "4111111111111111", "1229", "", "", "", "",
                                      "1042", "");
       },
       "&x_type=AUTH_CAPTURE&x_exp_date=1229&x_card_num=4111111111111111&x_amount=25.00"
       "&x_first_name=&x_last_name=&x_invoice_num=1042&x_duplicate_window=300"},
      {"prior authorization capture",
       [&](wcsAuthorizeNet& g) { return g.PriorAuthCapture(code, id, "20.5", "2149186775"); },
       "&x_type=PRIOR_AUTH_CAPTURE&x_trans_id=2149186775&x_amount=20.50"},
      {"credit to the last four digits the program keeps",
       [](wcsAuthorizeNet& g) { return g.Credit("5.5", "2149186775", "1111"); },
       "&x_type=CREDIT&x_trans_id=2149186775&x_card_num=1111&x_amount=5.50"},
      {"void", [](wcsAuthorizeNet& g) { return g.VoidTransaction("2149186775"); },
       "&x_type=VOID&x_trans_id=2149186775"},
      {"cancel of an authorize-only payment",
       [](wcsAuthorizeNet& g) { return g.CancelTransaction("AUTH01", "2149186775", "AUTH_ONLY"); },
       "&x_type=VOID&x_trans_id=2149186775"},
      {"cancel of an authorize-and-capture payment",
       [](wcsAuthorizeNet& g) {
         return g.CancelTransaction("AUTH01", "2149186775", "AUTH_CAPTURE");
       },
       "&x_type=VOID&x_trans_id=2149186775"},
      {"cancel of a capture-only payment",
       [](wcsAuthorizeNet& g) {
         return g.CancelTransaction("AUTH01", "2149186775", "CAPTURE_ONLY");
       },
       "&x_type=VOID&x_trans_id=2149186775"},
      {"status of a held charge", [](wcsAuthorizeNet& g) { return g.QueryStatus("2149186777"); },
       "&x_type=STATUS&x_trans_id=2149186777"},
  };
  // Each case queues one reply and must cause exactly one post. Counting posts before and after
  // catches a call that posts twice or not at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const size_t before = fake.Posts().size();
    fake.Reply(kApproved);
    EXPECT_TRUE(c.call(gateway));
    ASSERT_EQ(fake.Posts().size(), before + 1);
    EXPECT_EQ(fake.Posts().back().url, kUrl);  // never a query string
    // The body must equal the account prefix plus the pairs exactly, so the order of the pairs is
    // checked as well as their values.
    EXPECT_EQ(fake.Posts().back().body, kAccount + c.pairs);
    EXPECT_TRUE(gateway.IsApproved());
  }
}

TEST_F(AuthorizeNetTest, ValuesAreFormEncodedSoThatNoneBreaksTheRequest) {
  // The login holds "&x_type=CREDIT". After encoding it must stay inside x_login and never become
  // a pair of its own.
  gateway.SetCredentials("shop 1&x_type=CREDIT", "k+y/=&%");
  fake.Reply(kApproved);
  ASSERT_TRUE(gateway.AuthorizeOnly(code, id, "1", "4111 1111", "01/30", "", "", "Zoë",
                                    "O'Neil-Smith_Jr.~", "A&B=1", ""));
  ASSERT_EQ(fake.Posts().size(), 1u);
  // &, =, +, /, % and spaces are percent-encoded, and "Zoë" becomes its UTF-8 bytes %C3%AB. '-',
  // '_', '.' and '~' pass through unescaped. The apostrophe becomes %27.
  EXPECT_EQ(fake.Posts()[0].body,
            "x_version=3.1&x_delim_data=True&x_delim_char=%7C"
            "&x_login=shop%201%26x_type%3DCREDIT&x_password=k%2By%2F%3D%26%25"
            "&x_type=AUTH_ONLY&x_exp_date=01%2F30&x_card_num=4111%201111&x_amount=1.00"
            "&x_first_name=Zo%C3%AB&x_last_name=O%27Neil-Smith_Jr.~&x_invoice_num=A%26B%3D1"
            "&x_duplicate_window=300");
}

TEST_F(AuthorizeNetTest, TheAmountGoesWithTwoDecimalsOrNothingIsSent) {
  // Amounts round half up at the third decimal: "8.955" becomes "8.96" and "0.005" becomes "0.01".
  // Surrounding spaces and a leading '+' are accepted.
  const std::vector<std::pair<std::string, std::string>> sent = {
      {"8.9", "8.90"},   {"8.955", "8.96"},    {" 12 ", "12.00"},
      {"0.01", "0.01"},  {"+3", "3.00"},       {"1234567.899", "1234567.90"},
      {"0.005", "0.01"}, {"100.00", "100.00"},
  };
  for (const auto& [amount, written] : sent) {
    SCOPED_TRACE(amount);
    fake.Reply(kApproved);
    EXPECT_TRUE(AuthorizeOnly(amount));
    ASSERT_FALSE(fake.Posts().empty());
    // The search ends in '&', so the amount must be followed by another pair. A longer value such
    // as "8.901" would not match.
    EXPECT_NE(fake.Posts().back().body.find("&x_amount=" + written + "&"), std::string::npos)
        << fake.Posts().back().body;
  }
  const size_t posts = fake.Posts().size();
  // Every one of these is refused before anything is posted. The list covers empty text, words and
  // commas, zero, an amount that rounds to zero (0.004) and a negative. It also covers exponent
  // form, two dots, a currency sign and "inf".
  for (const std::string amount :
       {"", "abc", "8,90", "1,000.00", "0", "0.004", "-5", "1e3", "8.9.1", "$8", "inf"}) {
    SCOPED_TRACE(amount);
    fake.Reply(kApproved);  // the previous call's reply must not survive
    // A good call first leaves an approval, a code and an id in the gateway. The refusal below
    // must then clear them rather than leave them standing. This call also uses up the reply
    // queued just above.
    ASSERT_TRUE(AuthorizeOnly("1"));
    code = id = "untouched";
    EXPECT_FALSE(AuthorizeOnly(amount));
    // A refusal quotes the amount as given, sets status kError and empties the response code and
    // the authorization.
    EXPECT_EQ(gateway.ResponseReasonText(),
              "The amount \"" + amount + "\" is not a number above zero");
    EXPECT_EQ(gateway.Status(), PaymentGatewayBase::kError);
    EXPECT_EQ(gateway.ResponseCodeText(), "");
    EXPECT_EQ(gateway.AuthorizationCode(), "");
    EXPECT_EQ(code, "untouched");
    EXPECT_EQ(id, "untouched");
  }
  // One post for each call with "1" in the loop; the refused amounts posted none.
  EXPECT_EQ(fake.Posts().size(), posts + 11);  // only the calls with "1"
  // The other calls that take an amount refuse "abc" the same way. No reply is queued, so any post
  // would trip FakeHttp's unexpected-post failure as well.
  for (const auto& refused : std::vector<std::function<bool()>>{
           [&] {
             return gateway.AuthorizeAndCapture(code, id, "abc", "4111", "0130", "", "", "", "", "",
                                                "");
           },
           [&] { return gateway.PriorAuthCapture(code, id, "abc", "2149186775"); },
           [&] { return gateway.Credit("abc", "2149186775", "1111"); }}) {
    EXPECT_FALSE(refused());
    EXPECT_EQ(gateway.ResponseReasonText(), "The amount \"abc\" is not a number above zero");
  }
  EXPECT_EQ(fake.Posts().size(), posts + 11);
  // Neither a refusal nor a reply puts up a message box.
  EXPECT_TRUE(toolkit.Transcript().empty());  // the caller shows the reason
}

TEST_F(AuthorizeNetTest, RepliesAreReadFieldByField) {
  struct Case {
    const char* reply;
    int status;
    const char* responseCode;
    const char* reason;
    const char* authorizationCode;
    const char* transactionId;
    const char* field13;
    const char* field14;
  };
  // Fields missing from a short reply read as empty. Empty fields between pipes keep later fields
  // in their places. A response code of "3" gives status 0. A reply without pipes becomes the
  // response code as a whole, also with status 0. An empty reply leaves every field empty.
  const Case cases[] = {
      {"1|1|1|This transaction has been approved.|AUTH01|Y|2149186775", 1, "1",
       "This transaction has been approved.", "AUTH01", "2149186775", "", ""},
      {kApproved, 1, "1", "This transaction has been approved.", "AUTH01", "2149186775", "P", "2"},
      {"2|1|2|This transaction has been declined.|000000|N|2149186776", 2, "2",
       "This transaction has been declined.", "000000", "2149186776", "", ""},
      {"4|1|252|Your order has been received.|HLD9|Y|2149186777|||||||X|", 4, "4",
       "Your order has been received.", "HLD9", "2149186777", "X", ""},
      {"3|1|6|The credit card number is invalid.|||0", 0, "3", "The credit card number is invalid.",
       "", "0", "", ""},
      {"2", 2, "2", "", "", "", "", ""},                          // one field: the code only
      {"1||||AUTH02||ID3", 1, "1", "", "AUTH02", "ID3", "", ""},  // empty fields keep places
      {"<html><body>Service Unavailable</body></html>", 0,
       "<html><body>Service Unavailable</body></html>", "", "", "", "", ""},
      {"", 0, "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    fake.Reply(c.reply);
    code = id = "untouched";
    // AuthorizeOnly returns true whenever a reply body arrives, even for a decline or unreadable
    // text. Only Status tells the outcome.
    EXPECT_TRUE(AuthorizeOnly("8.95"));  // a reply came back, whatever it says
    EXPECT_EQ(gateway.Status(), c.status);
    EXPECT_EQ(gateway.IsApproved(), c.status == 1);
    EXPECT_EQ(gateway.ResponseCodeText(), c.responseCode);
    EXPECT_EQ(gateway.ResponseReasonText(), c.reason);
    EXPECT_EQ(gateway.AuthorizationCode(), c.authorizationCode);
    EXPECT_EQ(gateway.TransactionId(), c.transactionId);
    EXPECT_EQ(gateway.ResponseField13(), c.field13);
    EXPECT_EQ(gateway.ResponseField14(), c.field14);
    // The out-parameters mirror AuthorizationCode and TransactionId for every reply.
    EXPECT_EQ(code, c.authorizationCode);
    EXPECT_EQ(id, c.transactionId);
  }
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// Only a reply whose code is exactly "1" and that names its transaction is an
// approval; an "approval" without a transaction is told apart, since whether
// money moved is unknown.
TEST_F(AuthorizeNetTest, AnApprovalIsWellFormedAndNamesItsTransaction) {
  struct Case {
    const char* reply;
    int status;
    bool unconfirmed;
    const char* reasonCode;
    bool settled;  // a void refused because the charge has settled
  };
  // A code-1 reply whose transaction id is empty, "0", a space or missing gets status 0 and counts
  // as an unconfirmed approval. A code written " 1", "+1" or "01" is not "1" and counts as
  // neither. Commas are not delimiters, so that reply has no reason code. Reason code 311 marks a
  // refusal as settled under either response code "3" or "2"; reason code 16 does not.
  const Case cases[] = {
      {"1|1|1|This transaction has been approved.|AUTH01|Y|2149186775", 1, false, "1", false},
      {"1|1|1|This transaction has been approved.|AUTH01|Y|", 0, true, "1", false},
      {"1|1|1|This transaction has been approved.|AUTH01|Y|0", 0, true, "1", false},
      {"1|1|1|This transaction has been approved.|AUTH01|Y| ", 0, true, "1", false},
      {"1|1|1|This transaction has been approved.|AUTH01", 0, true, "1", false},
      {"1", 0, true, "", false},
      {" 1|1|1|This transaction has been approved.|AUTH01|Y|2149186775", 0, false, "1", false},
      {"+1|1|1|This transaction has been approved.|AUTH01|Y|2149186775", 0, false, "1", false},
      {"01|1|1|This transaction has been approved.|AUTH01|Y|2149186775", 0, false, "1", false},
      {"1,1,1,This transaction has been approved.,AUTH01,Y,2149186775", 0, false, "", false},
      {"4|1|252|Held.|HLD1|Y|2149186777", 4, false, "252", false},
      {"3|2|311|This transaction has settled.||P|0", 0, false, "311", true},
      {"3|2|16|The transaction cannot be found.||P|0", 0, false, "16", false},
      {"2|2|311|Declined.||P|0", 2, false, "311", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    fake.Reply(c.reply);
    // The void returns true for every case because a reply arrived; the flags below carry the
    // outcome.
    EXPECT_TRUE(gateway.VoidTransaction("2149186775"));
    EXPECT_EQ(gateway.Status(), c.status);
    EXPECT_EQ(gateway.IsApproved(), c.status == 1);
    EXPECT_EQ(gateway.IsUnconfirmedApproval(), c.unconfirmed);
    EXPECT_EQ(gateway.ResponseReasonCode(), c.reasonCode);
    EXPECT_EQ(gateway.RefusedAsSettled(), c.settled);
  }
  // The next call forgets the last one's answer.
  fake.Fail("Connection reset by peer");
  // The last case left RefusedAsSettled true. A transport failure returns false and must reset
  // both flags.
  EXPECT_FALSE(gateway.VoidTransaction("2149186775"));
  EXPECT_FALSE(gateway.IsUnconfirmedApproval());
  EXPECT_FALSE(gateway.RefusedAsSettled());
}

TEST_F(AuthorizeNetTest, ATransportFailureShowsItsTextUnderAnEmptyCaptionAndClearsTheReply) {
  fake.Reply(kApproved);
  // This approval fills every reply field, so the checks below show that a failure empties them.
  ASSERT_TRUE(AuthorizeOnly("8.95"));
  code = id = "untouched";
  fake.Fail("Could not resolve host: live.example");
  EXPECT_FALSE(AuthorizeOnly("8.95"));
  // A transport failure shows exactly one message. It holds the error text as given, an empty
  // title, the error icon and only an OK button.
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].text, "Could not resolve host: live.example");
  EXPECT_EQ(toolkit.Transcript()[0].title, "");
  EXPECT_EQ(toolkit.Transcript()[0].icon, wcsICON_ERROR);
  EXPECT_EQ(toolkit.Transcript()[0].buttons, wcsMB_OK);
  // Nothing of the earlier approval is left to be taken for this call's.
  EXPECT_FALSE(gateway.IsApproved());
  EXPECT_EQ(gateway.Status(), PaymentGatewayBase::kError);
  for (const std::string& field :
       {gateway.ResponseCodeText(), gateway.ResponseReasonText(), gateway.AuthorizationCode(),
        gateway.TransactionId(), gateway.ResponseField13(), gateway.ResponseField14()}) {
    EXPECT_EQ(field, "");
  }
  // A call that got no reply never writes the out-parameters.
  EXPECT_EQ(code, "untouched");
  EXPECT_EQ(id, "untouched");
}

TEST_F(AuthorizeNetTest, TestModeChangesOnlyTheHost) {
  std::vector<std::string> reasons;
  // The same declined reply is queued for both modes, so any difference between the two posts
  // comes from the mode alone.
  for (bool test : {false, true}) {
    gateway.SetTestMode(test);
    fake.Reply("2|1|2|This transaction has been declined.|000000|N|0");
    EXPECT_TRUE(AuthorizeOnly("8.95", "77"));
    EXPECT_EQ(gateway.Status(), PaymentGatewayBase::kDeclined);
    reasons.push_back(gateway.ResponseReasonText());
  }
  ASSERT_EQ(fake.Posts().size(), 2u);
  EXPECT_EQ(fake.Posts()[0].url, "https://live.example/gateway/transact.dll");
  EXPECT_EQ(fake.Posts()[1].url, "https://sandbox.example/gateway/transact.dll");
  // The bodies, including invoice 77, are identical; only the host differs.
  EXPECT_EQ(fake.Posts()[0].body, fake.Posts()[1].body);
  EXPECT_EQ(reasons[0], reasons[1]);
}

TEST_F(AuthorizeNetTest, TheClientIsMadeWithTheSettingsTimeOutAndCertificates) {
  fake.Reply(kApproved);
  // A void needs no amount, so any transaction id leads to a post.
  ASSERT_TRUE(gateway.VoidTransaction("1"));
  ASSERT_EQ(fake.Posts().size(), 1u);
  // FakeHttp records the HttpOptions its factory got for each client, so these come from
  // TestEndpoints.
  EXPECT_EQ(fake.Posts()[0].options.timeoutSeconds, 17);
  EXPECT_EQ(fake.Posts()[0].options.caFile, "/etc/shop/gateway.pem");
}

TEST_F(AuthorizeNetTest, CancellingAPaymentTheGatewayNeverAuthorizedSendsNothing) {
  fake.Reply(kApproved);
  ASSERT_TRUE(AuthorizeOnly("8.95"));
  // Only the exact types AUTH_ONLY, AUTH_CAPTURE and CAPTURE_ONLY lead to a call. An empty type,
  // other types and the lower-case "auth_only" return true without posting.
  for (const char* type : {"", "PRIOR_AUTH_CAPTURE", "CREDIT", "auth_only", "Cash"}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(gateway.CancelTransaction("AUTH01", "2149186775", type));
    EXPECT_TRUE(gateway.CancelAuthorization("AUTH01", "2149186775", type));
  }
  // The only post is the approved AuthorizeOnly from the start of the test.
  EXPECT_EQ(fake.Posts().size(), 1u);
  EXPECT_EQ(gateway.TransactionId(), "2149186775");  // no call, nothing cleared
}

TEST_F(AuthorizeNetTest, ItsNameIsTheCodeOfItsAccountRow) {
  std::string name;
  // The name comes back through the out-parameter. The constants below are the x_type values that
  // CancelTransaction acts on.
  gateway.GetGatewayName(name);
  EXPECT_EQ(name, "Authorize.Net");
  EXPECT_STREQ(PaymentGatewayBase::kAuthOnly, "AUTH_ONLY");
  EXPECT_STREQ(PaymentGatewayBase::kAuthCapture, "AUTH_CAPTURE");
  EXPECT_STREQ(PaymentGatewayBase::kCaptureOnly, "CAPTURE_ONLY");
}

}  // namespace
