// The payment screens a cashier uses: a card swipe read, one tender taken
// (with its card charge), the tenders of an order, an over-payment split into
// a tip and change.
#include <gtest/gtest.h>

#include <functional>

#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "payments/App_OrderPaymentsDialog.h"
#include "payments/App_OverPaymentAllocationDialog.h"
#include "payments/App_PaymentDialog.h"
#include "payments/CardSwipe.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Money.h"
#include "support/HeadlessShopFixture.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// Canned gateway replies with fields split by '|'. Each is queued with http.Reply and handed out
// in queue order, one per post a dialog makes. kApproved and kHeld carry transactions T-1001 and
// T-1003, which later checks expect back as GatewayTransactionID; kDeclined makes a charge or a
// void fail with its message text.
constexpr const char* kApproved =
    "1|1|1|This transaction has been approved.|AUTH42|Y|T-1001||||||||";
constexpr const char* kDeclined = "2|1|2|This transaction has been declined.||N|T-1002||||||||";
constexpr const char* kHeld =
    "4|1|252|Your order has been received and is held for review.|AUTH43|Y|T-1003||||||||";
// Queued wherever a VOID post is expected to go through; kDeclined queued in the same place makes
// the void fail instead.
constexpr const char* kVoided = "1|1|1|This transaction has been approved.|AUTH42|P|T-1001||||||||";

// Each case starts the card with stale values, so a failed read is seen to clear all three fields
// to empty rather than keep them. A good read needs the %B start, a number, a name and four
// expiration digits. The name's slash becomes a space and blanks around the number are dropped:
// '%B 5500000000000004 ^LEE/ANN MS^2712?' gives number 5500000000000004, name 'LEE ANN MS' and
// expiration 2712.
TEST(CardSwipeTest, ReadsTheFirstTrackOfAStripe) {
  struct Case {
    const char* swipe;
    bool read;
    const char* number;
    const char* name;
    const char* expiration;
  } cases[] = {
      {"%B4111111111111111^SAMPLE/CARD^3001101000000000000?", true, "4111111111111111",
       "SAMPLE CARD", "3001"},
      {"%B 5500000000000004 ^LEE/ANN MS^2712?", true, "5500000000000004", "LEE ANN MS", "2712"},
      {"B4111111111111111^SAMPLE/CARD^3001?", false, "", "", ""},  // no %B start
      {"%A4111111111111111^SAMPLE/CARD^3001?", false, "", "", ""},
      {"", false, "", "", ""},
      {"%B4111111111111111^SAMPLE/CARD^30?", false, "", "", ""},  // expiration too short
      {"%B4111111111111111^^3001?", false, "", "", ""},           // no name
      {"%B^SAMPLE/CARD^3001?", false, "", "", ""},                // no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swipe);
    // The "old" values are what a failed parse must wipe; a case expecting empty fields fails if
    // they survive.
    CardSwipe card{"old", "old", "old"};
    EXPECT_EQ(ParseCardSwipe(c.swipe, card), c.read);
    EXPECT_EQ(card.number, c.number);
    EXPECT_EQ(card.name, c.name);
    EXPECT_EQ(card.expiration, c.expiration);
  }
  // The mask is XXXX followed by the last four characters. A shorter number keeps every character
  // it has, so '123' becomes XXXX123.
  EXPECT_EQ(MaskCardNumber("4111 1111 1111 1111"), "XXXX1111");
  EXPECT_EQ(MaskCardNumber("123"), "XXXX123");
}

// Fixture for the dialog tests. On top of the headless shop it saves CreditCard and Check methods
// beside the base fixture's cash and gift-card ones, adds a certificate and selects a gateway with
// credentials. http queues gateway replies and records posts; logged collects lines the dialogs
// pass to a request's log callback.
class PaymentScreensTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());  // the cash and gift-card methods
    // The Payment Methods list later shows Cash, GiftCard, CreditCard, Check, matching the order
    // in which the methods are saved.
    for (const char* type : {"CreditCard", "Check"}) {
      PaymentMethod method;
      method.Name = type;
      method.PaymentType = type;
      // Save must return 1; otherwise SetUp stops and prints the database message.
      ASSERT_EQ(record::Save(db, method, message), 1) << message;
    }
    AddCertificate();
    // If the gateway name is refused, SetUp stops here, before credentials are set. The card tests
    // then read this gateway's form fields, such as x_type, x_amount and x_trans_id.
    ASSERT_TRUE(gateway.SetPaymentGateway("Authorize.Net"));
    gateway.SetCredentials("login-1", "key-1");
  }

  // A gift-card payment of 20 already made on the certificate.
  void SpendCertificate(double amount) {
    // Stores a GiftCard payment against certificate GC-25 for the fixture's customer. The first
    // tender test spends 20 and then finds 5.00 left, so saved payments with that reference lower
    // the certificate's balance.
    OrderPayment used;
    used.CustomerID = ann;
    used.PaymentType = "GiftCard";
    used.PaymentReferenceNo = "GC-25";
    used.PaymentDate = "20261201";
    used.PaymentAmount = amount;
    ASSERT_EQ(OrderPayment::Save(db, used, message), 1) << message;
  }
  // The value of one field of a posted form body.
  static std::string Field(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    size_t at = body.find("&" + key);
    if (at == std::string::npos) return body.rfind(key, 0) == 0 ? "?" : "<none>";
    at += key.size() + 1;
    // For the last field find returns npos, and substr clamps the oversized count to the end of
    // the body.
    return body.substr(at, body.find('&', at) - at);
  }

  // Tests count Posts() before and after a step to see how many gateway calls that step made.
  FakeHttp http;
  wcsPaymentGatewayHelper gateway;
  // Filled by the log callbacks some tests hand to a request; cleared per case where a case checks
  // only its own lines.
  std::vector<std::string> logged;
};

