// A sale paid on the sale screen: the tenders taken on the payments screen,
// an over-payment given back as change once, a card never left charged for
// an order that was not saved, and a void that hands the money back.
#include <gtest/gtest.h>

#include <algorithm>

#include "cash/CashDrawer.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "payments/FakeHttp.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Folders.h"
#include "platform/Money.h"
#include "platform/Ports.h"
#include "sales/App_SaleDialog.h"
#include "support/HeadlessShopFixture.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

constexpr const char kCode[] = "CODE (SKU): [Enter] ";
constexpr const char* kApproved =
    "1|1|1|This transaction has been approved.|AUTH42|Y|T-1001||||||||";
constexpr const char* kDeclined = "2|1|2|This transaction has been declined.||N|T-1002||||||||";

class SalePaymentTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    PaymentMethod card;
    card.Name = "Visa/MC";
    card.PaymentType = "CreditCard";
    ASSERT_EQ(record::Save(db, card, message), 1) << message;
    Product p;
    p.Sku = "RING-1";
    p.Name = "Gold Ring";
    p.Price = 90;
    p.CategoryID = "x";
    p.IsTaxExempt = "Y";
    p.InitialInventory = 5;
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
    Product chain = p;
    chain.wcsuid.clear();
    chain.Sku = "CH-2";
    chain.Name = "Silver Chain";
    chain.Price = 33.33;
    chain.IsTaxExempt = "N";
    ASSERT_EQ(record::Save(db, chain, message), 1) << message;
    AddTaxRate("5", "2.5");
    Employee mary;
    mary.FirstName = "Mary";
    mary.LastName = "Fox";
    mary.UserName = "mary";
    mary.LocationNumber = "1";
    ASSERT_EQ(Employee::Save(db, mary, message), 1) << message;
    maryKey = mary.wcsuid;
    ASSERT_TRUE(gateway.SetPaymentGateway("Authorize.Net"));
    context.db = &db;
    context.employeeId = "0";
    context.gateway = &gateway;
    context.log = [this](const std::string& line) { logged.push_back(line); };
  }

  void Ring(App_SaleDialog& sale, HeadlessScreen& screen) {
    screen.Type(kCode, "RING-1");
    screen.PressEnter(kCode);
    sale.SetCustomer(ann, "Ann Lee");
  }
  // The next payments screen takes a card of `amount` and saves.
  void PayByCard(const std::string& amount) {
    toolkit.ExpectDialog("Payments", [this, amount](HeadlessScreen& payments) {
      toolkit.ExpectDialog("Payment", [amount](HeadlessScreen& one) {
        one.Type("Payment Amount:", amount);
        one.Type("CreditCard Number:", "4111111111111111");
        one.Type("Expiration Date:", "0130");
        one.Click("Authorize and Save");
      });
      payments.PickRow("Visa/MC", true);
      payments.Click("Save");
    });
  }
  // Ann's balance as her record holds it.
  double Balance() {
    Customer c;
    record::LoadByWcsuid(db, c, ann);
    return c.Balance;
  }

  FakeHttp http;
  wcsPaymentGatewayHelper gateway;
  SaleContext context;
  std::string maryKey;
  std::vector<std::string> logged;
};

