// The program's gateway facade: its messages, choosing a gateway, and its
// set-up from the PaymentGateway row.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/PaymentTables.h"
#include "model/SealedSecrets.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "support/HeadlessTest.h"
#include "support/TemplateDatabase.h"

namespace {

// A pipe-delimited reply. The tests read its first field as Status(), its fourth as the reason
// text, its fifth as the authorization code and its seventh as the transaction id.
const char kApproved[] = "1|1|1|This transaction has been approved.|AUTH01|Y|2149186775";
const char kLive[] = "https://live.example/gateway/transact.dll";
const char kSandbox[] = "https://sandbox.example/gateway/transact.dll";

class PaymentGatewayHelperTest : public HeadlessTest {
 protected:
  // SetEndpoints is static, so each test sets the endpoints here and TearDown clears them. The 45
  // and 9 reappear in the post body and post options checked below.
  void SetUp() override {
    HeadlessTest::SetUp();
    GatewayEndpoints endpoints;
    endpoints.productionHost = "live.example";
    endpoints.testHost = "sandbox.example";
    endpoints.duplicateWindowSeconds = 45;
    endpoints.timeoutSeconds = 9;
    wcsPaymentGatewayHelper::SetEndpoints(endpoints);
  }
  void TearDown() override {
    // Also resets the program's singleton, because some tests configure it and it outlives each
    // test.
    wcsPaymentGatewayHelper::Instance().Reset();
    wcsPaymentGatewayHelper::SetEndpoints({});
    HeadlessTest::TearDown();
  }
  // Authorizes 8.95 through the facade against an approving reply; the post.
  FakeHttp::Post Authorize(wcsPaymentGatewayHelper& facade, const std::string& invoice = {}) {
    fake.Reply(kApproved);
    std::string code, id;
    EXPECT_TRUE(
        facade.AuthorizeOnly(code, id, "8.95", "4111111111111111", "0130", "", "", invoice));
    EXPECT_EQ(code, "AUTH01");
    EXPECT_EQ(id, "2149186775");
    // Gives an empty Post when nothing was sent, so the caller's checks fail instead of back()
    // being called on an empty list.
    return fake.Posts().empty() ? FakeHttp::Post{} : fake.Posts().back();
  }
  // Surrounds the pair with '&' and adds one '&' after the body, so only whole pairs match:
  // "&x_login=&" is found in "…&x_login=&x_password=&" but not in "…&x_login=LOGIN7&…".
  bool Sent(const FakeHttp::Post& post, const std::string& pair) {
    return (post.body + "&").find("&" + pair + "&") != std::string::npos;
  }

  FakeHttp fake;
};

TEST_F(PaymentGatewayHelperTest, WithoutAGatewayEveryCallSaysSoAndFails) {
  wcsPaymentGatewayHelper facade;
  std::string code, id;
  // Each call's result as text: "0", "" or the text it returned.
  const std::vector<std::pair<const char*, std::function<std::string()>>> calls = {
      {"SetTestMode", [&] { return std::to_string(facade.SetTestMode(true)); }},
      {"SetCredentials", [&] { return std::to_string(facade.SetCredentials("L", "K")); }},
      {"AuthorizeOnly",
       [&] { return std::to_string(facade.AuthorizeOnly(code, id, "1", "4111", "0130", "", "")); }},
      {"AuthorizeAndCapture",
       [&] {
         return std::to_string(facade.AuthorizeAndCapture(code, id, "1", "4111", "0130", "", ""));
       }},
      {"PriorAuthCapture",
       [&] { return std::to_string(facade.PriorAuthCapture(code, id, "1", "77")); }},
      {"VoidTransaction", [&] { return std::to_string(facade.VoidTransaction("77")); }},
      {"Credit", [&] { return std::to_string(facade.Credit("1", "77", "1111")); }},
      {"CancelTransaction",
       [&] { return std::to_string(facade.CancelTransaction("A", "77", "AUTH_ONLY")); }},
      {"IsApproved", [&] { return std::to_string(facade.IsApproved()); }},
      {"Status", [&] { return std::to_string(facade.Status()); }},
      {"ResponseCodeText", [&] { return facade.ResponseCodeText(); }},
      {"ResponseReasonText", [&] { return facade.ResponseReasonText(); }},
      {"GatewayName", [&] { return facade.GatewayName(); }},
  };
  // Each call must add exactly one message, the not-set error, so a call that shows no message or
  // two is caught.
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    const size_t before = toolkit.Transcript().size();
    const std::string result = call();
    // to_string of false or of a zero status gives "0"; the text getters must give empty text.
    EXPECT_TRUE(result == "0" || result.empty()) << result;
    ASSERT_EQ(toolkit.Transcript().size(), before + 1);
    EXPECT_EQ(toolkit.Transcript().back().title, "Payment Gateway not currently set");
    EXPECT_EQ(toolkit.Transcript().back().text,
              "Please call SetPaymentGateway in order to do that.");
    EXPECT_EQ(toolkit.Transcript().back().icon, wcsICON_ERROR);
  }
  EXPECT_FALSE(facade.IsSet());
  // Nothing reaches the transport while no gateway is set.
  EXPECT_TRUE(fake.Posts().empty());
}