// Spending 20 first leaves 5.00 on GC-25. Each case builds a fresh dialog for a balance of 40 and
// checks that Accept(false) either refuses with exactly one message or takes the tender silently.
// Amounts are rounded to cents before the positive check, so 0.0049 is refused like 0 and -5,
// while 0.01 passes.
TEST_F(PaymentScreensTest, OneTenderIsCheckedAsThePaymentRecordWouldCheckIt) {
  SpendCertificate(20);
  struct Case {
    const char* type;
    const char* amount;
    const char* reference;
    const char* refusal;  // empty: taken
  } cases[] = {
      {"Cash", "0.01", "", ""},  // the smallest payment there is
      {"Cash", "0.0049", "", "Payment | Please enter the payment amount"},
      {"Cash", "-5", "", "Payment | Please enter the payment amount"},
      {"Cash", "", "", "Payment | Please enter the payment amount"},
      {"Cash", "abc", "", "Payment | Payment Amount must be a number"},
      {"GiftCard", "5", "", "Payment | Please enter the gift certificate number"},
      {"GiftCard", "5", "GC-99",
       "Payment | The gift certificate number you have entered is invalid"},
      {"GiftCard", "5.02", "GC-25",
       "Payment | The gift certificate you have entered has a remaining balance of 5.00, which is "
       "insufficient for the payment amount you have specified."},
      {"GiftCard", "5.00", "GC-25", ""},
      {"Check", "12.50", "1001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.amount + " " + c.reference);
    PaymentRequest request;
    request.type = c.type;
    request.balance = 40;
    request.employeeId = "E-7";
    App_PaymentDialog dialog(db, gateway, request);
    HeadlessScreen screen(toolkit, dialog);
    // Counting the transcript first shows that a refusal adds exactly one message, and that it is
    // the last one.
    const size_t before = toolkit.Transcript().size();
    screen.Type("Payment Amount:", c.amount);
    // Cash has no reference field, only a Note. The other types label theirs '<type> Number:'.
    screen.Type(std::string(c.type) == "Cash" ? "Note:" : std::string(c.type) + " Number:",
                c.reference);
    const bool taken = dialog.Accept(false);
    EXPECT_EQ(taken, std::string(c.refusal).empty());
    if (!taken) {
      ASSERT_EQ(toolkit.Transcript().size(), before + 1);
      EXPECT_EQ(Texts().back(), c.refusal);
    }
  }
  // What another tender of this order takes from the certificate is not
  // there to spend again.
  PaymentRequest request;
  request.type = "GiftCard";
  OrderPayment pending;
  pending.PaymentType = "GiftCard";
  pending.PaymentReferenceNo = "gc-25";
  pending.PaymentAmount = 3;
  request.pending = {pending};
  App_PaymentDialog dialog(db, gateway, request);
  HeadlessScreen screen(toolkit, dialog);
  screen.Type("GiftCard Number:", "GC-25");
  screen.Type("Payment Amount:", "2.01");  // not a cent beyond what is left
  EXPECT_FALSE(dialog.Accept(false));
  EXPECT_EQ(
      Texts().back(),
      "Payment | The gift certificate you have entered has a remaining balance of 2.00, which "
      "is insufficient for the payment amount you have specified.");
  screen.Type("Payment Amount:", "2.00");
  EXPECT_TRUE(dialog.Accept(false));
  // Cash, cheque and gift-card tenders make no gateway post.
  EXPECT_TRUE(http.Posts().empty());
}

// With no type set, the amount field starts at the balance formatted to two places. Choosing a
// type swaps the reference label. Only for CreditCard does it enable the expiration, security code
// and name fields and both card buttons.
TEST_F(PaymentScreensTest, TheFieldsFollowThePaymentType) {
  PaymentRequest request;
  request.balance = 12.5;
  App_PaymentDialog dialog(db, gateway, request);
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_TRUE(screen.Shows("Balance = 12.50"));
  EXPECT_EQ(screen.FieldText("Payment Amount:"), "12.50");
  struct Case {
    const char* type;
    const char* label;
    bool card;
  } cases[] = {{"Check", "Check Number:", false},
               {"CreditCard", "CreditCard Number:", true},
               {"GiftCard", "GiftCard Number:", false},
               {"Cash", "Note:", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(screen.Choose("Payment Type:", c.type));
    EXPECT_NE(screen.FindField(c.label), nullptr);
    for (const char* field : {"Expiration Date:", "Security Code:", "Name on Credit Card:"}) {
      EXPECT_EQ(screen.FindField(field)->IsEnabled(), c.card) << field;
    }
    EXPECT_EQ(screen.FindButton("Authorize and Save")->IsEnabled(), c.card);
    EXPECT_EQ(screen.FindButton("Scan Credit Card")->IsEnabled(), c.card);
  }
}

// Walks one card dialog through its steps: a scan fills it, a decline keeps it open, an approval
// takes it, and a third press posts nothing. Replies are consumed declined then approved, so
// exactly two posts are expected.
TEST_F(PaymentScreensTest, ACardIsChargedOnceAndOnlyItsLastFourDigitsAreKept) {
  PaymentRequest request;
  request.type = "CreditCard";
  request.balance = 30;
  request.employeeId = "E-7";
  request.invoiceNumber = "1042";
  // A swipe fills the card; a decline keeps the dialog open with the reason.
  toolkit.ExpectDialog("Credit Card Scanner", [](HeadlessScreen& scanner) {
    scanner.Click("Read Card");  // nothing swiped yet
    // Without the %B start the read fails with the 'Invalid scan' message.
    scanner.Type("Card Swipe:", "4111111111111111^SAMPLE/CARD^3001?");
    scanner.Click("Read Card");
    // The stripe's expiration digits 3001 later show in the dialog as 0130, with the two pairs
    // swapped.
    scanner.Type("Card Swipe:", "%B4111111111111111^SAMPLE/CARD^3001101?");
    scanner.Click("Read Card");
    // The scanner shows only the masked number; the payment dialog receives the full number, as
    // the check below shows.
    EXPECT_EQ(scanner.FieldText("Credit Card#:"), "XXXX1111");
    EXPECT_EQ(scanner.FieldText("Name:"), "SAMPLE CARD");
    scanner.Click("Accept");
  });
  http.Reply(kDeclined);
  http.Reply(kApproved);
  OrderPayment entry;
  App_PaymentDialog dialog(db, gateway, request);
  {
    HeadlessScreen screen(toolkit, dialog);
    screen.Click("Scan Credit Card");
    EXPECT_EQ(screen.FieldText("CreditCard Number:"), "4111111111111111");
    EXPECT_EQ(screen.FieldText("Expiration Date:"), "0130");
    EXPECT_EQ(screen.FieldText("Name on Credit Card:"), "SAMPLE CARD");
    screen.Type("Security Code:", "123");
    // Consumes kDeclined: refused, with the gateway's text as the message.
    EXPECT_FALSE(dialog.Accept(true));
    // Consumes kApproved, the second queued reply.
    EXPECT_TRUE(dialog.Accept(true));
    EXPECT_FALSE(dialog.Accept(true));  // pressed again: nothing is charged twice
  }
  // The first two messages come from the scanner's failed reads and the third from the decline.
  // The approval adds none.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Nothing has been scanned yet | Please run the credit card through the "
                         "card reader.",
                         "Invalid scan detected. | Scanned credit card information could not be "
                         "parsed, please try again.",
                         "Payment Processing Error | This transaction has been declined."}));
  ASSERT_EQ(http.Posts().size(), 2u);
  // Posts()[1] is the approved charge; Posts()[0] was the declined one.
  const std::string& body = http.Posts()[1].body;
  EXPECT_EQ(Field(body, "x_type"), "AUTH_CAPTURE");
  // The amount comes from the balance of 30, sent with two decimals.
  EXPECT_EQ(Field(body, "x_amount"), "30.00");
  EXPECT_EQ(Field(body, "x_card_num"), "4111111111111111");
  EXPECT_EQ(Field(body, "x_invoice_num"), "1042");
  EXPECT_EQ(body.find("123"), std::string::npos);  // the security code is never sent on
  // A payment held for review is kept as a pending card payment, stored as
  // the order will store it.
  http.Reply(kHeld);
  App_PaymentDialog held(db, gateway, request);
  HeadlessScreen heldScreen(toolkit, held);
  // Blanks in the typed number still give the stored reference XXXX0004.
  heldScreen.Type("CreditCard Number:", "5500 0000 0000 0004");
  heldScreen.Type("Expiration Date:", "1227");
  // A held reply still counts as accepted, with a message saying it does not pay the balance.
  ASSERT_TRUE(held.Accept(true));
  EXPECT_EQ(Texts().back(),
            "Payment Held for Review | The card gateway holds this payment for review: Your order "
            "has been received and is held for review.\nIt is kept on the order as a held card "
            "payment and does not pay the balance until the gateway approves it.");
  // Take runs the dialog modally. The queued handler ends it with wcsIDOK at once, and the entry
  // then carries the held charge's gateway fields.
  toolkit.ExpectDialog("Payment", [&](HeadlessScreen&) { held.EndModal(wcsIDOK); });
  ASSERT_TRUE(held.Take(entry));
  EXPECT_EQ(entry.PaymentReferenceNo, "XXXX0004");
  // The first reply field becomes the status code. Code 4 is what IsHeldForReview is later seen to
  // accept.
  EXPECT_EQ(entry.GatewayStatusCode, "4");
  EXPECT_EQ(entry.GatewayAuthorizationType, "AUTH_CAPTURE");
  EXPECT_EQ(entry.GatewayTransactionID, "T-1003");
  EXPECT_EQ(entry.GatewayID, "Authorize.Net");
  EXPECT_EQ(entry.EmployeeID, "E-7");
  EXPECT_EQ(entry.PaymentDate, "20261213");
}