// 100 in cash on 90, a tip of 4 for Mary: 6.00 handed back, written once.
TEST_F(SalePaymentTest, AnOverPaidSaleGivesItsChangeOnceAndSettles) {
  std::string key;
  {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    Ring(sale, screen);
    toolkit.ExpectDialog("Payments", [](HeadlessScreen& payments) {
      EXPECT_TRUE(payments.Shows("Total Due: 90.00"));
      payments.Click("Cash 100");
      payments.Click("Save");
    });
    toolkit.ExpectDialog("Overpayment Allocation", [](HeadlessScreen& split) {
      split.Type("Tip (Gratuity) Amount:", "4");
      split.Choose("Tip Goes To:", "Mary Fox");
      split.Click("OK");
    });
    toolkit.AnswerMessage(wcsIDYES);  // the receipt, now
    screen.Click("Pay and Finalize");
    EXPECT_TRUE(sale.IsEnded());
    EXPECT_EQ(sale.Receipt().TotalText("LAST CHANGE AMOUNT:"), "6.00");
    EXPECT_EQ(sale.Receipt().TotalText("AMOUNT PAID:"), "94.00");
    key = sale.SavedKey();
  }
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Amount to refund to customer | Change amount = 6.00",
                                      "Confirm printing | Print receipt now?"}));
  // The receipt: the tip, the 100 handed over and the 6.00 given back.
  ASSERT_NE(toolkit.LastPrint(), nullptr);
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  const auto after = [&printed](const std::string& caption) {
    const auto at = std::find(printed.begin(), printed.end(), caption);
    return at == printed.end() || at + 1 == printed.end() ? std::string("(none)") : *(at + 1);
  };
  EXPECT_EQ(after("Tip Amount:"), "4.00");
  EXPECT_EQ(after("Total:"), "94.00");
  EXPECT_EQ(after("Payment:"), "100.00");
  EXPECT_EQ(after("Change Amount:"), "6.00");
  EXPECT_EQ(after("Cash"), "100.00");
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, key), 1);
  EXPECT_EQ(stored.OrderStatus, "Settled");
  EXPECT_DOUBLE_EQ(stored.GratuityAmount, 4);
  EXPECT_EQ(stored.GratuityPaidToEmployeeNo, maryKey);
  EXPECT_DOUBLE_EQ(stored.OrderTotal, 94);
  EXPECT_DOUBLE_EQ(stored.PaymentsTotal, 100);
  EXPECT_EQ(Value("SELECT Note||'/'||PaymentType||'/'||RefundAmount FROM Refund"),
            "Change Amount/Cash/6");
  EXPECT_DOUBLE_EQ(Balance(), 0);

  // Opened again, nothing is left to pay: Pay closes without paying the
  // change a second time.
  App_SaleDialog again(context);
  HeadlessScreen screen(toolkit, again);
  ASSERT_TRUE(again.LoadOrder(key));
  EXPECT_FALSE(again.IsPayable());
  screen.Click("Pay and Finalize");
  EXPECT_TRUE(again.IsEnded());
  EXPECT_EQ(Value("SELECT count(*) FROM Refund"), "1");
  EXPECT_DOUBLE_EQ(Balance(), 0);
}

// The same total everywhere: the cart, the payments screen and the stored
// order, with add-ons, a discount, a return, a tip and a surcharge.
TEST_F(SalePaymentTest, TheCartThePaymentsScreenAndTheOrderShowOneTotal) {
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  Ring(sale, screen);
  screen.Type(kCode, "CH-2");
  screen.PressEnter(kCode);
  SaleCart& cart = sale.Receipt().Cart();
  ASSERT_EQ(cart.Count(), 2);
  cart.DiscountAll(12.5);
  CartRow engraved = cart.Row(0);
  engraved.line.OrderQuantity = 2;
  engraved.line.AddOns = {{"", "", "", "", "Engraving", 2.5}, {"", "", "", "", "Box", 1.15}};
  cart.Add(engraved);
  // A modifier on the engraved rings, priced per ring like an add-on.
  ASSERT_TRUE(cart.AddModifiers(2, {{"", "", "", "", "Rush polish", 0.75}}));
  CartRow back = cart.Row(1);
  back.line.ItemType = "RETURN";
  back.line.OrderQuantity = 1;
  cart.Add(back);
  cart.SetSurcharge(2.5);
  cart.SetTip(10, true, maryKey);
  sale.Receipt().Refresh();
  const std::string shown = sale.Receipt().TotalText("TOTAL:");
  toolkit.ExpectDialog("Payments", [shown](HeadlessScreen& payments) {
    EXPECT_TRUE(payments.Shows("Total Due: " + shown));
    payments.Click("Exact Cash");
    payments.Click("Save");
  });
  toolkit.AnswerMessage(wcsIDYES);  // the receipt
  screen.Click("Pay and Finalize");
  ASSERT_TRUE(sale.IsEnded());
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.SavedKey()), 1);
  EXPECT_EQ(money::Format(stored.OrderTotal), shown);
  EXPECT_EQ(money::Format(stored.PaymentsTotal), shown);
  EXPECT_EQ(stored.OrderStatus, "Settled");
  EXPECT_DOUBLE_EQ(Balance(), 0);
  // The printed receipt shows the same figures, and its lines (the return
  // negative, add-ons on rows of their own) add up to its subtotal.
  ASSERT_NE(toolkit.LastPrint(), nullptr);
  const RecordingPrintDevice& printed = *toolkit.LastPrint();
  const std::vector<std::string> texts = printed.Texts();
  const auto after = [&texts](const std::string& caption) {
    const auto at = std::find(texts.begin(), texts.end(), caption);
    return at == texts.end() || at + 1 == texts.end() ? std::string("(none)") : *(at + 1);
  };
  EXPECT_EQ(after("Total:"), shown);
  EXPECT_EQ(after("Payment:"), shown);
  EXPECT_EQ(after("Balance:"), "0.00");
  EXPECT_EQ(after("Subtotal:"), sale.Receipt().TotalText("SUBTOTAL:"));
  EXPECT_EQ(after("Discount:"), sale.Receipt().TotalText("DISCOUNT:"));
  EXPECT_EQ(after("Tip Amount (10%):"), sale.Receipt().TotalText("TIP AMOUNT"));
  // The AMT column from its caption down to the totals' rule.
  std::vector<double> amounts;
  bool inLines = false;
  for (const auto& item : printed.Items()) {
    if (item.rule) {
      if (inLines && !amounts.empty()) break;
      continue;
    }
    if (item.text == "AMT")
      inLines = true;
    else if (inLines && item.align == wcsTextAlign::kRight && item.rect.left > 400)
      amounts.push_back(std::stod(item.text));
  }
  EXPECT_EQ(amounts.size(), 7u);  // four lines, two add-ons and a modifier
  double sum = 0;
  for (double amount : amounts) sum += amount;
  EXPECT_EQ(money::Format(sum), sale.Receipt().TotalText("SUBTOTAL:"));
}

