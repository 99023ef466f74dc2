// The manager's payment screens: the payment methods, kept apart from the
// cash and gift-card methods that never change, and the payment history,
// where a card payment goes only once the card gateway took it back.
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "payments/App_GiftCertificatesDialog.h"
#include "payments/App_PaymentHistoryDialog.h"
#include "payments/App_PaymentMethodsSetupDialog.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Folders.h"
#include "support/HeadlessShopFixture.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// Gateway replies are pipe-separated fields. These tests rely on the first as the outcome code,
// the fourth as the reason text shown to the user, the fifth as the authorization code and the
// seventh as the transaction ID, which matches the T-1001 stored on the card payments.
constexpr const char* kApproved =
    "1|1|1|This transaction has been approved.|AUTH42|P|T-1001||||||||";
// A refusal of the same transaction. Its reason text is what the Payment Processing Error message
// repeats word for word.
constexpr const char* kDeclined = "2|1|16|The transaction cannot be found.||N|T-1001||||||||";

// Adds a card gateway helper to the headless shop fixture, which supplies db, toolkit, folder,
// message, Texts and Value. The gateway's requests land in http, where each queued Reply answers
// the next request in order and Posts keeps every request body.
class PaymentSetupScreensTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    // ASSERT_NO_FATAL_FAILURE stops this SetUp as soon as the base setup fails, before any gateway
    // is chosen.
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    // Choosing the gateway by name must succeed, or no card test below could reach the fake
    // gateway.
    ASSERT_TRUE(gateway.SetPaymentGateway("Authorize.Net"));
  }

  // Replies are queued per test before the click that sends the request; a request with no queued
  // reply is not exercised here.
  FakeHttp http;
  wcsPaymentGatewayHelper gateway;
};