// Each tender stays its own row: two 20.00 cheques are not merged into one Check entry. Collect
// returns the rows in the order they were taken, with the stored K-1 first.
TEST_F(PaymentScreensTest, TheTendersOfAnOrderStayEntriesOfTheirOwn) {
  OrderPayment stored;
  stored.wcsuid = "K-1";
  stored.PaymentType = "Voucher";  // a method no longer there
  stored.PaymentAmount = 5;
  PaymentsRequest request;
  request.totalDue = 80;
  request.payments = {stored};
  request.employeeId = "E-7";
  App_OrderPaymentsDialog dialog(db, gateway, request);
  std::vector<OrderPayment> taken;
  toolkit.ExpectDialog("Payments", [&](HeadlessScreen& screen) {
    // The stored tender of an unknown type shows on the cash row.
    EXPECT_EQ(
        screen.ListRows("Payment Methods"),
        (std::vector<std::vector<std::string>>{
            {"Cash", "5.00"}, {"GiftCard", "0.00"}, {"CreditCard", "0.00"}, {"Check", "0.00"}}));
    EXPECT_TRUE(screen.Shows("Total Due: 80.00"));
    // 75.00 is the 80 due less the stored 5.
    EXPECT_TRUE(screen.Shows("Remaining Balance: 75.00"));
    screen.Click("Save");  // not paid in full
    // Two cheques stay two tenders.
    for (const char* number : {"501", "502"}) {
      // Queued before PickRow opens the Payment dialog, which this handler fills and saves.
      toolkit.ExpectDialog("Payment", [number](HeadlessScreen& one) {
        one.Type("Payment Amount:", "20");
        one.Type("Check Number:", number);
        one.Click("Save");
      });
      // With the second argument true, picking a method row opens a one-tender Payment dialog for
      // it.
      screen.PickRow("Check", true);
    }
    screen.Click("Cash 20");
    // 5 stored + 20 + 20 in cheques + 20 cash = 65.
    EXPECT_TRUE(screen.Shows("Total Paid: 65.00"));
    screen.Click("Clear Payment");  // nothing selected
    // Queued for the Confirm Amount Reset question of the second Clear Payment; the first one only
    // shows the 'Nothing selected' notice.
    toolkit.AnswerMessage(wcsIDYES);
    screen.PickRow("20.00");  // the first cheque
    screen.Click("Clear Payment");
    // Exact Cash adds what remains: 80 less 5, 20 and 20 is 35, the last entry.
    screen.Click("Exact Cash");
    EXPECT_TRUE(screen.Shows("Remaining Balance: 0.00"));
    screen.Click("Save");
  });
  ASSERT_TRUE(dialog.Collect(taken));
  // Rows: K-1, cheque 502, cash 20 and cash 35. Cheque 501 was cleared.
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_EQ(taken[0].wcsuid, "K-1");
  EXPECT_EQ(taken[1].PaymentReferenceNo, "502");
  EXPECT_EQ(taken[2].PaymentType, "Cash");
  EXPECT_DOUBLE_EQ(taken[2].PaymentAmount, 20);
  EXPECT_DOUBLE_EQ(taken[3].PaymentAmount, 35);
  // Tenders added on the screen take the request's employee.
  EXPECT_EQ(taken[3].EmployeeID, "E-7");
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Payments | Balance must be fully paid",
                         "Nothing selected | You must select the payment you wish to clear",
                         "Confirm Amount Reset | Are you sure you want to clear the payment amount "
                         "for the selected patment method?"}));
}