// A card charge is stored with the held order the moment the gateway
// approves it; one that cannot be stored is voided at once.
TEST_F(SalePaymentTest, ACardChargeThatCannotBeStoredIsVoidedAtOnce) {
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  Ring(sale, screen);
  http.Reply(kApproved);
  http.Reply(kApproved);  // the void
  toolkit.ExpectDialog("Payments", [this](HeadlessScreen& payments) {
    toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
      one.Type("Payment Amount:", "90");
      one.Type("CreditCard Number:", "4111111111111111");
      one.Type("Expiration Date:", "0130");
      one.Click("Authorize and Save");
      one.Click("Cancel");  // the charge was voided: nothing to take
    });
    payments.PickRow("Visa/MC", true);
    payments.Click("Cancel");
  });
  db.SetStatementHook([](std::string_view s, std::string& error) {
    if (s.rfind("INSERT INTO OrderPayment", 0) != 0) return true;
    error = "disk I/O error";
    return false;
  });
  screen.Click("Pay and Finalize");
  db.SetStatementHook({});
  EXPECT_FALSE(sale.IsEnded());
  EXPECT_TRUE(sale.Order().Payments.empty());
  ASSERT_EQ(http.Posts().size(), 2u);
  EXPECT_NE(http.Posts()[1].body.find("x_type=VOID&x_trans_id=T-1001"), std::string::npos);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Card Voided | The card payment of 90.00 could not be stored with the "
                         "order, so it was voided at the card gateway.\ndisk I/O error"});
  // The new order was put on file (held, unpaid) before its card was
  // charged, so the charge carried its number.
  EXPECT_NE(http.Posts()[0].body.find("&x_invoice_num=1&"), std::string::npos);
  EXPECT_EQ(Value("SELECT NativeID||'/'||OrderStatus||'/'||PaymentsTotal FROM OrderHeader"),
            "1/New/0");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "0");
  for (const std::string& line : logged) EXPECT_EQ(line.find("4111"), std::string::npos) << line;
  screen.Click("Exit");  // nothing unsaved is left
  EXPECT_TRUE(sale.IsEnded());
}

// When the order's own save fails after the card was charged, the charge
// stays on file with the held order: nothing is lost and nothing is charged
// twice when the cashier tries again.
TEST_F(SalePaymentTest, AStoredChargeOutlivesAFailedSave) {
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  Ring(sale, screen);
  http.Reply(kApproved);
  PayByCard("90");
  int paymentsStored = 0;
  db.SetStatementHook([&paymentsStored](std::string_view s, std::string& error) {
    if (s.rfind("INSERT INTO OrderPayment", 0) == 0) ++paymentsStored;
    if (paymentsStored == 0 || s.rfind("INSERT INTO OrderDetail", 0) != 0) return true;
    error = "disk I/O error";
    return false;
  });
  screen.Click("Pay and Finalize");
  db.SetStatementHook({});
  EXPECT_FALSE(sale.IsEnded());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error Saving the Cart | disk I/O error"});
  ASSERT_EQ(http.Posts().size(), 1u);  // not voided: it is on file
  EXPECT_EQ(Value("SELECT OrderStatus||'/'||PaymentsTotal FROM OrderHeader"), "New/90");
  EXPECT_EQ(Value("SELECT count(*)||'/'||sum(PaymentAmount) FROM OrderPayment"), "1/90");
  // Tried again: the order settles on the stored charge.
  toolkit.AnswerMessage(wcsIDNO);  // no receipt
  screen.Click("Pay and Finalize");
  EXPECT_TRUE(sale.IsEnded());
  EXPECT_EQ(http.Posts().size(), 1u);
  EXPECT_EQ(Value("SELECT OrderStatus||'/'||PaymentsTotal FROM OrderHeader"), "Settled/90");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "1");
}

