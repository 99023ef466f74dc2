// The gateway over real HTTPS: a local server (gateway_server.py) with a
// certificate made for the test, reached through the libcurl client.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "model/PaymentTables.h"
#include "payments/LocalGatewayServer.h"
#include "payments/wcsAuthorizeNet.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/HttpClient.h"
#include "support/HeadlessTest.h"

namespace {

// The cards the server answers for (see gateway_server.py).
const char kApprovedCard[] = "4111111111111111";
// The server picks its reply by card number; each name says which reply that card draws, as the
// tests below check.
const char kDeclinedCard[] = "4000000000000002";
const char kHeldCard[] = "4000000000000010";
const char kOneFieldCard[] = "4000000000000028";
const char kGarbageCard[] = "4000000000000036";
const char kSlowCard[] = "4000000000000044";
const char kServerErrorCard[] = "4000000000000051";
const char kRedirectCard[] = "4000000000000069";
const char kNoTransactionCard[] = "4000000000000077";
// The transactions the server answers for by id.
const char kSettled[] = "2149186790";
// A transaction that has settled and whose credit the server refuses.
const char kSettledNoCredit[] = "2149186792";
// A transaction id the server does not know.
const char kNotFound[] = "2149186799";

class HttpsGatewayTest : public HeadlessTest {
 protected:
  // One server for the tests of the program (ctest runs each test in a
  // program of its own, so each gets a fresh one).
  static void SetUpTestSuite() {
    folder = new TempFolder;
    server = new LocalGatewayServer;
    // If the server fails to start it is stopped and the error kept. Each test's SetUp then fails
    // with that text, instead of the suite set-up failing.
    if (!server->Start(folder->Path(), startError)) server->Stop();
  }
  static void TearDownTestSuite() {
    // The server is stopped before the folder it was started in is removed.
    delete server;  // stops it
    server = nullptr;
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(server->IsRunning()) << startError;
    // The server is shared by the program's tests, so seen records how many requests came earlier.
    // NewRequests then returns only this test's.
    seen = server->Requests().size();
  }

  // A gateway that trusts the server's certificate.
  std::unique_ptr<wcsAuthorizeNet> Gateway(int timeoutSeconds = 10) {
    GatewayEndpoints endpoints;
    // Both hosts point at the local server, so test mode makes no difference here.
    endpoints.productionHost = server->Host();
    endpoints.testHost = server->Host();
    endpoints.trustedCertificates = server->CertificateFile();
    endpoints.timeoutSeconds = timeoutSeconds;
    auto gateway = std::make_unique<wcsAuthorizeNet>(endpoints);
    // The login and password hold '&', '=' and a space, so the exact body test shows they are
    // encoded on the wire.
    gateway->SetCredentials("shop&login=1", "p&ss=word key");
    return gateway;
  }
  bool Authorize(wcsAuthorizeNet& gateway, const std::string& card) {
    return gateway.AuthorizeOnly(code, id, "8.9", card, "0130", "", "", "Ann", "Lee", "1001", "");
  }
  // The requests the server got during this test.
  std::vector<ServerRequest> NewRequests() {
    std::vector<ServerRequest> all = server->Requests();
    // min keeps the start inside the list if the server reports fewer requests than seen. The cast
    // is needed for iterator arithmetic.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()};
  }
  void ExpectOneTransportError(const std::string& pattern) {
    ASSERT_EQ(toolkit.Transcript().size(), 1u);
    const HeadlessToolkit::Message& m = toolkit.Transcript()[0];
    // regex_match must match the whole text, so patterns below use ".*" where libcurl's wording
    // may go on.
    EXPECT_TRUE(std::regex_match(m.text, std::regex(pattern))) << m.text;
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.icon, wcsICON_ERROR);
  }

  // inline static members need no definition outside the class.
  static inline TempFolder* folder = nullptr;
  static inline LocalGatewayServer* server = nullptr;
  static inline std::string startError;
  size_t seen = 0;
  std::string code, id;
};