// Replies are used in order: the charge, the void on Clear Payment, the second charge, then the
// refused void on the first Cancel. One more void reply is queued inside before the second Cancel,
// so five posts are made in all.
TEST_F(PaymentScreensTest, ACardTakenBackOrCancelledIsVoidedAtOnce) {
  PaymentsRequest request;
  request.totalDue = 30;
  request.log = [this](const std::string& line) { logged.push_back(line); };
  auto chargeCard = [this](HeadlessScreen& screen) {
    toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
      one.Type("CreditCard Number:", "4111111111111111");
      one.Type("Expiration Date:", "0130");
      one.Click("Authorize and Save");
    });
    screen.PickRow("CreditCard", true);
  };
  http.Reply(kApproved);
  http.Reply(kVoided);
  http.Reply(kApproved);
  http.Reply(kDeclined);  // the void refused
  {
    App_OrderPaymentsDialog dialog(db, gateway, request);
    std::vector<OrderPayment> taken;
    toolkit.ExpectDialog("Payments", [&](HeadlessScreen& screen) {
      chargeCard(screen);
      // Answers the confirm raised by the Clear Payment two lines down.
      toolkit.AnswerMessage(wcsIDYES);
      screen.PickRow("XXXX1111");
      screen.Click("Clear Payment");
      // Clearing a charged card voids it at once and drops the row.
      EXPECT_TRUE(screen.ListRows("Payments Taken").empty());
      chargeCard(screen);
      // A card the gateway will not void keeps the screen open with it.
      screen.Click("Cancel");
      EXPECT_EQ(
          screen.ListRows("Payments Taken"),
          (std::vector<std::vector<std::string>>{{"CreditCard", "30.00", "XXXX1111", "New"}}));
      // With a void reply now queued, the second Cancel voids the card and closes the screen.
      http.Reply(kVoided);
      screen.Click("Cancel");
    });
    // A cancelled screen gives nothing to collect.
    EXPECT_FALSE(dialog.Collect(taken));
  }
  // Posts 0 and 2 are charges; 1, 3 and 4 are voids. The first void names the charged transaction
  // T-1001.
  ASSERT_EQ(http.Posts().size(), 5u);
  EXPECT_EQ(Field(http.Posts()[1].body, "x_type"), "VOID");
  EXPECT_EQ(Field(http.Posts()[1].body, "x_trans_id"), "T-1001");
  EXPECT_EQ(Field(http.Posts()[3].body, "x_type"), "VOID");
  EXPECT_EQ(Field(http.Posts()[4].body, "x_type"), "VOID");
  // A void the gateway refused is named, with its code, for voiding by hand.
  EXPECT_EQ(Texts().back(),
            "Card Not Voided | The card payment of 30.00 (authorization code AUTH42, transaction "
            "T-1001) could not be voided at the card gateway, so it stays on the list: save it "
            "with the order, or try again.\nThis transaction has been declined.");
  // Three lines reach the log callback, and the second holds no '4111'.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[1].find("4111"), std::string::npos);
}

