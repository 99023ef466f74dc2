// "Payment Gateway Account Setup" as a manager uses it, through the headless
// toolkit: saving the account, testing the connection, the sign-up page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/wcsDatabase.h"
#include "model/PaymentTables.h"
#include "model/SealedSecrets.h"
#include "payments/App_PaymentGatewaySetupDialog.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "support/HeadlessTest.h"
#include "support/SchemaSupport.h"
#include "support/TemplateDatabase.h"

namespace {

// Texts() entries read as title, " | ", text, so messages from this dialog start with kTitle.
const char kTitle[] = "Payment Gateway Account Setup";
// An approving reply; the test-connection message takes its reason, authorization code and
// transaction id.
const char kApproved[] = "1|1|1|This transaction has been approved.|AUTH01|Y|2149186775|||||||P|2|";
// The key column shows only whether it is sealed.
const char kRow[] =
    "SELECT Code, AccessTokenId, substr(AccessPassword, 1, 8), IsDefault, IsTestAccount "
    "FROM PaymentGateway";
// Set as signUpUrl in SetUp; the sign-up link opens this URL.
const char kSignUp[] = "https://signup.example/new-account";

class PaymentGatewaySetupDialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    GatewayEndpoints endpoints;
    endpoints.productionHost = "live.example";
    endpoints.testHost = "sandbox.example";
    endpoints.signUpUrl = kSignUp;
    wcsPaymentGatewayHelper::SetEndpoints(endpoints);
    // The key file is set before the database opens, so every key sealed in these tests goes under
    // the folder's file.
    secrets::SetKeyFile(folder.File("VuDadezad.key"));
    ASSERT_TRUE(
        testsupport::OpenFromTemplate(db, folder.File("shop.db"), "gateway",
                                      [](wcsDatabase& d) { record::Declare<PaymentGateway>(d); }));
  }
  void TearDown() override {
    secrets::SetKeyFile({});
    // Clears the singleton, endpoints and key file set by these tests so none of them carries into
    // the next test.
    wcsPaymentGatewayHelper::Instance().Reset();
    wcsPaymentGatewayHelper::SetEndpoints({});
    HeadlessTest::TearDown();
  }
  // Types the account into the page.
  void Fill(HeadlessScreen& screen, const std::string& login, const std::string& key, bool test) {
    // Fields are found by their captions as the page shows them.
    screen.Type("LOGIN ID", login);
    screen.Type("TRAN ID", key);
    screen.SetChecked("This is a Test Acount", test);
  }

  TempFolder folder;
  wcsDatabase db;
  FakeHttp fake;
};

TEST_F(PaymentGatewaySetupDialogTest, TheAuthorizeNetPageComesFirstAndStripeNeedsNothing) {
  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_EQ(dialog.Title(), kTitle);
  for (const char* shown : {"This is a Test Acount", "Test Connection",
                            "Do not have a gateway account yet?", "Save", "Cancel"}) {
    EXPECT_TRUE(screen.Shows(shown)) << shown;
  }
  // ASSERT before dereferencing, because FindField gives nullptr for a caption that is not on the
  // page.
  ASSERT_NE(screen.FindField("LOGIN ID"), nullptr);
  ASSERT_NE(screen.FindField("TRAN ID"), nullptr);
  EXPECT_FALSE(screen.FindField("LOGIN ID")->IsPassword());
  EXPECT_TRUE(screen.FindField("TRAN ID")->IsPassword());  // the key is never shown
  EXPECT_EQ(screen.FieldText("LOGIN ID"), "");
  EXPECT_EQ(screen.FocusedCaption(), "LOGIN ID");

  // The Stripe tab shows only a note and no account fields.
  ASSERT_TRUE(screen.ShowTab("Stripe Account Settings"));
  EXPECT_TRUE(screen.Shows("Stripe needs no settings yet."));
  // nullptr here shows that the login field belongs to the Authorize.Net tab only.
  EXPECT_EQ(screen.FindField("LOGIN ID"), nullptr);
  ASSERT_TRUE(screen.ShowTab("Authorize.Net Account Settings"));
  // Cancel ends the dialog with wcsIDCANCEL and saves nothing.
  screen.Click("Cancel");
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.Result(), wcsIDCANCEL);
}