TEST_F(PaymentGatewayHelperTest, AnUnknownCodeIsRefusedAndLeavesTheGatewayAsItWas) {
  wcsPaymentGatewayHelper facade;
  ASSERT_TRUE(facade.SetPaymentGateway("Authorize.Net"));
  ASSERT_TRUE(facade.SetTestMode(true));
  ASSERT_TRUE(facade.SetCredentials("LOGIN7", "KEY42"));
  // Codes are matched exactly, so a different case or an empty code is refused like an unknown
  // one.
  for (const char* code : {"Stripe", "authorize.net", ""}) {
    SCOPED_TRACE(code);
    const size_t before = toolkit.Transcript().size();
    EXPECT_FALSE(facade.SetPaymentGateway(code));
    ASSERT_EQ(toolkit.Transcript().size(), before + 1);
    EXPECT_EQ(toolkit.Transcript().back().title, "Invalid Payment Gateway Code");
    EXPECT_EQ(toolkit.Transcript().back().text, std::string("Gateway Code: ") + code);
    EXPECT_EQ(toolkit.Transcript().back().icon, wcsICON_ERROR);
  }
  EXPECT_EQ(facade.Code(), "Authorize.Net");
  EXPECT_EQ(facade.GatewayName(), "Authorize.Net");
  // The earlier test mode and credentials survive the refusals, as the sandbox URL and the login
  // and key in the post show.
  const FakeHttp::Post post = Authorize(facade);
  EXPECT_EQ(post.url, kSandbox);  // still in test mode
  EXPECT_TRUE(Sent(post, "x_login=LOGIN7")) << post.body;
  EXPECT_TRUE(Sent(post, "x_password=KEY42")) << post.body;
}

TEST_F(PaymentGatewayHelperTest, SettingTheGatewayAgainStartsAFreshOne) {
  wcsPaymentGatewayHelper facade;
  ASSERT_TRUE(facade.SetPaymentGateway("Authorize.Net"));
  facade.SetTestMode(true);
  facade.SetCredentials("LOGIN7", "KEY42");
  // Setting the same code again replaces the gateway: the live URL and the empty x_login and
  // x_password show that test mode and credentials were dropped.
  ASSERT_TRUE(facade.SetPaymentGateway("Authorize.Net"));
  const FakeHttp::Post post = Authorize(facade);
  EXPECT_EQ(post.url, kLive);
  EXPECT_TRUE(Sent(post, "x_login=")) << post.body;
  EXPECT_TRUE(Sent(post, "x_password=")) << post.body;
  facade.Reset();
  EXPECT_FALSE(facade.IsSet());
  EXPECT_EQ(facade.Code(), "");
  EXPECT_TRUE(toolkit.Transcript().empty());  // Reset is quiet
}