// However the screen is closed but by Save, the cards charged on it go back
// at once, and the stored row of each goes with it.
TEST_F(PaymentScreensTest, ClosingTheScreenAnyWayButSaveVoidsTheCardsChargedOnIt) {
  // Three ways to close other than Save. Each runs with a fresh dialog against the same fixture,
  // so post counts are taken relative to the start of each pass.
  const std::vector<
      std::pair<const char*, std::function<void(App_OrderPaymentsDialog&, HeadlessScreen&)>>>
      closes = {
          {"Cancel", [](App_OrderPaymentsDialog&, HeadlessScreen& s) { s.Click("Cancel"); }},
          {"Escape", [](App_OrderPaymentsDialog&, HeadlessScreen& s) { s.PressEscape(); }},
          {"the close box", [](App_OrderPaymentsDialog& d, HeadlessScreen&) { d.RequestClose(); }},
      };
  OrderPayment before;  // a card of an earlier visit to the screen stays
  before.PaymentType = "CreditCard";
  before.PaymentAmount = 5;
  // T-0999 must never be voided: each pass expects only the new charge and one VOID, for T-1001.
  before.GatewayTransactionID = "T-0999";
  before.GatewayAuthorizationType = "AUTH_CAPTURE";
  for (const auto& [how, close] : closes) {
    SCOPED_TRACE(how);
    std::vector<std::string> stored, dropped;
    PaymentsRequest request;
    request.totalDue = 35;
    request.payments = {before};
    // Called when the gateway approves. The wcsuid it sets, here K-T-1001, is what dropCharge
    // later receives.
    request.storeCharge = [&](OrderPayment& payment, std::string&) {
      payment.wcsuid = "K-" + payment.GatewayTransactionID;
      stored.push_back(payment.wcsuid + " " + money::Format(payment.PaymentAmount));
      return true;
    };
    request.dropCharge = [&](const OrderPayment& payment, std::string&) {
      dropped.push_back(payment.wcsuid);
      return true;
    };
    const size_t posts = http.Posts().size();
    // One charge reply and one void reply per pass.
    http.Reply(kApproved);
    http.Reply(kVoided);
    App_OrderPaymentsDialog dialog(db, gateway, request);
    std::vector<OrderPayment> taken;
    toolkit.ExpectDialog("Payments", [&](HeadlessScreen& screen) {
      toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
        one.Type("CreditCard Number:", "4111111111111111");
        one.Type("Expiration Date:", "0130");
        one.Click("Authorize and Save");
      });
      screen.PickRow("CreditCard", true);
      EXPECT_EQ(stored, std::vector<std::string>{"K-T-1001 30.00"});  // stored before it shows
      // The new charge defaults to the 30 left after the earlier 5 of the 35 due, which pays the
      // balance to zero.
      EXPECT_TRUE(screen.Shows("Remaining Balance: 0.00"));
      close(dialog, screen);
    });
    EXPECT_FALSE(dialog.Collect(taken));
    ASSERT_EQ(http.Posts().size(), posts + 2);
    EXPECT_EQ(Field(http.Posts()[posts + 1].body, "x_type"), "VOID");
    EXPECT_EQ(Field(http.Posts()[posts + 1].body, "x_trans_id"), "T-1001");
    EXPECT_EQ(dropped, std::vector<std::string>{"K-T-1001"});
  }
  // No pass shows any message: a void that succeeds on closing is silent.
  EXPECT_TRUE(Texts().empty());
}