TEST_F(PaymentSetupScreensTest, CashAndGiftCardStayWhileOtherMethodsComeAndGo) {
  App_PaymentMethodsSetupDialog dialog(db, folder.File("images"));
  HeadlessScreen screen(toolkit, dialog);
  // A fresh database lists only the two fixed methods. The third column, which later shows Yes for
  // a method with a picture, is empty for both.
  EXPECT_EQ(
      screen.ListRows("Payment Methods"),
      (std::vector<std::vector<std::string>>{{"Cash", "Cash", ""}, {"GiftCard", "GiftCard", ""}}));
  // The rejections come in the order Texts checks them: no name, then no type, then an accepted
  // add, then a second Cash method, then Deactivate with no row picked.
  screen.Click("Add");
  screen.Type("Name:", "Bank Cheque");
  screen.Click("Add");
  screen.Choose("Payment Type:", "Check");
  // Accepted: Bank Cheque of type Check becomes the third row and shows no message.
  screen.Click("Add");
  screen.Type("Name:", "Second Cash");
  screen.Choose("Payment Type:", "Cash");
  screen.Click("Add");  // one method a type
  screen.Click("Deactivate");
  // Each fixed method refuses both deactivation and rename, so the messages arrive as four
  // Warnings in deactivate and rename pairs.
  for (const char* fixed : {"Cash", "GiftCard"}) {
    screen.PickRow(fixed);
    screen.Click("Deactivate");
    screen.Click("Rename");
  }
  // Texts holds every message box shown so far, as "title | text", in the order shown.
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "No name entered | Please enter the name of the payment method you wish to add",
                "No method type selected | Please select the method name to associate with this "
                "new payment method",
                "Payment Methods Setup | A payment method for the selected payment type already "
                "exists",
                "Nothing selected | Please select the payment method you wish to deactivate",
                "Warning | You cannot deactivate the CASH and/or GiftCard payment methods.",
                "Warning | You cannot rename the CASH and/or GiftCard payment methods.",
                "Warning | You cannot deactivate the CASH and/or GiftCard payment methods.",
                "Warning | You cannot rename the CASH and/or GiftCard payment methods."}));

  // The cheque method: renamed, given a GIF picture (nothing else), then
  // deactivated.
  screen.PickRow("Bank Cheque");
  // ExpectDialog registers the handler for the next prompt with that title, so it must come before
  // the Click that opens the prompt.
  toolkit.ExpectDialog("New Name", [](HeadlessScreen& prompt) {
    prompt.Type("Please enter the new name", "Cheque");
    prompt.Click("OK");
  });
  screen.Click("Rename");
  // Only logo.gif holds GIF content. fake.gif has the right extension but is rejected, which shows
  // the check reads the file's content, not its name.
  WriteFile(folder.File("logo.png"), "\x89PNG....");
  WriteFile(folder.File("fake.gif"), "not a picture");
  WriteFile(folder.File("logo.gif"), "GIF89a....");
  for (const char* file : {"logo.png", "fake.gif", "logo.gif"}) {
    screen.PickRow("Cheque");
    // file is captured by value so each round's prompt types that round's path.
    toolkit.ExpectDialog("Payment Method Picture", [this, file](HeadlessScreen& prompt) {
      prompt.Type("Picture File:", folder.File(file));
      prompt.Click("OK");
    });
    screen.Click("Picture");
  }
  // Index 2 because the two fixed methods are listed first. The copy keeps the wcsuid after
  // deactivation drops the method from the list.
  const PaymentMethod cheque = dialog.Methods()[2];
  EXPECT_EQ(cheque.Name, "Cheque");
  // The accepted picture is copied byte for byte into the images folder, named by the method's
  // wcsuid plus .gif.
  EXPECT_EQ(ReadFile(folder.File("images/" + cheque.wcsuid + ".gif")), "GIF89a....");
  EXPECT_EQ(screen.ListRows("Payment Methods")[2],
            (std::vector<std::string>{"Cheque", "Check", "Yes"}));
  // AnswerMessage queues the answer to the next yes/no box, here the deactivation confirmation, so
  // it is set before the Click.
  toolkit.AnswerMessage(wcsIDYES);
  screen.PickRow("Cheque");
  screen.Click("Deactivate");
  // Deactivation only sets isactive to N. The row stays in PaymentMethod but leaves the list,
  // which falls back to its two fixed rows.
  EXPECT_EQ(Value("SELECT isactive FROM PaymentMethod WHERE wcsuid='" + cheque.wcsuid + "'"), "N");
  EXPECT_EQ(screen.ListRows("Payment Methods").size(), 2u);
  const std::vector<std::string> texts = Texts();
  // The first eight messages were checked above. The rename and the accepted picture added none,
  // so the two picture rejections and the confirmation follow directly.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 8, texts.end()),
            (std::vector<std::string>{
                "Invalid image type | Only GIF type image files are supported",
                "Invalid image type | Only GIF type image files are supported",
                "Confirm Deactivation | Are you sure you want to deactivate the selected payment "
                "method?"}));
}

