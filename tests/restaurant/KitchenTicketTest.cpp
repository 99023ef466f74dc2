// The kitchen ticket a restaurant sale sends after every save: what the
// lines have not sent yet, printed on the kitchen printer, then recorded as
// sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/SettingsTables.h"
#include "printing/SaleReceipt.h"
#include "printing/wcsPrinterRecordManager.h"
#include "restaurant/KitchenTicket.h"
#include "restaurant/RestaurantSalePolicy.h"
#include "sales/FakeSaleQuestions.h"
#include "support/HeadlessTest.h"
#include "support/ShopFixture.h"

namespace {

// The cashier's side prints on the recording printer, as the sale screen does.
class PrintingQuestions : public FakeSaleQuestions {
 public:
  bool PrintKitchenTicket(const KitchenTicket& ticket) override {
    FakeSaleQuestions::PrintKitchenTicket(ticket);
    return printKitchenTickets && ::PrintKitchenTicket(ticket);
  }
};

class KitchenTicketTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    wcsToolkit::SetCurrent(&toolkit);
    record::Declare<FloorLayoutItem>(db);
    BusinessProfile shop;
    BusinessProfile::LoadFirst(db, shop);
    shop.locationnumber = "1";
    shop.companyname = "Stone Grill";
    shop.companyaddress = "1 Main Street";
    shop.companycity = "Springfield";
    ASSERT_EQ(record::Save(db, shop, message), 1) << message;
    SetPrintersFile(folder.File("wcsPrinters.dat"));
  }
  void TearDown() override {
    wcsToolkit::SetCurrent(nullptr);
    for (const std::string& failure : toolkit.Failures()) ADD_FAILURE() << failure;
  }

  // Two soups, and a steak with two modifiers, at table 4.
  OrderHeader SaveOrder() {
    OrderDetail soup = Line(ring, 2, 4);
    soup.Name = "Soup";
    OrderDetail steak = Line(ring, 1, 20);
    steak.Name = "Steak";
    steak.AddOns = {{"", "", "", "", "Medium rare", 0}, {"", "", "", "", "No salt", 0}};
    OrderHeader order = Order(ann, {soup, steak});
    EXPECT_EQ(Save(order, false), 1) << message;
    FloorLayoutItem table;
    table.Name = "Table 4";
    table.ActionName = "Table4";
    table.OrderID = order.wcsuid;
    EXPECT_EQ(record::Save(db, table, message), 1) << message;
    return order;
  }
  OrderHeader Stored(const std::string& key) {
    OrderHeader order;
    EXPECT_EQ(OrderHeader::LoadByWcsuid(db, order, key), 1);
    return order;
  }
  std::string Sent() {
    return Value("SELECT group_concat(Name||':'||OrderQuantityPrintedToKitchen) FROM OrderDetail");
  }
  std::vector<std::string> Printed() const {
    return toolkit.LastPrint() ? toolkit.LastPrint()->Texts() : std::vector<std::string>{};
  }
  // The restaurant's step after a save, as the sale controller calls it.
  void AfterSave(const std::string& key) { policy.AfterSave(db, Stored(key), questions); }

  HeadlessToolkit toolkit;
  RestaurantSalePolicy policy;
  PrintingQuestions questions;
};

TEST_F(KitchenTicketTest, ASecondSaveSendsOnlyWhatWasAdded) {
  OrderHeader order = SaveOrder();
  AfterSave(order.wcsuid);
  std::vector<std::string> texts = Printed();
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, texts.end()),
            (std::vector<std::string>{"Table: Table 4", "Order Number: " + order.NativeID,
                                      "Customer: Ann Lee", "04/02/2026 10:30:00", "2", "Soup", "1",
                                      "Steak", "       > Medium rare", "       > No salt"}));
  // The quantity is centred in a column as wide as "8888".
  const auto& items = toolkit.LastPrint()->Items();
  const auto two = std::find_if(items.begin(), items.end(), [](auto& i) { return i.text == "2"; });
  EXPECT_EQ(two->rect.width, 40);
  EXPECT_EQ(two->align, wcsTextAlign::kCenter);
  EXPECT_EQ((two + 1)->rect.left, two->rect.left + 40);
  EXPECT_EQ(Sent(), "Soup:2,Steak:1");

  // One more soup and a salad: only they go to the kitchen, on a ticket
  // that tells when it was printed.
  clock.Set({2026, 4, 2, 11, 45, 10, 0});
  order = Stored(order.wcsuid);
  order.Lines[0].OrderQuantity = 3;
  OrderDetail salad = Line(ring, 1, 6);
  salad.Name = "Salad";
  order.Lines.push_back(salad);
  ASSERT_EQ(Save(order, false), 1) << message;
  AfterSave(order.wcsuid);
  texts = Printed();
  EXPECT_EQ(texts[6], "04/02/2026 11:45:10");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 7, texts.end()),
            (std::vector<std::string>{"1", "Soup", "1", "Salad"}));
  EXPECT_EQ(Sent(), "Soup:3,Steak:1,Salad:1");

  // Nothing new: no ticket at all.
  AfterSave(order.wcsuid);
  EXPECT_EQ(questions.kitchenTickets.size(), 2u);
  EXPECT_TRUE(questions.told.empty());
}

TEST_F(KitchenTicketTest, AnOrderWithoutTableOrCustomerNamesTheWalkInCustomer) {
  OrderDetail soup = Line(ring, 1, 4);
  soup.Name = "Soup";
  const KitchenTicket ticket = MakeKitchenTicket(db, Order("", {soup}));
  EXPECT_EQ(ticket.table, "");
  EXPECT_EQ(ticket.customerName, "Walk-in Customer");
  ASSERT_EQ(ticket.lines.size(), 1u);
  EXPECT_EQ(ticket.lines[0].quantity, 1);
}

TEST_F(KitchenTicketTest, LinesCountAsSentOnlyOnceTheTicketPrinted) {
  const OrderHeader order = SaveOrder();
  // A cancelled print sends nothing and says nothing more.
  toolkit.CancelNextPrint();
  AfterSave(order.wcsuid);
  EXPECT_EQ(Sent(), "Soup:0,Steak:0");
  EXPECT_TRUE(toolkit.Transcript().empty());
  EXPECT_TRUE(questions.told.empty());

  // Marking the lines sent is one write: all of them or none, and it moves
  // the order's change stamp.
  const OrderHeader stored = Stored(order.wcsuid);
  const std::string stamp = OrderHeader::ChangeStamp(db, order.wcsuid);
  testsupport::ExpectAllOrNothing(db, "marking the ticket's lines sent", [&] {
    std::string error;
    return MarkSentToKitchen(db, stored, error) ? 1 : 0;
  });
  EXPECT_EQ(Sent(), "Soup:2,Steak:1");
  EXPECT_NE(OrderHeader::ChangeStamp(db, order.wcsuid), stamp);
}

TEST_F(KitchenTicketTest, APrintedTicketThatCannotBeRecordedIsSaid) {
  const OrderHeader order = SaveOrder();
  db.SetStatementHook([](std::string_view statement, std::string& error) {
    if (statement.rfind("UPDATE OrderDetail", 0) != 0) return true;
    error = "disk I/O error";
    return false;
  });
  AfterSave(order.wcsuid);
  db.SetStatementHook({});
  EXPECT_EQ(questions.kitchenTickets.size(), 1u);
  EXPECT_EQ(questions.told,
            (std::vector<std::string>{"Database Error | The kitchen ticket printed, but could not "
                                      "be marked as sent: disk I/O error"}));
  EXPECT_EQ(Sent(), "Soup:0,Steak:0");
}

}  // namespace