TEST_F(PaymentGatewayHelperTest, CallsReachTheGatewayWithTheSettingsAndTheOrderNumber) {
  wcsPaymentGatewayHelper facade;
  ASSERT_TRUE(facade.SetPaymentGateway("Authorize.Net"));
  // 1042 is the invoice, sent as x_invoice_num just before the duplicate window of 45 from SetUp;
  // the timeout of 9 goes into the post options.
  const FakeHttp::Post post = Authorize(facade, "1042");
  EXPECT_EQ(post.url, kLive);
  EXPECT_TRUE(Sent(post, "x_invoice_num=1042&x_duplicate_window=45")) << post.body;
  EXPECT_EQ(post.options.timeoutSeconds, 9);
  EXPECT_TRUE(facade.IsApproved());
  EXPECT_EQ(facade.Status(), 1);
  EXPECT_EQ(facade.ResponseCodeText(), "1");
  EXPECT_EQ(facade.ResponseReasonText(), "This transaction has been approved.");

  // A declined reply: the call still returns true because a reply came back, while IsApproved is
  // false and Status gives the first field, 2.
  fake.Reply("2|1|2|This transaction has been declined.|000000|N|2149186776");
  std::string code, id;
  EXPECT_TRUE(facade.AuthorizeAndCapture(code, id, "3", "4000000000000002", "0130", "", ""));
  EXPECT_FALSE(facade.IsApproved());
  EXPECT_EQ(facade.Status(), 2);
  EXPECT_EQ(facade.ResponseReasonText(), "This transaction has been declined.");
  EXPECT_TRUE(Sent(fake.Posts().back(), "x_type=AUTH_CAPTURE")) << fake.Posts().back().body;

  const size_t posts = fake.Posts().size();
  // With an empty type nothing was authorized at the gateway, so the call returns true without a
  // post.
  EXPECT_TRUE(facade.CancelTransaction("", "", ""));  // a cash payment: nothing to undo
  EXPECT_EQ(fake.Posts().size(), posts);
  fake.Reply("1|1|1|This transaction has been approved.||Y|2149186775");
  // Cancelling AUTH_ONLY posts a VOID that carries the transaction id, not the authorization code.
  EXPECT_TRUE(facade.CancelTransaction("AUTH01", "2149186775", "AUTH_ONLY"));
  ASSERT_EQ(fake.Posts().size(), posts + 1);
  EXPECT_TRUE(Sent(fake.Posts().back(), "x_type=VOID&x_trans_id=2149186775"))
      << fake.Posts().back().body;
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(PaymentGatewayHelperTest, AFacadeOfItsOwnLeavesTheProgramsGatewayAlone) {
  wcsPaymentGatewayHelper& program = wcsPaymentGatewayHelper::Instance();
  // The same object on each call.
  ASSERT_EQ(&program, &wcsPaymentGatewayHelper::Instance());
  ASSERT_TRUE(program.SetPaymentGateway("Authorize.Net"));
  program.SetCredentials("SHOP", "SHOPKEY");
  {
    // A facade made on the stack has its own gateway and credentials; destroying it leaves the
    // singleton with the SHOP login.
    wcsPaymentGatewayHelper own;
    ASSERT_TRUE(own.SetPaymentGateway("Authorize.Net"));
    own.SetCredentials("TRIAL", "TRIALKEY");
    EXPECT_TRUE(Sent(Authorize(own), "x_login=TRIAL"));
  }
  EXPECT_TRUE(Sent(Authorize(program), "x_login=SHOP"));
}

class GatewayFromDatabaseTest : public PaymentGatewayHelperTest {
 protected:
  // The database comes from the "gateway" template with PaymentGateway declared. Secrets are
  // sealed under the key file in the test's folder, which TearDown clears.
  void SetUp() override {
    PaymentGatewayHelperTest::SetUp();
    ASSERT_TRUE(
        testsupport::OpenFromTemplate(db, folder.File("shop.db"), "gateway",
                                      [](wcsDatabase& d) { record::Declare<PaymentGateway>(d); }));
    secrets::SetKeyFile(folder.File("VuDadezad.key"));
  }
  void TearDown() override {
    secrets::SetKeyFile({});
    PaymentGatewayHelperTest::TearDown();
  }
  std::string StoredKey() {
    ReadOnlyCursor row(db, "SELECT AccessPassword FROM PaymentGateway");
    return row.Open() && row.Next() ? row.Get(size_t{0}) : std::string("<none>");
  }
  void AddRow(const std::string& code, const std::string& test) {
    PaymentGateway row;
    row.Code = code;
    row.AccessTokenId = "LOGIN7";
    // The '&' checks that the key is URL-encoded; it must arrive as KEY%2642 in the post.
    row.AccessPassword = "KEY&42";
    row.IsDefault = "Y";
    row.IsTestAccount = test;
    std::string message;
    ASSERT_EQ(record::Save(db, row, message), 1) << message;
  }

  TempFolder folder;
  wcsDatabase db;
};

TEST_F(GatewayFromDatabaseTest, TheActiveRowSetsGatewayTestModeAndCredentials) {
  // IsTestAccount "Y" selects the sandbox and "N" the live host. The table is emptied first so the
  // new row is the only one.
  for (const auto& [flag, url] : {std::pair{"Y", kSandbox}, std::pair{"N", kLive}}) {
    SCOPED_TRACE(flag);
    ASSERT_TRUE(db.ExecuteSQL("DELETE FROM PaymentGateway"));
    AddRow("Authorize.Net", flag);
    ASSERT_TRUE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db));
    wcsPaymentGatewayHelper& program = wcsPaymentGatewayHelper::Instance();
    ASSERT_TRUE(program.IsSet());
    EXPECT_EQ(program.GatewayName(), "Authorize.Net");
    const FakeHttp::Post post = Authorize(program);
    EXPECT_EQ(post.url, url);
    EXPECT_TRUE(Sent(post, "x_login=LOGIN7")) << post.body;
    EXPECT_TRUE(Sent(post, "x_password=KEY%2642")) << post.body;
  }
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(GatewayFromDatabaseTest, WithoutARowTheProgramHasNoGatewayAndSaysNothing) {
  ASSERT_TRUE(wcsPaymentGatewayHelper::Instance().SetPaymentGateway("Authorize.Net"));
  // Having no row is not a failure: the call returns true and leaves the program with no gateway,
  // even when one was set before.
  EXPECT_TRUE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db));
  EXPECT_FALSE(wcsPaymentGatewayHelper::Instance().IsSet());
  EXPECT_TRUE(toolkit.Transcript().empty());
}

