// The cart's figures: the pricing edge cases, the row commands and one total
// for the cart and the stored order.
#include <gtest/gtest.h>

#include <vector>

#include "model/OrderHeaderTables.h"
#include "platform/Money.h"
#include "sales/SaleCart.h"
#include "sales/wcsRestaurantSalesReceipt.h"
#include "support/ShopFixture.h"

namespace {

CartRow Row(double quantity, double price, double rate1, double discount,
            const std::string& itemType = "SALE") {
  CartRow row;
  row.line.ItemType = itemType;
  row.line.Name = "Item";
  row.line.OrderQuantity = quantity;
  row.line.UnitPrice = price;
  row.line.Tax1Rate = rate1;
  row.line.DiscountRate = discount;
  return row;
}

// The pricing rules, one cart each.
TEST(SaleCartTest, PricingEdgeCases) {
  struct Case {
    const char* what;
    std::vector<CartRow> rows;
    double tipValue;
    bool tipPercent;
    double surcharge;
    double subtotal, tax, discount, tip, total;
  };
  CartRow vat = Row(3, 4, 0, 0);
  vat.line.VATIncluded = "Y";
  vat.line.VATAmountPerUnit = 0.5;
  CartRow exempt = Row(2, 10, 5, 10);
  exempt.line.IsTaxExempt = "Y";
  CartRow withAddOns = Row(2, 10, 5, 0);
  withAddOns.line.AddOns = {{"", "", "", "", "Engraving", 2.5}, {"", "", "", "", "Box", 1}};
  CartRow hundred = Row(2, 10, 5, 0);
  hundred.line.DiscountRate = 100;
  CartRow tipBase = Row(1, 100, 8, 5);
  const Case cases[] = {
      {"price 10 x 2, rates 5/0/0, discount 10", {Row(2, 10, 5, 10)}, 0, false, 0, 20, 1, 2, 0, 19},
      {"the same as a return", {Row(2, 10, 5, 10, "RETURN")}, 0, false, 0, -20, -1, -2, 0, -19},
      {"VAT 0.50 x 3 included in a price of 4", {vat}, 0, false, 0, 12, 1.5, 0, 0, 12},
      {"tax exempt: discounted, untaxed", {exempt}, 0, false, 0, 20, 0, 2, 0, 18},
      {"price 0", {Row(2, 0, 5, 10)}, 0, false, 0, 0, 0, 0, 0, 0},
      {"a negative price lowers the subtotal", {Row(2, -5, 5, 10)}, 0, false, 0, -10, 0, 0, 0, -10},
      {"discount 100: taxes on the full amount", {hundred}, 0, false, 0, 20, 1, 20, 0, 1},
      {"add-ons per unit times the quantity", {withAddOns}, 0, false, 0, 27, 1.35, 0, 0, 28.35},
      {"a 10 % tip on 100, tax 8, discount 5", {tipBase}, 10, true, 0, 100, 8, 5, 10.3, 113.3},
      {"a tip amount and a surcharge", {Row(1, 10, 0, 0)}, 2, false, 1.5, 10, 0, 0, 2, 13.5},
      {"a tip of a cent counts as none", {Row(1, 10, 0, 0)}, 0.01, false, 0, 10, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaleCart cart;
    for (const CartRow& row : c.rows) cart.Add(row);
    cart.SetTip(c.tipValue, c.tipPercent, "");
    cart.SetSurcharge(c.surcharge);
    const CartTotals t = cart.Totals();
    EXPECT_NEAR(t.subtotal, c.subtotal, 1e-9);
    EXPECT_NEAR(t.tax, c.tax, 1e-9);
    EXPECT_NEAR(t.discount, c.discount, 1e-9);
    EXPECT_NEAR(t.tip, c.tip, 1e-9);
    EXPECT_NEAR(t.total, c.total, 1e-9);
  }
}

TEST(SaleCartTest, RowCommands) {
  SaleCart cart;
  cart.Add(Row(1, 10, 0, 0));
  CartRow card = Row(1, 25, 0, 0);
  card.quantityLocked = true;
  cart.Add(card);
  cart.Add(Row(1, 4, 0, 5, "RETURN"));
  EXPECT_FALSE(cart.Decrease(0));  // never below 1
  EXPECT_TRUE(cart.Increase(0));
  EXPECT_TRUE(cart.Increase(0));
  EXPECT_TRUE(cart.Decrease(0));
  EXPECT_EQ(cart.Rows()[0].Quantity(), 2);
  EXPECT_FALSE(cart.Increase(1));  // a gift card stays one
  EXPECT_FALSE(cart.SetPrice(1, 1));
  EXPECT_FALSE(cart.SetQuantity(0, 0));
  EXPECT_TRUE(cart.SetQuantity(0, 3));
  cart.DiscountAll(10);
  EXPECT_EQ(cart.Rows()[0].line.DiscountRate, 10);
  EXPECT_EQ(cart.Rows()[1].line.DiscountRate, 0);  // gift cards take no discount
  EXPECT_EQ(cart.Rows()[2].line.DiscountRate, 5);  // returns keep theirs
  cart.Remove(1);
  ASSERT_EQ(cart.Count(), 2);
  EXPECT_TRUE(cart.Changed());
  EXPECT_NEAR(cart.Totals().total, 30 - 3 - (4 - 0.2), 1e-9);
}

// A rate of 0.3333 % on many lines: the cart's total, the order's computed
// total and the stored OrderTotal are the same cent.
class SaleCartStoreTest : public ShopFixture {};

TEST_F(SaleCartStoreTest, TheCartAndTheStoredOrderShowOneTotal) {
  SaleCart cart;
  for (int i = 0; i < 7; ++i) {
    CartRow row = Row(3, 3.335, 7.125, 0);
    row.line.ProductID = ring;
    row.line.Sku = "RING";
    if (i == 2) row.line.AddOns = {{"", "", "", "", "Engraving", 1.115}};
    if (i == 3) row.line.ItemType = "RETURN";
    cart.Add(row);
  }
  cart.DiscountAll(12.5);
  cart.SetTip(15, true, "");
  cart.SetSurcharge(0.555);
  const CartTotals shown = cart.Totals();

  OrderHeader order;
  order.OrderDate = "20261213";
  order.CustomerID = ann;
  cart.ToOrder(order);
  ASSERT_EQ(OrderHeader::Save(db, order, true, message, {}), 1) << message;
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, order.wcsuid), 1);
  EXPECT_NEAR(stored.OrderTotal, shown.total, 1e-9);
  EXPECT_NEAR(money::RoundCents(order.OrderTotal), shown.total, 1e-9);