TEST_F(HttpsGatewayTest, AnAuthorizationIsAFormPostWhoseBodyCarriesTheRequest) {
  auto gateway = Gateway();
  ASSERT_TRUE(Authorize(*gateway, kApprovedCard));
  EXPECT_TRUE(gateway->IsApproved());
  EXPECT_EQ(gateway->ResponseCodeText(), "1");
  EXPECT_EQ(gateway->ResponseReasonText(), "This transaction has been approved.");
  EXPECT_EQ(code, "AUTHCODE");
  EXPECT_EQ(id, "2149186775");
  EXPECT_EQ(gateway->ResponseField13(), "P");
  EXPECT_EQ(gateway->ResponseField14(), "2");

  const std::vector<ServerRequest> requests = NewRequests();
  ASSERT_EQ(requests.size(), 1u);
  const ServerRequest& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/gateway/transact.dll");  // no query string: nothing secret in the URL
  EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
  // Gateway sets no duplicate window, and the body shows 120 for it.
  EXPECT_EQ(r.body,
            "x_version=3.1&x_delim_data=True&x_delim_char=%7C&x_login=shop%26login%3D1"
            "&x_password=p%26ss%3Dword%20key&x_type=AUTH_ONLY&x_exp_date=0130"
            "&x_card_num=4111111111111111&x_amount=8.90&x_first_name=Ann&x_last_name=Lee"
            "&x_invoice_num=1001&x_duplicate_window=120");
  // The server's decoded fields show each value arrives intact, with the delimiter as a plain "|".
  const std::map<std::string, std::string> expected = {
      {"x_version", "3.1"},          {"x_delim_data", "True"},        {"x_delim_char", "|"},
      {"x_login", "shop&login=1"},   {"x_password", "p&ss=word key"}, {"x_type", "AUTH_ONLY"},
      {"x_exp_date", "0130"},        {"x_card_num", kApprovedCard},   {"x_amount", "8.90"},
      {"x_first_name", "Ann"},       {"x_last_name", "Lee"},          {"x_invoice_num", "1001"},
      {"x_duplicate_window", "120"},
  };
  EXPECT_EQ(r.fields, expected);
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(HttpsGatewayTest, EveryReplyThatComesBackIsReadWhateverItSays) {
  struct Case {
    const char* card;
    int status;
    const char* responseCode;
    const char* reason;
    const char* transactionId;
  };
  // A decline, a held charge, a one-field reply with code 3 and a page that is not delimited at
  // all. Every one returns true, and none is an approval.
  const Case cases[] = {
      {kDeclinedCard, 2, "2", "This transaction has been declined.", "2149186776"},
      {kHeldCard, 4, "4", "Your order has been received. Thank you for your business!",
       "2149186777"},
      {kOneFieldCard, 0, "3", "", ""},
      {kGarbageCard, 0, "<html><body>Service Unavailable</body></html>", "", ""},
  };
  // One gateway serves all cases, each reply replacing the last one's fields.
  auto gateway = Gateway();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_TRUE(Authorize(*gateway, c.card));
    EXPECT_EQ(gateway->Status(), c.status);
    EXPECT_FALSE(gateway->IsApproved());
    EXPECT_EQ(gateway->ResponseCodeText(), c.responseCode);
    EXPECT_EQ(gateway->ResponseReasonText(), c.reason);
    EXPECT_EQ(gateway->TransactionId(), c.transactionId);
  }
  // Exactly one post for each case: nothing is retried.
  EXPECT_EQ(NewRequests().size(), 4u);
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(HttpsGatewayTest, AReplySlowerThanTheTimeOutIsATransportFailure) {
  auto gateway = Gateway(/*timeoutSeconds=*/1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Authorize(*gateway, kSlowCard));
  // Finishing well under four seconds shows the one-second timeout ended the wait, not the server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  // libcurl's timeout text, matched for any count of milliseconds.
  ExpectOneTransportError("Operation timed out after [0-9]+ milliseconds with 0 bytes received");
  EXPECT_EQ(gateway->Status(), PaymentGatewayBase::kError);
  EXPECT_EQ(gateway->ResponseCodeText(), "");
}

// A redirect is never followed nor read, whatever its body says; an
// "approval" that names no transaction is no approval either.
TEST_F(HttpsGatewayTest, ARedirectOrAnApprovalWithoutATransactionIsNoApproval) {
  auto gateway = Gateway();
  // The 302 reply counts as a transport failure, so the call returns false and no reply field is
  // read.
  EXPECT_FALSE(Authorize(*gateway, kRedirectCard));
  ExpectOneTransportError("The server answered with HTTP status 302");
  EXPECT_FALSE(gateway->IsApproved());
  EXPECT_EQ(gateway->ResponseCodeText(), "");
  EXPECT_EQ(gateway->TransactionId(), "");

  // This reply does arrive, so the call returns true. Without a transaction it leaves status
  // kError and an empty id, and only IsUnconfirmedApproval is set.
  EXPECT_TRUE(Authorize(*gateway, kNoTransactionCard));
  EXPECT_FALSE(gateway->IsApproved());
  EXPECT_TRUE(gateway->IsUnconfirmedApproval());
  EXPECT_EQ(gateway->Status(), PaymentGatewayBase::kError);
  EXPECT_EQ(id, "");
  EXPECT_EQ(NewRequests().size(), 2u);  // the redirect's target was never asked
  // The one message is the redirect's; the unconfirmed approval shows none.
  EXPECT_EQ(toolkit.Transcript().size(), 1u);
}

// Taking a card payment back: a void, or, once the charge has settled (the
// gateway refuses the void), a credit of the amount to the card.
TEST_F(HttpsGatewayTest, ACardPaymentIsTakenBackByAVoidOrOnceSettledByACredit) {
  GatewayEndpoints endpoints;
  endpoints.productionHost = server->Host();
  endpoints.trustedCertificates = server->CertificateFile();
  endpoints.timeoutSeconds = 10;
  // SetEndpoints is static and read when SetPaymentGateway makes the gateway. Clearing it
  // afterwards shows the chosen gateway keeps the endpoints it was made with, since the cases
  // below still reach the server.
  wcsPaymentGatewayHelper::SetEndpoints(endpoints);
  wcsPaymentGatewayHelper facade;
  ASSERT_TRUE(facade.SetPaymentGateway("Authorize.Net"));
  wcsPaymentGatewayHelper::SetEndpoints({});
  facade.SetCredentials("shop", "secret");
  struct Case {
    const char* what;
    const char* paymentType;
    const char* transaction;
    const char* authorizationType;
    const char* cancelled;  // GatewayCancelAuthorizationCode already noted
    bool back;
    const char* note;
    const char* message;
    std::vector<std::string> requests;  // x_type x_trans_id [x_amount x_card_num]
  };
  // A void is always tried first. Only a void refused as settled leads to a credit of the payment
  // amount to the last four digits of PaymentReferenceNo, noted "REFUNDED" with the credit's
  // transaction id. A refused credit fails with a message naming the amount and the gateway's
  // reason. A void refused for another reason fails with the gateway's reason and sends no credit.
  // A payment already cancelled, never authorized at the gateway or not a card sends nothing and
  // succeeds with empty texts.
  const std::vector<Case> cases = {
      {"not settled: voided",
       "CreditCard",
       "2149186775",
       "AUTH_CAPTURE",
       "",
       true,
       "VOIDED",
       "",
       {"VOID 2149186775"}},
      {"settled: credited",
       "CreditCard",
       kSettled,
       "AUTH_CAPTURE",
       "",
       true,
       "REFUNDED 2149186791",
       "",
       {"VOID 2149186790", "CREDIT 2149186790 40.00 1111"}},
      {"settled, the credit refused",
       "CreditCard",
       kSettledNoCredit,
       "AUTH_CAPTURE",
       "",
       false,
       "",
       "The card payment of 40.00 has settled, and the card gateway refused its refund: The "
       "referenced transaction does not meet the criteria for issuing a credit.",
       {"VOID 2149186792", "CREDIT 2149186792 40.00 1111"}},
      {"the void refused otherwise: no credit",
       "CreditCard",
       kNotFound,
       "AUTH_ONLY",
       "",
       false,
       "",
       "The transaction cannot be found.",
       {"VOID 2149186799"}},
      {"taken back already", "CreditCard", kSettled, "AUTH_CAPTURE", "VOIDED", true, "", "", {}},
      {"never charged at the gateway", "CreditCard", "2149186775", "", "", true, "", "", {}},
      {"not a card", "Check", "2149186775", "AUTH_CAPTURE", "", true, "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t seenBefore = server->Requests().size();
    OrderPayment payment;
    payment.PaymentType = c.paymentType;
    payment.PaymentAmount = 40;
    payment.PaymentReferenceNo = "XXXX1111";
    payment.GatewayTransactionID = c.transaction;
    payment.GatewayAuthorizationCode = "AUTH42";
    payment.GatewayAuthorizationType = c.authorizationType;
    payment.GatewayCancelAuthorizationCode = c.cancelled;
    // Both start as "old", so the checks show TakeBack overwrites each, even with empty text.
    std::string note = "old", message = "old";
    EXPECT_EQ(facade.TakeBack(payment, note, message), c.back);
    EXPECT_EQ(note, c.note);
    EXPECT_EQ(message, c.message);
    std::vector<std::string> sent;
    const std::vector<ServerRequest> all = server->Requests();
    for (size_t i = seenBefore; i < all.size(); ++i) {
      std::map<std::string, std::string> f = all[i].fields;
      // Each new request is summed up as its type and transaction, plus amount and card for a
      // credit, to compare with the case.
      std::string line = f["x_type"] + " " + f["x_trans_id"];
      if (f["x_type"] == "CREDIT") line += " " + f["x_amount"] + " " + f["x_card_num"];
      sent.push_back(line);
    }
    EXPECT_EQ(sent, c.requests);
  }
  EXPECT_TRUE(toolkit.Transcript().empty());  // the caller shows the message

  // Without a gateway nothing is taken back, and the cashier is told why.
  wcsPaymentGatewayHelper none;
  OrderPayment payment;
  payment.PaymentType = "CreditCard";
  payment.PaymentAmount = 40;
  payment.GatewayTransactionID = "2149186775";
  payment.GatewayAuthorizationType = "AUTH_CAPTURE";
  std::string note, message;
  // Without a gateway TakeBack fails, and the message gives the amount with two decimals.
  EXPECT_FALSE(none.TakeBack(payment, note, message));
  EXPECT_EQ(message,
            "No card gateway is set up, so the card payment of 40.00 cannot be taken back.");
}

// A charge held for review is asked about by its transaction id; the answer
// reads like a charge's.
TEST_F(HttpsGatewayTest, TheStatusOfAHeldChargeIsAskedByItsTransaction) {
  struct Case {
    const char* transaction;
    int status;
    const char* reason;
  };
  // The server answers STATUS by transaction id: approved, still under review, declined after
  // review, or unknown with status 0.
  const Case cases[] = {
      {"2149186777", 1, "This transaction has been approved."},
      {"2149186778", 4, "The transaction is still under review."},
      {"2149186779", 2, "The transaction was declined after review."},
      {kNotFound, 0, "The transaction cannot be found."},
  };
  auto gateway = Gateway();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transaction);
    EXPECT_TRUE(gateway->QueryStatus(c.transaction));
    EXPECT_EQ(gateway->Status(), c.status);
    EXPECT_EQ(gateway->ResponseReasonText(), c.reason);
    // NewRequests grows through the loop, so its last element is the request just sent.
    const std::vector<ServerRequest> requests = NewRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().fields.at("x_type"), "STATUS");
    EXPECT_EQ(requests.back().fields.at("x_trans_id"), c.transaction);
  }
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(HttpsGatewayTest, AnHttpErrorStatusIsATransportFailure) {
  auto gateway = Gateway();
  // A 500 answer fails the call, and its body is not read as a reply.
  EXPECT_FALSE(Authorize(*gateway, kServerErrorCard));
  ExpectOneTransportError("The server answered with HTTP status 500");
}