TEST_F(GatewayFromDatabaseTest, ARowOfAnUnknownGatewayIsRefusedAndLeavesNoGateway) {
  ASSERT_TRUE(wcsPaymentGatewayHelper::Instance().SetPaymentGateway("Authorize.Net"));
  AddRow("Stripe", "N");
  // An unknown code in the row makes the call fail, shows the invalid-code message once, and
  // clears the gateway set before.
  EXPECT_FALSE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db));
  EXPECT_FALSE(wcsPaymentGatewayHelper::Instance().IsSet());
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Invalid Payment Gateway Code");
  EXPECT_EQ(toolkit.Transcript()[0].text, "Gateway Code: Stripe");
}

TEST_F(GatewayFromDatabaseTest, ARowThatCannotBeReadLeavesTheGatewayAsItWas) {
  wcsPaymentGatewayHelper& program = wcsPaymentGatewayHelper::Instance();
  ASSERT_TRUE(program.SetPaymentGateway("Authorize.Net"));
  program.SetCredentials("SHOP", "SHOPKEY");
  ASSERT_TRUE(db.ExecuteSQL("DROP TABLE PaymentGateway"));
  // With the table gone, reading fails without a message, and the earlier gateway and SHOP
  // credentials remain.
  EXPECT_FALSE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db));
  ASSERT_TRUE(program.IsSet());
  EXPECT_TRUE(Sent(Authorize(program), "x_login=SHOP"));
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// A key stored as typed (by the program before keys were sealed) is sealed
// the first time the program reads it; the gateway still gets the key.
TEST_F(GatewayFromDatabaseTest, AKeyStoredAsTypedIsSealedWhenFirstRead) {
  AddRow("Authorize.Net", "Y");
  // Saved through the record layer as typed, the key stays plain text until its first read.
  ASSERT_EQ(StoredKey(), "KEY&42");
  std::string why;
  ASSERT_TRUE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db, &why));
  EXPECT_EQ(why, "");
  // The read rewrites the column sealed and leaves no plain copy of the key in it.
  EXPECT_TRUE(secrets::IsSealed(StoredKey()));
  EXPECT_EQ(StoredKey().find("KEY&42"), std::string::npos);
  EXPECT_TRUE(Sent(Authorize(wcsPaymentGatewayHelper::Instance()), "x_password=KEY%2642"));
  // Read again (the sealed one), it is the same key.
  ASSERT_TRUE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db, &why));
  EXPECT_TRUE(Sent(Authorize(wcsPaymentGatewayHelper::Instance()), "x_password=KEY%2642"));
}

// The database moved without its key file (or with another one): the key
// cannot be opened, the gateway stays as it was, and the reason says what
// to do.
TEST_F(GatewayFromDatabaseTest, ASealedKeyWithoutItsKeyFileIsSaid) {
  AddRow("Authorize.Net", "Y");
  // This first read seals the key under the current key file.
  ASSERT_TRUE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db));
  const std::string expected =
      "The card gateway's transaction key cannot be read. The key file " +
      folder.File("VuDadezad.key") +
      " that the secret was sealed under is missing or is not the one it was sealed with. Enter "
      "the transaction key again in Payment Gateway Account Setup.";
  // Gone, then another computer's.
  ASSERT_TRUE(std::filesystem::remove(folder.File("VuDadezad.key")));
  std::string why;
  EXPECT_FALSE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db, &why));
  EXPECT_EQ(why, expected);
  // A different 32-byte key file gives the same reason as a missing one.
  WriteFile(folder.File("VuDadezad.key"), std::string(32, 'k'));
  why.clear();
  EXPECT_FALSE(wcsPaymentGatewayHelper::ConfigureFromDatabase(db, &why));
  EXPECT_EQ(why, expected);
  // The reason goes only to `why`; no message is shown.
  EXPECT_TRUE(toolkit.Transcript().empty());
}

}  // namespace