  // Loaded back into a cart, the figures are the same.
  SaleCart again;
  again.FromOrder(stored);
  EXPECT_FALSE(again.Changed());
  const CartTotals reloaded = again.Totals();
  EXPECT_NEAR(reloaded.total, shown.total, 1e-9);
  EXPECT_NEAR(reloaded.tip, shown.tip, 1e-9);
  EXPECT_NEAR(reloaded.surcharge, shown.surcharge, 1e-9);
}

// A double click on a line, or on one of its add-ons, names the line to the
// sale screen (which opens the price change); the quantity cell takes typing
// instead, and a read-only cart does nothing.
TEST(SaleCartReceiptTest, ADoubleClickOnALineNamesItsCartRow) {
  wcsRestaurantSalesReceipt receipt;
  CartRow ring = Row(1, 10, 0, 0);
  ring.line.AddOns = {{"", "", "", "", "Engraving", 2.5}};
  receipt.Cart().Add(ring);
  receipt.Cart().Add(Row(2, 4, 0, 0));
  receipt.Refresh();
  std::vector<int> activated;
  receipt.SetOnActivate([&activated](int row) { activated.push_back(row); });
  wcsGrid& grid = receipt.Grid();
  ASSERT_EQ(grid.RowCount(), 3);
  const int qty = grid.ColumnIndex("Qty");
  const int price = grid.ColumnIndex("Price");
  EXPECT_TRUE(grid.ActivateFromUser(0, 0));
  EXPECT_TRUE(grid.ActivateFromUser(1, 0));  // the add-on row: its line
  EXPECT_TRUE(grid.ActivateFromUser(2, price));
  EXPECT_FALSE(grid.ActivateFromUser(2, qty));
  EXPECT_FALSE(grid.ActivateFromUser(3, 0));
  EXPECT_EQ(activated, (std::vector<int>{0, 0, 1}));
  receipt.SetEditable(false);
  EXPECT_FALSE(grid.ActivateFromUser(0, 0));
  EXPECT_EQ(activated.size(), 3u);
}

}  // namespace