// A payment stored by an earlier save is not cleared on the payments screen:
// it may be a past day's takings, deleted (its card taken back) in Payment
// History. A card charged and stored while the screen is open is cleared,
// voided at once.
TEST_F(PaymentScreensTest, ClearPaymentLeavesTheStoredPaymentsToPaymentHistory) {
  OrderPayment cash;
  cash.wcsuid = "K-1";
  cash.PaymentType = "Cash";
  cash.PaymentAmount = 10;
  PaymentsRequest request;
  // 30.01 is due so that, after the saved 10 and another 20, one cent is left for Exact Cash.
  request.totalDue = 30.01;
  request.payments = {cash};
  std::vector<std::string> dropped;
  // Every charge in this test is stored as K-2.
  request.storeCharge = [](OrderPayment& payment, std::string&) {
    payment.wcsuid = "K-2";
    return true;
  };
  // Dropping the stored row fails, so the void goes through and a Database Error names the row
  // that stays stored.
  request.dropCharge = [&](const OrderPayment& payment, std::string& why) {
    dropped.push_back(payment.wcsuid);
    why = "database is locked";
    return false;
  };
  http.Reply(kApproved);
  http.Reply(kVoided);
  App_OrderPaymentsDialog dialog(db, gateway, request);
  std::vector<OrderPayment> taken;
  toolkit.ExpectDialog("Payments", [&](HeadlessScreen& screen) {
    // The saved cash row K-1 is refused with a notice, not a question, so no confirm answer is
    // queued for it.
    screen.PickRow("Saved");
    screen.Click("Clear Payment");
    toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
      one.Type("Payment Amount:", "10");
      one.Type("CreditCard Number:", "4111111111111111");
      one.Click("Authorize and Save");
    });
    screen.PickRow("CreditCard", true);
    // Answers the confirm for clearing the card row.
    toolkit.AnswerMessage(wcsIDYES);
    screen.PickRow("XXXX1111");
    screen.Click("Clear Payment");
    // The card row leaves the list even though its stored row could not be dropped.
    EXPECT_EQ(screen.ListRows("Payments Taken"),
              (std::vector<std::vector<std::string>>{{"Cash", "10.00", "", "Saved"}}));
    screen.Click("Cash 20");
    screen.Click("Exact Cash");  // the last cent
    EXPECT_TRUE(screen.Shows("Total Paid: 30.01"));
    screen.Click("Save");
  });
  ASSERT_TRUE(dialog.Collect(taken));
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].wcsuid, "K-1");
  // The Exact Cash entry is the last cent: 30.01 - 10 - 20.
  EXPECT_DOUBLE_EQ(taken[2].PaymentAmount, 0.01);
  EXPECT_EQ(dropped, std::vector<std::string>{"K-2"});
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "Clear Payment | This payment was saved with the order before. A saved payment is "
                "deleted in Payment History.",
                "Confirm Amount Reset | Are you sure you want to clear the payment amount for the "
                "selected patment method?",
                "Database Error | The card payment of 10.00 was voided at the card gateway, but it "
                "could not be removed from the stored order: database is locked"}));
}

// A card held for review is kept on the list, but pays nothing yet.
TEST_F(PaymentScreensTest, ACardHeldForReviewDoesNotPayTheBalance) {
  PaymentsRequest request;
  request.totalDue = 30;
  http.Reply(kHeld);
  App_OrderPaymentsDialog dialog(db, gateway, request);
  std::vector<OrderPayment> taken;
  toolkit.ExpectDialog("Payments", [&](HeadlessScreen& screen) {
    toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
      one.Type("CreditCard Number:", "4111111111111111");
      one.Click("Authorize and Save");
    });
    screen.PickRow("CreditCard", true);
    EXPECT_EQ(screen.ListRows("Payments Taken"),
              (std::vector<std::vector<std::string>>{
                  {"CreditCard", "30.00", "XXXX1111", "New, held for review"}}));
    EXPECT_EQ(screen.ListRows("Payment Methods")[2],
              (std::vector<std::string>{"CreditCard", "0.00"}));
    EXPECT_TRUE(screen.Shows("Total Paid: 0.00"));
    EXPECT_TRUE(screen.Shows("Remaining Balance: 30.00"));
    screen.Click("Save");
    screen.Click("Exact Cash");
    EXPECT_TRUE(screen.Shows("Total Paid: 30.00"));
    screen.Click("Save");
  });
  ASSERT_TRUE(dialog.Collect(taken));
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].GatewayStatusCode, "4");
  // Status 4 is what marks the entry as held.
  EXPECT_TRUE(taken[0].IsHeldForReview());
  EXPECT_EQ(
      Texts(),
      (std::vector<std::string>{
          "Payment Held for Review | The card gateway holds this payment for review: Your "
          "order has been received and is held for review.\nIt is kept on the order as a held "
          "card payment and does not pay the balance until the gateway approves it.",
          "Payments | Balance must be fully paid"}));
}