TEST_F(PaymentGatewaySetupDialogTest, SaveRefusesAnAccountWithoutLoginIdOrTranId) {
  struct Case {
    const char* login;
    const char* key;
    const char* message;
  };
  // Blank and whitespace-only values count as missing, and the login is checked first, so with
  // both empty only the login message shows.
  const Case cases[] = {
      {"", "KEY42", "You must enter your login id"},
      {"   ", "KEY42", "You must enter your login id"},
      {"", "", "You must enter your login id"},
      {"LOGIN7", "", "You must enter your tran id"},
      {"LOGIN7", "  ", "You must enter your tran id"},
  };
  // One dialog serves all cases, so each Fill overwrites the previous case's entries.
  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.login) + "/" + c.key);
    const size_t before = toolkit.Transcript().size();
    Fill(screen, c.login, c.key, false);
    screen.Click("Save");
    ASSERT_EQ(toolkit.Transcript().size(), before + 1);
    EXPECT_EQ(Texts().back(), std::string(kTitle) + " | " + c.message);
    // Each refusal adds one message and keeps the dialog open for another try.
    EXPECT_FALSE(dialog.IsEnded());
  }
  // Nothing is saved, and the program's gateway stays unset.
  EXPECT_TRUE(Rows(db, kRow).empty());
  EXPECT_FALSE(wcsPaymentGatewayHelper::Instance().IsSet());
}