TEST_F(PaymentSetupScreensTest, ACardPaymentIsDeletedOnlyOnceTheGatewayTookItBack) {
  // Saves a payment for the fixture's customer ann and returns the wcsuid that Save fills in. Only
  // a CreditCard payment gets the reference and gateway fields that a later void is built from.
  auto pay = [&](const std::string& type, double amount, const std::string& date) {
    OrderPayment p;
    p.CustomerID = ann;
    p.PaymentType = type;
    p.PaymentAmount = amount;
    p.PaymentDate = date;
    if (type == "CreditCard") {
      p.PaymentReferenceNo = "XXXX1111";
      p.GatewayTransactionID = "T-1001";
      p.GatewayAuthorizationCode = "AUTH42";
      p.GatewayAuthorizationType = "AUTH_CAPTURE";
    }
    EXPECT_EQ(OrderPayment::Save(db, p, message), 1) << message;
    return p.wcsuid;
  };
  // Dates are stored as YYYYMMDD and shown as MM/DD/YYYY.
  pay("Cash", 12.5, "20261201");
  const std::string card = pay("CreditCard", 40, "20261210");
  App_PaymentHistoryDialog dialog(db, gateway);
  HeadlessScreen screen(toolkit, dialog);
  // The newest payment comes first and amounts show two decimals. The last column, the
  // held-for-review label, is empty for both.
  EXPECT_EQ(screen.ListRows("Payments"),
            (std::vector<std::vector<std::string>>{
                {"Ann Lee", "12/10/2026", "40.00", "CreditCard", "", "XXXX1111", ""},
                {"Ann Lee", "12/01/2026", "12.50", "Cash", "", "", ""}}));
  // Only the From date is typed, so the filter keeps payments from 12/05/2026 on: the 12/10 card
  // payment stays and the 12/01 cash payment goes.
  toolkit.ExpectDialog("Date Range", [](HeadlessScreen& range) {
    range.Type("From (MM/DD/YYYY):", "12/05/2026");
    range.Click("OK");
  });
  screen.Click("Filter By Date");
  EXPECT_EQ(screen.ListRows("Payments").size(), 1u);
  screen.Click("Clear Filters");
  EXPECT_EQ(screen.ListRows("Payments").size(), 2u);

  screen.Click("Delete");  // nothing selected
  // The gateway refuses: nothing is deleted.
  http.Reply(kDeclined);
  toolkit.AnswerMessage(wcsIDYES);
  screen.PickRow("XXXX1111");
  screen.Click("Delete");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "2");
  // Voided at the gateway, then deleted with its effect.
  http.Reply(kApproved);
  toolkit.AnswerMessage(wcsIDYES);
  screen.PickRow("XXXX1111");
  screen.Click("Delete");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment WHERE wcsuid='" + card + "'"), "0");
  // With only the 12.50 cash payment left, ann's balance reads -12.5, so the deleted card
  // payment's 40 no longer counts.
  EXPECT_EQ(Value("SELECT Balance FROM Customer WHERE wcsuid='" + ann + "'"), "-12.5");
  // Two requests: the refused void and the accepted one. The second names the stored transaction
  // ID in a VOID.
  ASSERT_EQ(http.Posts().size(), 2u);
  EXPECT_NE(http.Posts()[1].body.find("x_type=VOID&x_trans_id=T-1001"), std::string::npos);
  // A cash payment needs no gateway.
  toolkit.AnswerMessage(wcsIDYES);
  // PickRow finds the row by a cell's text, and 12.50 appears only in the cash row.
  screen.PickRow("12.50");
  screen.Click("Delete");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "0");
  // Still two requests: deleting a cash payment sends nothing to the gateway.
  EXPECT_EQ(http.Posts().size(), 2u);
  const std::string question =
      "Confirm Deletion | The payment will be deleted permanently, are you sure you want to "
      "delete the selected payment?";
  // One nothing-selected notice, then one confirmation per delete. Only the refused void adds an
  // error after its confirmation.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Payment History | No payment is currently selected", question,
                         "Payment Processing Error | The transaction cannot be found.", question,
                         question}));
}

// Card payments as the payments screen stores them: a charge the gateway
// approved (T-1001) and one it holds for review (T-1003).
class CardHistoryTest : public PaymentSetupScreensTest {
 protected:
  void SetUp() override {
    PaymentSetupScreensTest::SetUp();
    approved = Card("T-1001", "1", 40);
    held = Card("T-1003", "4", 25);
  }
  // Saves a card payment for customer C-1 with the given transaction ID, gateway status code and
  // amount. Everything else is identical, so the rows differ only in amount and status.
  std::string Card(const std::string& transaction, const std::string& status, double amount) {
    OrderPayment p;
    p.CustomerID = "C-1";
    p.PaymentType = "CreditCard";
    p.PaymentAmount = amount;
    p.PaymentDate = "20261210";
    p.PaymentReferenceNo = "XXXX1111";
    p.GatewayTransactionID = transaction;
    p.GatewayAuthorizationCode = "AUTH42";
    p.GatewayAuthorizationType = "AUTH_CAPTURE";
    p.GatewayStatusCode = status;
    EXPECT_EQ(OrderPayment::Save(db, p, message), 1) << message;
    return p.wcsuid;
  }
  std::string approved, held;
};