// What is checked is what is stored and charged: a typed amount becomes a
// number of cents first.
TEST_F(PaymentScreensTest, ATypedAmountIsRoundedToCentsBeforeItIsChecked) {
  struct Case {
    const char* type;
    const char* typed;
    double stored;  // 0: refused
    const char* charged;
  } cases[] = {
      {"Cash", "0.0149", 0.01, ""},
      {"Cash", "0.015", 0.02, ""},
      {"Cash", "0.0049", 0, ""},
      {"Cash", "12.345", 12.35, ""},
      {"CreditCard", "0.0149", 0.01, "0.01"},
      {"CreditCard", "0.004", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.typed);
    const size_t posts = http.Posts().size();
    const size_t messages = toolkit.Transcript().size();
    // A reply is queued only for a case that should charge. An empty charged string tests false
    // through its first character.
    if (*c.charged) http.Reply(kApproved);
    PaymentRequest request;
    request.type = c.type;
    App_PaymentDialog dialog(db, gateway, request);
    toolkit.ExpectDialog("Payment", [&](HeadlessScreen& one) {
      one.Type("Payment Amount:", c.typed);
      if (std::string(c.type) == "CreditCard") {
        one.Type("CreditCard Number:", "4111111111111111");
        one.Click("Authorize and Save");
      } else {
        one.Click("Save");
      }
      // A refused amount leaves the dialog open, so the handler cancels it and Take returns false.
      if (c.stored == 0) one.Click("Cancel");
    });
    OrderPayment entry;
    EXPECT_EQ(dialog.Take(entry), c.stored > 0);
    if (c.stored > 0) {
      EXPECT_DOUBLE_EQ(entry.PaymentAmount, c.stored);
      // An accepted amount adds no message.
      EXPECT_EQ(toolkit.Transcript().size(), messages);
    } else {
      ASSERT_EQ(toolkit.Transcript().size(), messages + 1);
      EXPECT_EQ(Texts().back(), "Payment | Please enter the payment amount");
    }
    // A refused card amount makes no post.
    ASSERT_EQ(http.Posts().size(), posts + (*c.charged ? 1 : 0));
    if (*c.charged) {
      EXPECT_EQ(Field(http.Posts().back().body, "x_amount"), c.charged);
    }
  }
}

// A charge whose outcome the gateway did not make plain is not a payment: the
// cashier is sent to the gateway account, and the log says so without the
// card number.
TEST_F(PaymentScreensTest, AChargeWithoutATransactionIsUnknownNotPaid) {
  struct Case {
    const char* reply;
    const char* message;
  } cases[] = {
      {"1|1|1|This transaction has been approved.|AUTH44|Y||||||||",
       "Card Charge Unknown | The card gateway answered that the charge was approved but named no "
       "transaction, so the charge of 30.00 is not taken as a payment. Check it in the gateway "
       "account before charging the card again."},
      {"1|1|1|This transaction has been approved.|AUTH44|Y|0",
       "Card Charge Unknown | The card gateway answered that the charge was approved but named no "
       "transaction, so the charge of 30.00 is not taken as a payment. Check it in the gateway "
       "account before charging the card again."},
      {"4|1|252|Held.|AUTH44|Y|",
       "Card Charge Unknown | The card gateway held the charge for review but named no "
       "transaction, so the charge of 30.00 is not taken as a payment. Check it in the gateway "
       "account before charging the card again."},
      {"<html><body>Moved</body></html>",
       "Card Charge Unknown | The card gateway sent an answer that could not be read, so the "
       "charge of 30.00 is not taken as a payment. Check it in the gateway account before "
       "charging the card again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    logged.clear();
    bool stored = false;
    PaymentRequest request;
    request.type = "CreditCard";
    request.balance = 30;
    request.invoiceNumber = "1042";
    request.log = [this](const std::string& line) { logged.push_back(line); };
    // The assignment inside return records the call; the check below needs it to stay false.
    request.storeCharge = [&](OrderPayment&, std::string&) { return stored = true; };
    http.Reply(c.reply);
    App_PaymentDialog dialog(db, gateway, request);
    HeadlessScreen screen(toolkit, dialog);
    screen.Type("CreditCard Number:", "4111111111111111");
    screen.Type("Expiration Date:", "0130");
    EXPECT_FALSE(dialog.Accept(true));
    EXPECT_EQ(Texts().back(), c.message);
    EXPECT_FALSE(stored);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("Card charge of 30.00 on order 1042: the card gateway ", 0), 0u)
        << logged[0];
    // Not even the last four digits reach the log.
    EXPECT_EQ(logged[0].find("1111"), std::string::npos);
  }
}

