// Layaway items: their figures, their payments and the hand-over of one paid
// in full, with what they do to the customer's balance and the stock.
#include <gtest/gtest.h>

#include "model/LayawayHandOver.h"
#include "model/OrderHeaderTables.h"
#include "model/PaymentTables.h"
#include "support/ShopFixture.h"

namespace {

class LayawayTest : public ShopFixture {
 protected:
  // Ann's ring on layaway: `quantity` at 10.00, taxed 8 % unless said.
  Layaway Item(double quantity, double discount = 0, double rate = 8) {
    Layaway item;
    item.CustomerID = ann;
    item.ProductID = ring;
    item.Sku = "RING";
    item.Name = "RING";
    item.OrderQuantity = quantity;
    item.UnitPrice = 10;
    item.DiscountRate = discount;
    item.Tax1Rate = rate;
    EXPECT_EQ(Layaway::Save(db, item, message), 1) << message;
    return item;
  }
  OrderPayment Pay(const Layaway& item, double amount) {
    OrderPayment p = Payment("Cash", amount);
    p.CustomerID = item.CustomerID;
    p.LayawayItemID = item.wcsuid;
    return p;
  }
  Layaway Stored(const std::string& key) {
    Layaway item;
    record::LoadByWcsuid(db, item, key);
    return item;
  }
};

// The item's total is the line routine's: 2 at 10.00 taxed 1.60 is 21.60,
// 19.60 with 10 % off; a price with VAT included holds its VAT.
TEST_F(LayawayTest, TheItemTotalIsTheLineRoutines) {
  EXPECT_DOUBLE_EQ(Item(2).ItemTotal, 21.6);
  EXPECT_DOUBLE_EQ(Item(2).Tax1Amount, 1.6);
  EXPECT_DOUBLE_EQ(Item(2, 10).ItemTotal, 19.6);
  EXPECT_DOUBLE_EQ(Item(2, 0, 0).ItemTotal, 20);
  Layaway vat;
  vat.CustomerID = ann;
  vat.ProductID = ring;
  vat.Sku = "RING";
  vat.OrderQuantity = 1;
  vat.UnitPrice = 12;
  vat.VATIncluded = "Y";
  vat.VATAmountPerUnit = 2;
  ASSERT_EQ(Layaway::Save(db, vat, message), 1) << message;
  EXPECT_DOUBLE_EQ(vat.ItemTotal, 12);
  EXPECT_DOUBLE_EQ(vat.Tax1Amount, 2);
  // The record's checks.
  Layaway none = vat;
  none.wcsuid.clear();
  none.OrderQuantity = 0;
  EXPECT_EQ(Layaway::Save(db, none, message), 0);
  EXPECT_EQ(message, "Quantity cannot be zero");
}

// An item with a payment on it is not deleted until the payment is.
TEST_F(LayawayTest, AnItemIsDeletedOnlyWithoutPayments) {
  const Layaway item = Item(2);
  OrderPayment five = Pay(item, 5);
  ASSERT_EQ(OrderPayment::Save(db, five, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stored(item.wcsuid).PaymentsTotal, 5);
  EXPECT_EQ(Layaway::Delete(db, item.wcsuid, message), 0);
  EXPECT_EQ(message, kLayawayHasPayments);
  ASSERT_EQ(OrderPayment::Delete(db, five.wcsuid, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stored(item.wcsuid).PaymentsTotal, 0);
  EXPECT_EQ(Layaway::Delete(db, item.wcsuid, message), 1) << message;
  EXPECT_TRUE(record::LoadAll<Layaway>(db).empty());
  EXPECT_DOUBLE_EQ(Balance(ann), 0);
}

// An instalment above what is still owed is refused, and changes nothing.
TEST_F(LayawayTest, AnInstalmentAboveWhatIsOwedIsRefused) {
  const Layaway item = Item(2);
  OrderPayment first = Pay(item, 20);
  ASSERT_EQ(OrderPayment::Save(db, first, message), 1) << message;
  OrderPayment over = Pay(item, 2);
  EXPECT_EQ(OrderPayment::Save(db, over, message), 0);
  EXPECT_EQ(message, "This payment is more than the 1.60 still owed on this layaway item");
  EXPECT_DOUBLE_EQ(Balance(ann), -20);
  EXPECT_DOUBLE_EQ(Stored(item.wcsuid).PaymentsTotal, 20);
  // Raising a stored instalment past the total is refused the same way.
  first.PaymentAmount = 21.61;
  EXPECT_EQ(OrderPayment::Save(db, first, message), 0);
  OrderPayment rest = Pay(item, 1.6);
  ASSERT_EQ(OrderPayment::Save(db, rest, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stored(item.wcsuid).Remaining(), 0);
  EXPECT_DOUBLE_EQ(Balance(ann), -21.6);
  // The figures of an item cannot fall below what is paid on it.
  Layaway cheaper = Stored(item.wcsuid);
  cheaper.OrderQuantity = 1;
  EXPECT_EQ(Layaway::Save(db, cheaper, message), 0);
  EXPECT_EQ(message, "The item's total cannot be less than what is paid on it");
}

// Paid in full, the item becomes a settled sale whose payments are the
// instalments: the balance ends where it started, the stock moves once.
TEST_F(LayawayTest, TheHandOverIsASettledSaleOfTheInstalments) {
  const Layaway item = Item(2);
  std::string order;
  OrderPayment first = Pay(item, 10);
  ASSERT_EQ(OrderPayment::Save(db, first, message), 1) << message;
  EXPECT_EQ(HandOverLayaway(db, item.wcsuid, context, order, message), 0);
  EXPECT_EQ(message, "This layaway item has not been paid in full: 11.60 is still owed");
  OrderPayment rest = Pay(item, 11.6);
  ASSERT_EQ(OrderPayment::Save(db, rest, message), 1) << message;
  EXPECT_DOUBLE_EQ(Balance(ann), -21.6);
  EXPECT_DOUBLE_EQ(Stock(ring), 10);  // on layaway, still in the shop

  testsupport::ExpectAllOrNothing(db, "a layaway item handed over", [&] {
    return HandOverLayaway(db, item.wcsuid, context, order, message);
  });
  EXPECT_DOUBLE_EQ(Balance(ann), 0);
  EXPECT_DOUBLE_EQ(Stock(ring), 8);
  OrderHeader sale;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, sale, order), 1);
  EXPECT_EQ(sale.OrderStatus, "Settled");
  EXPECT_EQ(sale.CustomerID, ann);
  EXPECT_EQ(sale.ReferenceType, kLayawayReference);
  EXPECT_DOUBLE_EQ(sale.OrderTotal, 21.6);
  EXPECT_DOUBLE_EQ(sale.PaymentsTotal, 21.6);
  ASSERT_EQ(sale.Payments.size(), 2u);
  ASSERT_EQ(sale.Lines.size(), 1u);
  EXPECT_DOUBLE_EQ(sale.Lines[0].OrderQuantity, 2);
  EXPECT_DOUBLE_EQ(sale.Lines[0].Tax1Amount, 1.6);
  EXPECT_TRUE(record::LoadAll<Layaway>(db).empty());
  // Handed over once.
  EXPECT_EQ(HandOverLayaway(db, item.wcsuid, context, order, message), 0);
  EXPECT_EQ(message, kLayawayGone);
}

// A payment of a layaway item and the item's deletion are all or nothing.
TEST_F(LayawayTest, ThePaymentsOfAnItemAreAllOrNothing) {
  const Layaway item = Item(1);
  OrderPayment p = Pay(item, 4);
  testsupport::ExpectAllOrNothing(db, "a layaway payment", [&] {
    OrderPayment attempt = p;
    return OrderPayment::Save(db, attempt, message);
  });
  const Layaway other = Item(1);
  testsupport::ExpectAllOrNothing(db, "a layaway item deleted",
                                  [&] { return Layaway::Delete(db, other.wcsuid, message); });
}

}  // namespace