TEST_F(PaymentGatewaySetupDialogTest, SaveWritesTheActiveRowAndSetsTheProgramsGateway) {
  {
    App_PaymentGatewaySetupDialog dialog(db);
    HeadlessScreen screen(toolkit, dialog);
    // The spaces around the login are trimmed on save (it is stored as LOGIN7); the key keeps its
    // '&', and test mode is on.
    Fill(screen, " LOGIN7 ", "KEY&42", true);
    screen.Click("Save");
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.Result(), wcsIDOK);
  }
  // The first eight characters of the key column, "sealed1:", mark a sealed key.
  EXPECT_EQ(Rows(db, kRow), std::vector<std::string>{"Authorize.Net|LOGIN7|sealed1:||Y"});
  // The database alone does not hold the key: it is sealed under the key
  // file beside it, which only the shop's account can read.
  const std::string stored = Rows(db, "SELECT AccessPassword FROM PaymentGateway").at(0);
  EXPECT_EQ(stored.find("KEY&42"), std::string::npos);
  // Neither the column nor the database file holds the typed key.
  EXPECT_EQ(ReadFile(folder.File("shop.db")).find("KEY&42"), std::string::npos);
  std::string opened, error;
  ASSERT_TRUE(secrets::Open(stored, opened, error)) << error;
  EXPECT_EQ(opened, "KEY&42");
  // Only the owner can read and write the key file.
  EXPECT_EQ(std::filesystem::status(folder.File("VuDadezad.key")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  wcsPaymentGatewayHelper& program = wcsPaymentGatewayHelper::Instance();
  ASSERT_TRUE(program.IsSet());
  std::string code, id;
  fake.Reply(kApproved);
  ASSERT_TRUE(program.AuthorizeOnly(code, id, "1", "4111111111111111", "0130", "", ""));
  // Saving also sets the program's gateway in test mode, so the post goes to the sandbox with the
  // typed key URL-encoded.
  EXPECT_EQ(fake.Posts().back().url, "https://sandbox.example/gateway/transact.dll");
  EXPECT_NE(fake.Posts().back().body.find("&x_login=LOGIN7&x_password=KEY%2642&"),
            std::string::npos);

  // Opened again it shows the account, and saving changes the same row.
  {
    App_PaymentGatewaySetupDialog dialog(db);
    HeadlessScreen screen(toolkit, dialog);
    // The dialog opens the sealed key to show it in the field.
    EXPECT_EQ(screen.FieldText("LOGIN ID"), "LOGIN7");
    EXPECT_EQ(screen.FieldText("TRAN ID"), "KEY&42");
    screen.Type("TRAN ID", "NEWKEY");
    screen.SetChecked("This is a Test Acount", false);
    screen.Click("Save");
    EXPECT_EQ(dialog.Result(), wcsIDOK);
  }
  // Still one row: the second save changed it rather than adding another, and IsTestAccount is now
  // N.
  EXPECT_EQ(Rows(db, kRow), std::vector<std::string>{"Authorize.Net|LOGIN7|sealed1:||N"});
  ASSERT_TRUE(
      secrets::Open(Rows(db, "SELECT AccessPassword FROM PaymentGateway").at(0), opened, error))
      << error;
  EXPECT_EQ(opened, "NEWKEY");
  fake.Reply(kApproved);
  ASSERT_TRUE(program.AuthorizeOnly(code, id, "1", "4111111111111111", "0130", "", ""));
  // The program's gateway follows the second save, with the live host and the new key.
  EXPECT_EQ(fake.Posts().back().url, "https://live.example/gateway/transact.dll");
  EXPECT_NE(fake.Posts().back().body.find("&x_password=NEWKEY&"), std::string::npos);
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// A database brought without its key file: the manager is told to type the
// key again, and what is typed is sealed anew.
TEST_F(PaymentGatewaySetupDialogTest, AKeyThatCannotBeOpenedIsAskedForAgain) {
  {
    App_PaymentGatewaySetupDialog dialog(db);
    HeadlessScreen screen(toolkit, dialog);
    Fill(screen, "LOGIN7", "KEY&42", true);
    screen.Click("Save");
  }
  // Removing the key file leaves the stored key sealed under a file that is gone.
  ASSERT_TRUE(std::filesystem::remove(folder.File("VuDadezad.key")));
  // Queued before Edit. The dialog that Edit shows after the reason has empty fields, and saving
  // there seals KEY&43 anew.
  toolkit.ExpectDialog(kTitle, [&](HeadlessScreen& screen) {
    EXPECT_EQ(screen.FieldText("LOGIN ID"), "");
    EXPECT_EQ(screen.FieldText("TRAN ID"), "");
    Fill(screen, "LOGIN7", "KEY&43", true);
    screen.Click("Save");
  });
  App_PaymentGatewaySetupDialog dialog(db);
  // Edit shows the unreadable-key reason, then the dialog, and returns true after the save.
  EXPECT_TRUE(dialog.Edit(nullptr));
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         std::string(kTitle) +
                         " | The card gateway's transaction key cannot be read. The key file " +
                         folder.File("VuDadezad.key") +
                         " that the secret was sealed under is missing or is not the one it was "
                         "sealed with. Enter the transaction key again in Payment Gateway Account "
                         "Setup."});
  // The same single row, now holding the key typed the second time.
  EXPECT_EQ(Rows(db, kRow), std::vector<std::string>{"Authorize.Net|LOGIN7|sealed1:||Y"});
  std::string opened, error;
  ASSERT_TRUE(
      secrets::Open(Rows(db, "SELECT AccessPassword FROM PaymentGateway").at(0), opened, error))
      << error;
  EXPECT_EQ(opened, "KEY&43");
}