TEST_F(HttpsGatewayTest, ARefusedConnectionIsATransportFailure) {
  // RefusingPort provides a port where connections are refused; the assertion checks it got one.
  RefusingPort nobody;
  ASSERT_GT(nobody.Port(), 0);
  GatewayEndpoints endpoints;
  endpoints.productionHost = "127.0.0.1:" + std::to_string(nobody.Port());
  endpoints.trustedCertificates = server->CertificateFile();
  endpoints.timeoutSeconds = 5;
  wcsAuthorizeNet gateway(endpoints);
  EXPECT_FALSE(gateway.VoidTransaction("2149186775"));
  // The dots are escaped for the regex, and the tail is left open for whatever libcurl adds.
  ExpectOneTransportError("Failed to connect to 127\\.0\\.0\\.1 port " +
                          std::to_string(nobody.Port()) + ".*");
}

// The server's certificate is its own: trusted neither by the system's store
// nor through a file holding another certificate; and a trusted certificate
// made for 127.0.0.1 does not do for another host name. Nothing is posted.
TEST_F(HttpsGatewayTest, AServerThatCannotBeVerifiedGetsNothing) {
  TempFolder other;
  std::string error;
  // A second certificate, unrelated to the server's, to use as the wrong trust file.
  ASSERT_TRUE(MakeCertificate(other.File("cert.pem"), other.File("key.pem"), error)) << error;
  // The ":port" part of the server's address, colon included, so the same server can be reached as
  // "localhost".
  const std::string port = server->Host().substr(server->Host().find(':'));
  struct Case {
    std::string host;
    std::string trusted;
    std::string message;
  };
  // The cases are no trust file, a trust file holding another certificate, and the right
  // certificate under a host name it was not made for.
  const Case cases[] = {
      {server->Host(), "", "SSL certificate problem: self-signed certificate"},
      {server->Host(), other.File("cert.pem"), "SSL certificate problem: self-signed certificate"},
      {"localhost" + port, server->CertificateFile(),
       "SSL: no alternative certificate subject name matches target host name 'localhost'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " " + c.trusted);
    GatewayEndpoints endpoints;
    endpoints.productionHost = c.host;
    endpoints.trustedCertificates = c.trusted;
    endpoints.timeoutSeconds = 10;
    wcsAuthorizeNet gateway(endpoints);
    gateway.SetCredentials("shop", "secret");
    // The transcript builds up over the loop, so each case checks only the one message it adds.
    const size_t before = toolkit.Transcript().size();
    EXPECT_FALSE(Authorize(gateway, kApprovedCard));
    ASSERT_EQ(toolkit.Transcript().size(), before + 1);
    const HeadlessToolkit::Message& m = toolkit.Transcript().back();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.icon, wcsICON_ERROR);
  }
  // No request reached the server: verification failed before anything was posted.
  EXPECT_TRUE(NewRequests().empty());
}

