// The cart's figures: the pricing edge cases, the row commands and one total
// for the cart and the stored order.
#include <gtest/gtest.h>

#include <string>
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
    double subtotal, tax, discount, tip, total, vat;
  };
  CartRow vat = Row(3, 4, 0, 0);
  vat.line.VATIncluded = "Y";
  vat.line.VATAmountPerUnit = 0.5;
  CartRow vatOff = Row(1, 12, 0, 20);
  vatOff.line.VATIncluded = "Y";
  vatOff.line.VATAmountPerUnit = 2;
  CartRow exempt = Row(2, 10, 5, 10);
  exempt.line.IsTaxExempt = "Y";
  CartRow withAddOns = Row(2, 10, 5, 0);
  withAddOns.line.AddOns = {{"", "", "", "", "Engraving", 2.5}, {"", "", "", "", "Box", 1}};
  CartRow hundred = Row(2, 10, 5, 0);
  hundred.line.DiscountRate = 100;
  CartRow tipBase = Row(1, 100, 8, 5);
  const Case cases[] = {
      {"price 10 x 2, rates 5/0/0, discount 10",
       {Row(2, 10, 5, 10)},
       0,
       false,
       0,
       20,
       1,
       2,
       0,
       19,
       0},
      {"the same as a return", {Row(2, 10, 5, 10, "RETURN")}, 0, false, 0, -20, -1, -2, 0, -19, 0},
      // VAT the price holds is no tax on top: shown apart, not added.
      {"VAT 0.50 x 3 included in a price of 4", {vat}, 0, false, 0, 12, 0, 0, 0, 12, 1.5},
      {"12.00 holding 2.00 VAT, 20 % off, holds 1.60",
       {vatOff},
       0,
       false,
       0,
       12,
       0,
       2.4,
       0,
       9.6,
       1.6},
      {"tax exempt: discounted, untaxed", {exempt}, 0, false, 0, 20, 0, 2, 0, 18, 0},
      {"price 0", {Row(2, 0, 5, 10)}, 0, false, 0, 0, 0, 0, 0, 0, 0},
      {"a negative price lowers the subtotal",
       {Row(2, -5, 5, 10)},
       0,
       false,
       0,
       -10,
       0,
       0,
       0,
       -10,
       0},
      {"discount 100: taxes on the full amount", {hundred}, 0, false, 0, 20, 1, 20, 0, 1, 0},
      {"add-ons per unit times the quantity", {withAddOns}, 0, false, 0, 27, 1.35, 0, 0, 28.35, 0},
      {"a 10 % tip on 100, tax 8, discount 5", {tipBase}, 10, true, 0, 100, 8, 5, 10.3, 113.3, 0},
      {"a 10 % tip on 12.00 holding VAT, 20 % off: on what is paid",
       {vatOff},
       10,
       true,
       0,
       12,
       0,
       2.4,
       0.96,
       10.56,
       1.6},
      {"a tip amount and a surcharge", {Row(1, 10, 0, 0)}, 2, false, 1.5, 10, 0, 0, 2, 13.5, 0},
      {"a tip of a cent counts as none", {Row(1, 10, 0, 0)}, 0.01, false, 0, 10, 0, 0, 0, 10, 0},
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
    EXPECT_NEAR(t.includedTax, c.vat, 1e-9);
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

// Sets the pricing rule for one test and puts the one in force back.
class WithPricingRule {
 public:
  explicit WithPricingRule(bool taxDiscountedPrice) : before_(CurrentPricingRule()) {
    SetPricingRule(PricingRule{taxDiscountedPrice});
  }
  ~WithPricingRule() { SetPricingRule(before_); }

 private:
  PricingRule before_;
};

// One rounding everywhere: the cart, the stored lines, the stored order and
// the order loaded back show the same tax and total to the cent.
TEST_F(SaleCartStoreTest, TheCartAndTheStoredLinesAgreeOnEveryCentOfTax) {
  struct Case {
    const char* what;
    int lines, quantity;
    bool discounted;  // taxes on the discounted price
    double discountRate;
    const char* tax;
    const char* total;
  };
  const Case cases[] = {
      {"3 x 1.00 at 7.25 % on three lines", 3, 1, false, 0, "0.21", "3.21"},
      {"3 x 1.00 at 7.25 % on one line", 1, 3, false, 0, "0.22", "3.22"},
      {"10 % off, taxes before the discount", 3, 1, false, 10, "0.21", "2.91"},
      // 0.90 at 7.25 % is 0.06525: 0.07 a line.
      {"10 % off, taxes on the discounted price", 3, 1, true, 10, "0.21", "2.91"},
      // 2.70 at 7.25 % is 0.19575.
      {"10 % off one line of 3, taxes on the discounted price", 1, 3, true, 10, "0.20", "2.90"},
      {"50 % off, taxes on the discounted price", 3, 1, true, 50, "0.12", "1.62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WithPricingRule rule(c.discounted);
    SaleCart cart;
    for (int i = 0; i < c.lines; ++i) {
      CartRow row = Row(c.quantity, 1, 7.25, 0);
      row.line.ProductID = ring;
      cart.Add(row);
    }
    if (c.discountRate > 0) cart.DiscountAll(c.discountRate);
    const CartTotals shown = cart.Totals();
    EXPECT_EQ(money::Format(shown.tax), c.tax);
    EXPECT_EQ(money::Format(shown.total), c.total);

    OrderHeader order;
    order.OrderDate = "20261213";
    order.CustomerID = ann;
    cart.ToOrder(order);
    ASSERT_EQ(OrderHeader::Save(db, order, true, message, {}), 1) << message;
    const std::string byOrder = " FROM OrderDetail WHERE OrderID='" + order.wcsuid + "'";
    // What the reports add up: the stored taxes of the lines.
    EXPECT_EQ(money::Format(
                  text::ToDouble(Value("SELECT sum(Tax1Amount+Tax2Amount+Tax3Amount)" + byOrder))),
              c.tax);
    EXPECT_EQ(money::Format(text::ToDouble(
                  Value("SELECT OrderTotal FROM OrderHeader WHERE wcsuid='" + order.wcsuid + "'"))),
              c.total);
    OrderHeader stored;
    ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, order.wcsuid), 1);
    SaleCart again;
    again.FromOrder(stored);
    EXPECT_EQ(money::Format(again.Totals().tax), c.tax);
    EXPECT_EQ(money::Format(again.Totals().total), c.total);
    OrderTotals computed;
    ASSERT_TRUE(ComputeOrderTotals(stored, computed));
    EXPECT_EQ(money::Format(computed.tax), c.tax);
    EXPECT_EQ(money::Format(computed.total), c.total);
  }
}