TEST_F(SalePaymentTest, AVoidGivesTheCardBackAtTheGatewayOrIsRefused) {
  std::string key;
  {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    Ring(sale, screen);
    http.Reply(kApproved);
    toolkit.ExpectDialog("Payments", [this](HeadlessScreen& payments) {
      payments.Click("Cash 50");
      toolkit.ExpectDialog("Payment", [](HeadlessScreen& one) {
        one.Type("CreditCard Number:", "4111111111111111");
        one.Type("Expiration Date:", "0130");
        one.Click("Authorize and Save");
      });
      payments.PickRow("Visa/MC", true);
      payments.Click("Save");
    });
    toolkit.AnswerMessage(wcsIDYES);  // the receipt
    screen.Click("Pay and Finalize");
    key = sale.SavedKey();
  }
  // The card prints masked, with its authorization.
  ASSERT_NE(toolkit.LastPrint(), nullptr);
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  EXPECT_NE(std::find(printed.begin(), printed.end(), "  Card XXXX1111  Auth: AUTH42"),
            printed.end());
  for (const std::string& text : printed) {
    EXPECT_EQ(text.find("4111111111111111"), std::string::npos);
  }
  EXPECT_EQ(Value("SELECT group_concat(x) FROM (SELECT PaymentType||':'||PaymentAmount||':'||"
                  "PaymentReferenceNo AS x FROM OrderPayment ORDER BY PaymentType)"),
            "Cash:50:,CreditCard:40:XXXX1111");
  EXPECT_EQ(Value("SELECT OrderStatus FROM OrderHeader"), "Settled");

  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  ASSERT_TRUE(sale.LoadOrder(key));
  // The gateway will not void the card: the order stays as it is.
  http.Reply(kDeclined);
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Void Sale");
  EXPECT_EQ(Texts().back(),
            "Void Sale | This sale could not be voided: the card payment of 40.00 (authorization "
            "code AUTH42) could not be voided at the card gateway.\nThis transaction has been "
            "declined.");
  EXPECT_EQ(Value("SELECT OrderStatus FROM OrderHeader"), "Settled");
  // Voided at the gateway: the cash comes back as a refund, the card is noted
  // as voided and not voided again.
  http.Reply(kApproved);
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Void Sale");
  EXPECT_EQ(Value("SELECT OrderStatus FROM OrderHeader"), "Voided");
  EXPECT_EQ(Value("SELECT GatewayCancelAuthorizationCode<>'' FROM OrderPayment WHERE "
                  "PaymentType='CreditCard'"),
            "1");
  EXPECT_EQ(Value("SELECT group_concat(PaymentType||':'||RefundAmount||':'||Note) FROM Refund"),
            "Cash:50:Order Voided");
  EXPECT_DOUBLE_EQ(Balance(), 0);
  ASSERT_EQ(http.Posts().size(), 3u);
  EXPECT_NE(http.Posts()[2].body.find("x_type=VOID&x_trans_id=T-1001"), std::string::npos);
}

}  // namespace

namespace {

// A drawer set to open when an invoice is paid opens for a sale paid in
// cash, and stays shut for one paid by card.
TEST_F(SalePaymentTest, TheDrawerOpensForCashWhenSetUpTo) {
  SetCashFolder(folder.Path());
  ports::SetDevicePath("COM3", folder.File("com3"));
  CashDrawerSettings drawer;
  drawer.port = "COM3";
  drawer.codes = "27,112,0";
  drawer.openWhenPaid = true;
  ASSERT_TRUE(WriteCashDrawerSettings(drawer));
  context.userName = "mary";
  for (bool cash : {false, true}) {
    SCOPED_TRACE(cash ? "cash" : "card");
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    Ring(sale, screen);
    if (cash) {
      toolkit.ExpectDialog("Payments", [](HeadlessScreen& payments) {
        payments.Click("Exact Cash");
        payments.Click("Save");
      });
    } else {
      http.Reply(kApproved);
      PayByCard("90");
    }
    toolkit.AnswerMessage(wcsIDNO);  // no receipt
    screen.Click("Pay and Finalize");
    EXPECT_TRUE(sale.IsEnded());
    EXPECT_EQ(folders::FileExists(folder.File("com3")), cash);
  }
  EXPECT_EQ(ReadFile(folder.File("com3")), std::string("\x1B\x70\x00", 3));
  EXPECT_NE(ReadFile(DrawerLogFile()).find("Cash Drawer opened by User  mary   (User#  "),
            std::string::npos);
  ports::SetDevicePath("COM3", "");
  SetCashFolder("");
}

}  // namespace