TEST_F(PaymentGatewaySetupDialogTest, AFailingSaveShowsTheDatabasesReasonAndKeepsTheDialogOpen) {
  // A row that cannot be written, and a table that cannot be read.
  for (const char* statement : {"CREATE TRIGGER refuse BEFORE INSERT ON PaymentGateway "
                                "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END",
                                "DROP TABLE PaymentGateway"}) {
    SCOPED_TRACE(statement);
    // First a trigger aborts every insert, then the table is dropped; both run in that order on
    // the same database.
    ASSERT_TRUE(db.ExecuteSQL(statement));
    // What the record layer says of this save.
    PaymentGateway row;
    std::string expected;
    // The expected text is what the record layer itself reports: Lookup's reason when the table
    // cannot be read, otherwise Save's reason for the same row.
    if (record::Lookup(db, row, {}, expected) != record::ReadResult::kFailed) {
      row.Code = "Authorize.Net";
      row.AccessTokenId = "LOGIN7";
      row.AccessPassword = "KEY42";
      row.IsTestAccount = "N";
      ASSERT_EQ(record::Save(db, row, expected), 0);
    }
    ASSERT_NE(expected, "");

    // A new dialog for each statement, filled with the same account as the expected row.
    App_PaymentGatewaySetupDialog dialog(db);
    HeadlessScreen screen(toolkit, dialog);
    Fill(screen, "LOGIN7", "KEY42", false);
    const size_t before = toolkit.Transcript().size();
    screen.Click("Save");
    // One message, the database's reason under the dialog title; the dialog stays open and the
    // program's gateway stays unset.
    ASSERT_EQ(toolkit.Transcript().size(), before + 1);
    EXPECT_EQ(Texts().back(), std::string(kTitle) + " | " + expected);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_FALSE(wcsPaymentGatewayHelper::Instance().IsSet());
  }
}

TEST_F(PaymentGatewaySetupDialogTest, TestConnectionNeedsBothFields) {
  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  // The login is checked before the key, and neither case shows the card dialog or posts anything.
  for (const auto& [login, key, message] :
       {std::tuple{"", "KEY42", "Please enter your login id first!"},
        std::tuple{"LOGIN7", "", "Please enter your tran id first!"}}) {
    Fill(screen, login, key, true);
    screen.Click("Test Connection");
    EXPECT_EQ(Texts().back(), std::string(kTitle) + " | " + message);
  }
  // Exactly the two field messages, and no card dialog.
  EXPECT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_TRUE(toolkit.DialogsShown().empty());
  EXPECT_TRUE(fake.Posts().empty());
}

TEST_F(PaymentGatewaySetupDialogTest, TestConnectionAuthorizesTheCardThroughAFacadeOfItsOwn) {
  struct Case {
    bool test;
    const char* reply;
    const char* url;
    const char* message;
  };
  const Case cases[] = {
      {true, kApproved, "https://sandbox.example/gateway/transact.dll",
       "Response: This transaction has been approved.\nAuthorization Code: AUTH01"
       "\nTransaction ID: 2149186775\nAmount: 8.95"},
      {false, "2|1|2|This transaction has been declined.|000000|N|2149186776",
       "https://live.example/gateway/transact.dll",
       "Response: This transaction has been declined.\nAuthorization Code: 000000"
       "\nTransaction ID: 2149186776\nAmount: 8.95"},
  };
  // The program's own gateway keeps its account through the test.
  wcsPaymentGatewayHelper& program = wcsPaymentGatewayHelper::Instance();
  // Set before the runs so the final authorization can show that its credentials were not
  // replaced.
  ASSERT_TRUE(program.SetPaymentGateway("Authorize.Net"));
  program.SetCredentials("SHOP", "SHOPKEY");

  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Fill(screen, "LOGIN7", "KEY42", c.test);
    // The card dialog opens with 8.95, card number 4111111111111111, 0130 and an empty zip code
    // already filled in; OK accepts them.
    toolkit.ExpectDialog("Credit Card Info", [](HeadlessScreen& card) {
      EXPECT_EQ(card.FieldText("Amount:"), "8.95");
      EXPECT_EQ(card.FieldText("Credit Card#:"), "4111111111111111");
      EXPECT_EQ(card.FieldText("Expiration Date:"), "0130");
      EXPECT_EQ(card.FieldText("Zipcode: (Optional)"), "");
      card.Click("OK");
    });
    fake.Reply(c.reply);
    screen.Click("Test Connection");
    ASSERT_FALSE(fake.Posts().empty());
    EXPECT_EQ(fake.Posts().back().url, c.url);
    // The exact body: '|' sent as %7C, AUTH_ONLY, empty names, and a duplicate window of 120 even
    // though this fixture sets none.
    EXPECT_EQ(fake.Posts().back().body,
              "x_version=3.1&x_delim_data=True&x_delim_char=%7C&x_login=LOGIN7&x_password=KEY42"
              "&x_type=AUTH_ONLY&x_exp_date=0130&x_card_num=4111111111111111&x_amount=8.95"
              "&x_first_name=&x_last_name=&x_duplicate_window=120");
    ASSERT_FALSE(toolkit.Transcript().empty());
    // The result appears under "Approval Status" for an approval and a decline alike, one message
    // per run.
    EXPECT_EQ(Texts().back(), std::string("Approval Status | ") + c.message);
  }
  EXPECT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_FALSE(dialog.IsEnded());
  EXPECT_TRUE(Rows(db, kRow).empty());  // a test saves nothing

  fake.Reply(kApproved);
  std::string code, id;
  ASSERT_TRUE(program.AuthorizeOnly(code, id, "1", "4111111111111111", "0130", "", ""));
  // The program's gateway still posts SHOP's login.
  EXPECT_NE(fake.Posts().back().body.find("&x_login=SHOP&"), std::string::npos);
}