// The cart on the sale screen: the VAT that prices hold shows under its own
// caption, and only when there is some; the taxes on top stay under "TAX:".
TEST(SaleCartReceiptTest, VatThePricesHoldShowsApartFromTheTax) {
  wcsRestaurantSalesReceipt receipt;
  receipt.Cart().Add(Row(1, 10, 5, 0));
  receipt.Refresh();
  EXPECT_FALSE(receipt.ShowsTotal("VAT included:"));
  EXPECT_EQ(receipt.TotalText("TAX:"), "0.50");
  EXPECT_EQ(receipt.TotalText("TOTAL:"), "10.50");

  CartRow vat = Row(1, 12, 0, 0);
  vat.line.VATIncluded = "Y";
  vat.line.VATAmountPerUnit = 2;
  receipt.Cart().Add(vat);
  receipt.Cart().DiscountAll(20);
  receipt.Refresh();
  EXPECT_TRUE(receipt.ShowsTotal("VAT included:"));
  EXPECT_EQ(receipt.TotalText("VAT included:"), "1.60");
  EXPECT_EQ(receipt.TotalText("TAX:"), "0.50");  // taken before the discount
  EXPECT_EQ(receipt.TotalText("DISCOUNT:"), "4.40");
  EXPECT_EQ(receipt.TotalText("TOTAL:"), "18.10");

  receipt.Cart().Remove(1);
  receipt.Refresh();
  EXPECT_FALSE(receipt.ShowsTotal("VAT included:"));
  EXPECT_EQ(receipt.TotalText("VAT included:"), "0.00");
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