TEST_F(HttpsGatewayTest, TheClientReturnsTheReplyBodyOrNamesTheFailure) {
  HttpOptions options;
  options.caFile = server->CertificateFile();
  options.timeoutSeconds = 10;
  std::string reply, error;
  // The libcurl client alone, without a gateway, to check what PostForm gives back.
  auto client = http::MakeCurlClient(options);
  const std::string url = "https://" + server->Host() + "/gateway/transact.dll";
  ASSERT_TRUE(client->PostForm(url, "x_card_num=4000000000000002", reply, error)) << error;
  EXPECT_EQ(reply, "2|1|2|This transaction has been declined.|000000|N|2149186776|||||||N|");
  EXPECT_EQ(error, "");

  // A plain http:// address is refused: card data travels only over TLS.
  EXPECT_FALSE(
      client->PostForm("http://" + server->Host() + "/gateway/transact.dll", "a=1", reply, error));
  // A failed post leaves the reply empty, not holding the last one.
  EXPECT_EQ(reply, "");
  EXPECT_EQ(error, "Protocol \"http\" not supported or disabled in libcurl");

  options.maxReplyBytes = 10;
  EXPECT_FALSE(http::MakeCurlClient(options)->PostForm(url, "x_card_num=1", reply, error));
  // A reply over maxReplyBytes fails with this text, and the partial reply is not kept.
  EXPECT_EQ(error, "The reply was longer than 10 bytes");
  EXPECT_EQ(reply, "");
}

}  // namespace