// The moment the gateway takes a card it is stored with the order; a charge
// the order cannot keep is voided at once.
TEST_F(PaymentScreensTest, ACardChargeIsStoredTheMomentTheGatewayTakesIt) {
  struct Case {
    const char* what;
    bool storable;
    const char* voidReply;  // empty: no void
    bool taken;
    const char* message;  // empty: none
  } cases[] = {
      {"stored", true, "", true, ""},
      {"not stored: voided", false, kVoided, false,
       "Card Voided | The card payment of 30.00 could not be stored with the order, so it was "
       "voided at the card gateway.\ndisk I/O error"},
      {"neither stored nor voided: kept on the order in hand", false, kDeclined, true,
       "Card Not Voided | The card payment of 30.00 (authorization code AUTH42, transaction "
       "T-1001) could not be stored with the order, nor voided at the card gateway. It stays on "
       "the order's payments: save the order, or void it by hand at the card gateway.\ndisk I/O "
       "error\nThis transaction has been declined."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logged.clear();
    std::vector<OrderPayment> stored;
    PaymentRequest request;
    request.type = "CreditCard";
    request.balance = 30;
    request.log = [this](const std::string& line) { logged.push_back(line); };
    // Copies the payment it is given, so the checks below see what was offered for storing:
    // T-1001, the masked number and 30.
    request.storeCharge = [&](OrderPayment& payment, std::string& why) {
      stored.push_back(payment);
      if (!c.storable) {
        why = "disk I/O error";
        return false;
      }
      payment.wcsuid = "K-7";
      return true;
    };
    const size_t posts = http.Posts().size();
    const size_t messages = toolkit.Transcript().size();
    http.Reply(kApproved);
    if (*c.voidReply) http.Reply(c.voidReply);
    App_PaymentDialog dialog(db, gateway, request);
    toolkit.ExpectDialog("Payment", [&](HeadlessScreen& one) {
      one.Type("CreditCard Number:", "4111111111111111");
      one.Type("Expiration Date:", "0130");
      one.Click("Authorize and Save");
      // When the charge was voided the dialog stays open after the notice, so the handler cancels
      // it and Take returns false.
      if (!c.taken) one.Click("Cancel");
    });
    OrderPayment entry;
    EXPECT_EQ(dialog.Take(entry), c.taken);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].GatewayTransactionID, "T-1001");
    EXPECT_EQ(stored[0].PaymentReferenceNo, "XXXX1111");
    EXPECT_DOUBLE_EQ(stored[0].PaymentAmount, 30);
    if (c.taken) {
      EXPECT_EQ(entry.wcsuid, c.storable ? "K-7" : "");
    }
    // One post for the charge, plus one VOID where storing failed.
    ASSERT_EQ(http.Posts().size(), posts + (*c.voidReply ? 2 : 1));
    if (*c.voidReply) {
      EXPECT_EQ(Field(http.Posts().back().body, "x_type"), "VOID");
    }
    ASSERT_EQ(toolkit.Transcript().size(), messages + (*c.message ? 1 : 0));
    if (*c.message) {
      EXPECT_EQ(Texts().back(), c.message);
    }
    // No log line, in any case, holds the card's leading digits.
    for (const std::string& line : logged) EXPECT_EQ(line.find("4111"), std::string::npos);
  }
}

// A balance of 90 with 100 paid leaves 10 over. Tip and refund are kept summing to 10 as either
// one is typed. Typing a refund of -1 makes the tip 11, which OK refuses as beyond the 10 over;
// typing a tip of 4 again brings the refund back to 6.
TEST_F(PaymentScreensTest, AnOverPaymentIsSplitIntoATipAndChange) {
  Employee mary;
  mary.FirstName = "Mary";
  mary.LastName = "Fox";
  mary.UserName = "mary";
  mary.LocationNumber = "1";
  // Save fills mary.wcsuid, which Allocate then reports as the tip employee.
  ASSERT_EQ(Employee::Save(db, mary, message), 1) << message;
  App_OverPaymentAllocationDialog dialog(db, 90, 100);
  OverPaymentSplit split;
  toolkit.ExpectDialog("Overpayment Allocation", [](HeadlessScreen& screen) {
    EXPECT_EQ(screen.FieldText("Balance:"), "90.00");
    EXPECT_EQ(screen.FieldText("Over-Payment Amount:"), "100.00");
    EXPECT_EQ(screen.FieldText("Refund Amount:"), "10.00");
    screen.Type("Tip (Gratuity) Amount:", "4");
    EXPECT_EQ(screen.FieldText("Refund Amount:"), "6.00");
    screen.Click("OK");  // no employee
    screen.Type("Refund Amount:", "-1");
    EXPECT_EQ(screen.FieldText("Tip (Gratuity) Amount:"), "11.00");
    screen.Choose("Tip Goes To:", "Mary Fox");
    screen.Click("OK");  // more than the over-payment
    screen.Type("Tip (Gratuity) Amount:", "4");
    screen.Click("OK");
  });
  ASSERT_TRUE(dialog.Allocate(split));
  EXPECT_DOUBLE_EQ(split.tip, 4);
  EXPECT_EQ(split.tipEmployeeId, mary.wcsuid);
  EXPECT_DOUBLE_EQ(split.refund, 6);
  // OK is refused first for the missing employee and then for the tip range; the third OK is
  // taken.
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "Missing Selection | Please select the employee to whom the tip amount should go",
                "Overpayment Allocation | The tip must lie between 0.00 and the over-payment of "
                "10.00."}));
}

}  // namespace
