// The manager's payment screens: the payment methods, kept apart from the
// cash and gift-card methods that never change, and the payment history,
// where a card payment goes only once the card gateway took it back.
#include <gtest/gtest.h>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"
#include "payments/App_GiftCertificatesDialog.h"
#include "payments/App_PaymentHistoryDialog.h"
#include "payments/App_PaymentMethodsSetupDialog.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Folders.h"
#include "support/TestSupport.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

constexpr const char* kApproved =
    "1|1|1|This transaction has been approved.|AUTH42|P|T-1001||||||||";
constexpr const char* kDeclined = "2|1|16|The transaction cannot be found.||N|T-1001||||||||";

class PaymentSetupScreensTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    UpgradeSchema(db);
    ASSERT_TRUE(gateway.SetPaymentGateway("Authorize.Net"));
  }
  std::string Value(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    return cursor.Next() ? cursor.Get(size_t{0}) : "<none>";
  }

  TempFolder folder;
  FixedClock clock{{2026, 12, 13, 10, 0, 0, 0}};
  wcsDatabase db;
  FakeHttp http;
  wcsPaymentGatewayHelper gateway;
  std::string message;
};

TEST_F(PaymentSetupScreensTest, CashAndGiftCardStayWhileOtherMethodsComeAndGo) {
  App_PaymentMethodsSetupDialog dialog(db, folder.File("images"));
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_EQ(
      screen.ListRows("Payment Methods"),
      (std::vector<std::vector<std::string>>{{"Cash", "Cash", ""}, {"GiftCard", "GiftCard", ""}}));
  screen.Click("Add");
  screen.Type("Name:", "Bank Cheque");
  screen.Click("Add");
  screen.Choose("Payment Type:", "Check");
  screen.Click("Add");
  screen.Type("Name:", "Second Cash");
  screen.Choose("Payment Type:", "Cash");
  screen.Click("Add");  // one method a type
  screen.Click("Deactivate");
  for (const char* fixed : {"Cash", "GiftCard"}) {
    screen.PickRow(fixed);
    screen.Click("Deactivate");
    screen.Click("Rename");
  }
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
  toolkit.ExpectDialog("New Name", [](HeadlessScreen& prompt) {
    prompt.Type("Please enter the new name", "Cheque");
    prompt.Click("OK");
  });
  screen.Click("Rename");
  WriteFile(folder.File("logo.png"), "\x89PNG....");
  WriteFile(folder.File("fake.gif"), "not a picture");
  WriteFile(folder.File("logo.gif"), "GIF89a....");
  for (const char* file : {"logo.png", "fake.gif", "logo.gif"}) {
    screen.PickRow("Cheque");
    toolkit.ExpectDialog("Payment Method Picture", [this, file](HeadlessScreen& prompt) {
      prompt.Type("Picture File:", folder.File(file));
      prompt.Click("OK");
    });
    screen.Click("Picture");
  }
  const PaymentMethod cheque = dialog.Methods()[2];
  EXPECT_EQ(cheque.Name, "Cheque");
  EXPECT_EQ(ReadFile(folder.File("images/" + cheque.wcsuid + ".gif")), "GIF89a....");
  EXPECT_EQ(screen.ListRows("Payment Methods")[2],
            (std::vector<std::string>{"Cheque", "Check", "Yes"}));
  toolkit.AnswerMessage(wcsIDYES);
  screen.PickRow("Cheque");
  screen.Click("Deactivate");
  EXPECT_EQ(Value("SELECT isactive FROM PaymentMethod WHERE wcsuid='" + cheque.wcsuid + "'"), "N");
  EXPECT_EQ(screen.ListRows("Payment Methods").size(), 2u);
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 8, texts.end()),
            (std::vector<std::string>{
                "Invalid image type | Only GIF type image files are supported",
                "Invalid image type | Only GIF type image files are supported",
                "Confirm Deactivation | Are you sure you want to deactivate the selected payment "
                "method?"}));
}

TEST_F(PaymentSetupScreensTest, ACardPaymentIsDeletedOnlyOnceTheGatewayTookItBack) {
  Customer ann;
  ann.FirstName = "Ann";
  ann.LastName = "Lee";
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;
  auto pay = [&](const std::string& type, double amount, const std::string& date) {
    OrderPayment p;
    p.CustomerID = ann.wcsuid;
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
  pay("Cash", 12.5, "20261201");
  const std::string card = pay("CreditCard", 40, "20261210");
  App_PaymentHistoryDialog dialog(db, gateway);
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_EQ(screen.ListRows("Payments"),
            (std::vector<std::vector<std::string>>{
                {"Ann Lee", "12/10/2026", "40.00", "CreditCard", "", "XXXX1111"},
                {"Ann Lee", "12/01/2026", "12.50", "Cash", "", ""}}));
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
  EXPECT_EQ(Value("SELECT Balance FROM Customer WHERE wcsuid='" + ann.wcsuid + "'"), "-12.5");
  ASSERT_EQ(http.Posts().size(), 2u);
  EXPECT_NE(http.Posts()[1].body.find("x_type=VOID&x_trans_id=T-1001"), std::string::npos);
  // A cash payment needs no gateway.
  toolkit.AnswerMessage(wcsIDYES);
  screen.PickRow("12.50");
  screen.Click("Delete");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "0");
  EXPECT_EQ(http.Posts().size(), 2u);
  const std::string question =
      "Confirm Deletion | The payment will be deleted permanently, are you sure you want to "
      "delete the selected payment?";
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Payment History | No payment is currently selected", question,
                         "Payment Processing Error | The transaction cannot be found.", question,
                         question}));
}

TEST_F(PaymentSetupScreensTest, ACertificateThatPaidForSomethingStays) {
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
  OrderPayment used;
  used.CustomerID = "C-1";
  used.PaymentType = "GiftCard";
  used.PaymentReferenceNo = "GC-1";
  used.PaymentDate = "20261202";
  used.PaymentAmount = 12.5;
  ASSERT_EQ(OrderPayment::Save(db, used, message), 1) << message;
  App_GiftCertificatesDialog dialog(db);
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_EQ(screen.ListRows("Certificates"),
            (std::vector<std::vector<std::string>>{
                {"GC-1", "Ann Lee", "12/01/2026", "12/31/2099", "25.00", "30.00", "17.50"},
                {"GC-2", "Ann Lee", "12/01/2026", "12/31/2099", "25.00", "30.00", "30.00"}}));
  screen.Click("Delete");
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