// A charge held for review shows as held, and the manager asks the gateway
// where it stands; an approval is recorded on the payment.
TEST_F(CardHistoryTest, AHeldCardPaymentShowsAsHeldAndItsStatusCanBeAsked) {
  // Logs every call the dialog makes to the status recorder as "key code reason".
  std::vector<std::string> recorded;
  // When not empty, the recorder fails and reports this text through why.
  std::string refusal;
  // The third argument is the recorder the dialog calls to store a new gateway status. It returns
  // 1 on success, or 0 with why filled. Here it writes GatewayStatusCode unless refusal is set.
  App_PaymentHistoryDialog dialog(
      db, gateway,
      [&](wcsDatabase& d, const std::string& key, const std::string& code,
          const std::string& reason, std::string& why) {
        recorded.push_back(key + " " + code + " " + reason);
        if (!refusal.empty()) {
          why = refusal;
          return 0;
        }
        return record::Execute(d,
                               "UPDATE OrderPayment SET GatewayStatusCode='" + code +
                                   "' WHERE wcsuid='" + key + "'",
                               why)
                   ? 1
                   : 0;
      });
  HeadlessScreen screen(toolkit, dialog);
  // Only the payment with status 4 shows Held for review; the status 1 payment's last column is
  // empty.
  EXPECT_EQ(screen.ListRows("Payments"),
            (std::vector<std::vector<std::string>>{
                {"", "12/10/2026", "25.00", "CreditCard", "", "XXXX1111", "Held for review"},
                {"", "12/10/2026", "40.00", "CreditCard", "", "XXXX1111", ""}}));
  screen.Click("Check Status");  // nothing selected
  screen.PickRow("40.00");
  screen.Click("Check Status");  // not held: nothing to ask
  // Neither the empty selection nor the payment that is not held sent anything to the gateway.
  EXPECT_TRUE(http.Posts().empty());
  // Five replies for five asks, used in order: still held, declined, approved without a
  // transaction ID, approved while recording fails, and approved and recorded.
  http.Reply("4|1|252|The transaction is still under review.|HLD1|Y|T-1003");
  http.Reply("2|1|253|The transaction was declined after review.||N|T-1003");
  http.Reply("1|1|1|This transaction has been approved.|HLD1|Y|");  // no transaction
  http.Reply("1|1|1|This transaction has been approved.|HLD1|Y|T-1003");
  http.Reply("1|1|1|This transaction has been approved.|HLD1|Y|T-1003");
  for (int ask = 0; ask < 5; ++ask) {
    // Only the fourth ask, ask == 3, has the recorder refuse.
    refusal = ask == 3 ? "database is locked" : "";
    // The row can be found by its label every round because only the last ask records a new
    // status.
    screen.PickRow("Held for review");
    screen.Click("Check Status");
  }
  ASSERT_EQ(http.Posts().size(), 5u);
  // Each ask is a STATUS request naming the held payment's transaction, T-1003.
  EXPECT_NE(http.Posts()[0].body.find("&x_type=STATUS&x_trans_id=T-1003"), std::string::npos);
  // The recorder is called only for the two approvals that name a transaction. Held, declined and
  // transaction-less replies record nothing.
  EXPECT_EQ(recorded, (std::vector<std::string>{held + " 1 This transaction has been approved.",
                                                held + " 1 This transaction has been approved."}));
  EXPECT_EQ(Value("SELECT GatewayStatusCode FROM OrderPayment WHERE wcsuid='" + held + "'"), "1");
  // Once status 1 is stored, the held label disappears from the row.
  EXPECT_EQ(screen.ListRows("Payments")[0].back(), "");
  EXPECT_EQ(
      Texts(),
      (std::vector<std::string>{
          "Payment History | No payment is currently selected",
          "Check Status | Only a card payment held for review waits for the card gateway's "
          "decision.",
          "Check Status | The card gateway still holds the payment of 25.00 for review: The "
          "transaction is still under review.",
          "Check Status | The card gateway declined the payment of 25.00: The transaction was "
          "declined after review.\nIt pays nothing.",
          "Payment Processing Error | The card gateway answered that the payment of 25.00 "
          "was approved but named no transaction, so the approval is not recorded. Check the "
          "payment in the gateway account.",
          "Database Error | The card gateway approved the payment of 25.00, but the approval "
          "could not be recorded: database is locked",
          "Check Status | The card gateway approved the payment of 25.00: This transaction "
          "has been approved."}));
}