TEST_F(PaymentGatewaySetupDialogTest, TestConnectionShowsWhyNoReplyCameBack) {
  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  Fill(screen, "LOGIN7", "KEY42", true);

  // Cancelled: nothing is sent.
  toolkit.ExpectDialog("Credit Card Info", [](HeadlessScreen& card) { card.Click("Cancel"); });
  screen.Click("Test Connection");
  EXPECT_TRUE(fake.Posts().empty());
  // No message is shown either.
  EXPECT_TRUE(toolkit.Transcript().empty());

  // An amount that is none: refused before anything is sent.
  toolkit.ExpectDialog("Credit Card Info", [](HeadlessScreen& card) {
    // A comma-decimal amount fails the number check and is reported under "Payment Processing
    // Error".
    card.Type("Amount:", "8,95");
    card.Click("OK");
  });
  screen.Click("Test Connection");
  EXPECT_TRUE(fake.Posts().empty());
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(Texts()[0],
            "Payment Processing Error | The amount \"8,95\" is not a number above zero");

  // No reply: the transport's text, once, and no approval status.
  toolkit.ExpectDialog("Credit Card Info", [](HeadlessScreen& card) { card.Click("OK"); });
  // fake.Fail leaves the post without a reply; the transport's text is shown with an empty title
  // and the error icon.
  fake.Fail("Could not resolve host: sandbox.example");
  screen.Click("Test Connection");
  // Exactly one post, so the failure is not retried.
  EXPECT_EQ(fake.Posts().size(), 1u);
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(Texts()[1], " | Could not resolve host: sandbox.example");
  EXPECT_EQ(toolkit.Transcript()[1].icon, wcsICON_ERROR);
}

TEST_F(PaymentGatewaySetupDialogTest, TheLinkOpensTheSignUpPageInTheBrowser) {
  App_PaymentGatewaySetupDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  screen.Click("Do not have a gateway account yet?");
  // No message is shown when the page opens.
  EXPECT_EQ(toolkit.DocumentsOpened(), std::vector<std::string>{kSignUp});
  EXPECT_TRUE(toolkit.Transcript().empty());

  // When the toolkit refuses to open documents, the link reports that the page could not be opened
  // and names the URL.
  toolkit.SetDocumentsOpen(false);
  screen.Click("Do not have a gateway account yet?");
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kTitle) + " | The page " + kSignUp +
                                              " could not be opened"});
}

}  // namespace