// A charge the gateway has settled can no longer be voided: its money goes
// back by a refund before the payment is deleted; a refused refund deletes
// nothing.
TEST_F(CardHistoryTest, ASettledCardPaymentIsRefundedBeforeItIsDeleted) {
  App_PaymentHistoryDialog dialog(db, gateway);
  HeadlessScreen screen(toolkit, dialog);
  // A void refused because the charge has settled. The dialog then asks for a refund instead, and
  // this refusal itself is never shown.
  const char* settled = "3|2|311|This transaction has settled and cannot be voided.||P|0";
  http.Reply(settled);
  http.Reply(
      "3|2|54|The referenced transaction does not meet the criteria for issuing a "
      "credit.||P|0");
  http.Reply(settled);
  http.Reply("1|1|1|This transaction has been approved.||P|T-2001");
  // Each attempt posts a void and then a credit. The first credit is refused and the second
  // approved.
  for (int attempt = 0; attempt < 2; ++attempt) {
    toolkit.AnswerMessage(wcsIDYES);
    screen.PickRow("40.00");
    screen.Click("Delete");
  }
  // Only the approved charge is deleted; the held payment remains.
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment WHERE wcsuid='" + approved + "'"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "1");
  ASSERT_EQ(http.Posts().size(), 4u);
  for (size_t i : {size_t{0}, size_t{2}}) {
    // Each credit names the transaction, the last four digits taken from XXXX1111 and the amount
    // with two decimals.
    EXPECT_NE(http.Posts()[i].body.find("&x_type=VOID&x_trans_id=T-1001"), std::string::npos);
    EXPECT_NE(http.Posts()[i + 1].body.find(
                  "&x_type=CREDIT&x_trans_id=T-1001&x_card_num=1111&x_amount=40.00"),
              std::string::npos);
  }
  const std::string question =
      "Confirm Deletion | The payment will be deleted permanently, are you sure you want to "
      "delete the selected payment?";
  // The successful second attempt shows only its confirmation; an approved refund adds no message.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         question,
                         "Payment Processing Error | The card payment of 40.00 has settled, and "
                         "the card gateway refused its refund: The referenced transaction does not "
                         "meet the criteria for issuing a credit.",
                         question}));
}

TEST_F(PaymentSetupScreensTest, ACertificateThatPaidForSomethingStays) {
  // Two identical certificates, each worth 30.00 and bought for 25.00.
  for (const char* number : {"GC-1", "GC-2"}) {
    GiftCertificate g;
    g.CertificateNumber = number;
    g.CustomerID = "C-1";
    g.IssuedToName = "Ann Lee";
    g.IssuedDate = "20261201";
    g.ExpirationDate = "20991231";
    g.PurchaseValue = 25;
    g.Value = 30;
    ASSERT_EQ(record::Save(db, g, message), 1) << message;
  }
  // A GiftCard payment names GC-1 by its number in PaymentReferenceNo and spends 12.50 of it.
  OrderPayment used;
  used.CustomerID = "C-1";
  used.PaymentType = "GiftCard";
  used.PaymentReferenceNo = "GC-1";
  used.PaymentDate = "20261202";
  used.PaymentAmount = 12.5;
  ASSERT_EQ(OrderPayment::Save(db, used, message), 1) << message;
  App_GiftCertificatesDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  // The last column is the remaining value: 30.00 - 12.50 = 17.50 for GC-1, while GC-2 keeps its
  // 30.00.
  EXPECT_EQ(screen.ListRows("Certificates"),
            (std::vector<std::vector<std::string>>{
                {"GC-1", "Ann Lee", "12/01/2026", "12/31/2099", "25.00", "30.00", "17.50"},
                {"GC-2", "Ann Lee", "12/01/2026", "12/31/2099", "25.00", "30.00", "30.00"}}));
  // No row is picked, so only the nothing-selected notice is shown.
  screen.Click("Delete");
  // GC-1 is refused with an error because a payment used it; GC-2 is deleted.
  for (const char* number : {"GC-1", "GC-2"}) {
    toolkit.AnswerMessage(wcsIDYES);
    screen.PickRow(number);
    screen.Click("Delete");
  }
  EXPECT_EQ(Value("SELECT group_concat(CertificateNumber) FROM GiftCertificate"), "GC-1");
  EXPECT_EQ(screen.ListRows("Certificates").size(), 1u);
  const std::string question =
      "Confirm Deletion | Are you sure you want to delete this gift certificate from the system?";
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "Nothing selected | Please select the gift certificate you wish to delete",
                question, "Gift Certificates | Error deleting this certificate", question}));
}

}  // namespace
