// The money arithmetic of a line, an order and a quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/OrderTotals.h"

namespace {

OrderDetail Line(double quantity, double price, double rate1, double discount,
                 const std::string& itemType = "SALE") {
  OrderDetail line;
  line.ItemType = itemType;
  line.OrderQuantity = quantity;
  line.UnitPrice = price;
  line.Tax1Rate = rate1;
  line.DiscountRate = discount;
  return line;
}

TEST(OrderTotalsTest, EachLineAddsItsAmountTaxesAndDiscount) {
  struct Case {
    const char* what;
    OrderDetail line;
    double tax1, tax2, tax3, discount, total;
  };
  OrderDetail vat = Line(3, 4, 0, 0);
  vat.VATIncluded = "Y";
  vat.VATAmountPerUnit = 0.5;
  vat.Tax2Rate = 8;  // rates do not apply with VAT included
  OrderDetail exempt = Line(2, 10, 5, 10);
  exempt.IsTaxExempt = "Y";
  OrderDetail threeTaxes = Line(2, 10, 5, 0);
  threeTaxes.Tax2Rate = 2;
  threeTaxes.Tax3Rate = 1;
  threeTaxes.AddOnsPricePerUnit = 2.5;
  OrderDetail negative = Line(2, -5, 5, 10);
  OrderDetail fraction = Line(2.5, 10, 10, 0);
  const Case cases[] = {
      {"price 10, quantity 2, tax 5 %, discount 10 %", Line(2, 10, 5, 10), 1, 0, 0, 2, 19},
      {"the same line returned", Line(2, 10, 5, 10, "RETURN"), 1, 0, 0, 2, -19},
      {"return word in other letters", Line(2, 10, 5, 10, "return"), 1, 0, 0, 2, -19},
      // The price holds its VAT: 3 × 4 = 12, of which 1.50 is VAT.
      {"VAT included", vat, 1.5, 0, 0, 0, 12},
      {"tax exempt: discounted, untaxed", exempt, 0, 0, 0, 2, 18},
      {"three taxes on price and add-ons", threeTaxes, 1.25, 0.5, 0.25, 0, 27},
      {"discount of 100 %: taxes still on the full amount", Line(2, 10, 5, 100), 1, 0, 0, 20, 1},
      {"price 0", Line(2, 0, 5, 10), 0, 0, 0, 0, 0},
      {"negative price: no tax, no discount", negative, 0, 0, 0, 0, -10},
      {"taxes on the whole quantity, amount on the quantity", fraction, 2, 0, 0, 0, 27},
      {"a stored discount above 100 % counts as none", Line(1, 10, 0, 150), 0, 0, 0, 0, 10},
      {"a negative discount counts as none", Line(1, 10, 0, -10), 0, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LineFigures f = ComputeOrderLine(c.line);
    EXPECT_NEAR(f.taxes.tax1, c.tax1, 1e-9);
    EXPECT_NEAR(f.taxes.tax2, c.tax2, 1e-9);
    EXPECT_NEAR(f.taxes.tax3, c.tax3, 1e-9);
    EXPECT_NEAR(f.taxes.discount, c.discount, 1e-9);
    EXPECT_NEAR(f.total, c.total, 1e-9);
  }
}

TEST(OrderTotalsTest, TheOrderAddsItsLinesGratuityAndSurcharge) {
  OrderHeader order;
  order.GratuityAmount = 3;
  order.SurchargeAmount = 1.5;
  order.Lines = {Line(2, 10, 5, 10), Line(1, 4, 5, 0, "RETURN"), Line(1, 0, 5, 0)};
  OrderTotals totals;
  ASSERT_TRUE(ComputeOrderTotals(order, totals));
  EXPECT_NEAR(totals.subtotal, 16, 1e-9);  // 20 − 4
  EXPECT_NEAR(totals.tax, 0.8, 1e-9);      // 1 − 0.2
  EXPECT_NEAR(totals.discount, 2, 1e-9);
  EXPECT_NEAR(totals.gratuity, 3, 1e-9);
  EXPECT_NEAR(totals.surcharge, 1.5, 1e-9);
  EXPECT_NEAR(totals.total, 19.3, 1e-9);
  EXPECT_NEAR(order.OrderTotal, 19.3, 1e-9);
  // Each line keeps its taxes; a return line's are kept positive, so that
  // reports subtracting return taxes do not count them twice.
  EXPECT_NEAR(order.Lines[0].Tax1Amount, 1, 1e-9);
  EXPECT_NEAR(order.Lines[1].Tax1Amount, 0.2, 1e-9);
  EXPECT_NEAR(order.Lines[2].Tax1Amount, 0, 1e-9);

  // The total is a sum of cents: what is stored, shown and paid.
  OrderHeader fine;
  fine.Lines = {Line(1, 0.333, 0, 0)};
  ASSERT_TRUE(ComputeOrderTotals(fine));
  EXPECT_DOUBLE_EQ(fine.OrderTotal, 0.33);
}

// A price with VAT included already holds its VAT: the order stores the VAT
// of what the customer pays (after the discount) as the line's tax, keeps it
// apart from the taxes added on top and does not add it to the total; a
// return of such a line gives back its price.
TEST(OrderTotalsTest, VatIncludedInThePriceIsNotAddedAgain) {
  OrderDetail vat = Line(3, 4, 0, 10);
  vat.VATIncluded = "Y";
  vat.VATAmountPerUnit = 0.5;
  OrderHeader order;
  order.Lines = {vat, Line(1, 10, 5, 0)};
  OrderTotals totals;
  ASSERT_TRUE(ComputeOrderTotals(order, totals));
  EXPECT_NEAR(totals.subtotal, 22, 1e-9);
  EXPECT_NEAR(totals.tax, 0.5, 1e-9);           // added on top of the 10.00
  EXPECT_NEAR(totals.includedTax, 1.35, 1e-9);  // 1.50 less its 10 %
  EXPECT_NEAR(totals.discount, 1.2, 1e-9);
  EXPECT_NEAR(order.OrderTotal, 12 - 1.2 + 10.5, 1e-9);
  EXPECT_NEAR(order.Lines[0].Tax1Amount, 1.35, 1e-9);

  Returns back;
  back.Quantity = 3;
  back.UnitPrice = 4;
  back.VATIncluded = "Y";
  back.VATAmountPerUnit = 0.5;
  EXPECT_NEAR(ComputeReturnAmount(back), 12, 1e-9);
}

TEST(OrderTotalsTest, AnOrderWithoutLinesHasNoTotal) {
  OrderHeader order;
  order.GratuityAmount = 3;
  order.OrderTotal = 42;
  OrderTotals totals;
  totals.total = 7;
  EXPECT_FALSE(ComputeOrderTotals(order, totals));
  EXPECT_EQ(totals.total, 0);
  EXPECT_EQ(order.OrderTotal, 42);
}

TEST(OrderTotalsTest, QuotesCarryNoTaxAndTheQuoteDiscount) {
  QuoteHeader quote;
  quote.DiscountPercent = 10;
  quote.SurchargeAmount = 5;
  QuoteDetail a;
  a.QuoteQuantity = 2;
  a.UnitPrice = 10;
  a.AddOnsPricePerUnit = 3;  // quotes total without add-ons
  a.DiscountRate = 50;       // the quote's percent applies, not the line's
  QuoteDetail b;
  b.QuoteQuantity = 1;
  b.UnitPrice = 5;
  quote.Lines = {a, b};
  const QuoteTotals totals = ComputeQuoteTotals(quote);
  EXPECT_NEAR(totals.subtotal, 25, 1e-9);
  EXPECT_NEAR(totals.discount, 2.5, 1e-9);
  EXPECT_NEAR(totals.total, 27.5, 1e-9);
  EXPECT_NEAR(quote.DiscountAmount, 2.5, 1e-9);
  EXPECT_NEAR(quote.QuoteTotal, 27.5, 1e-9);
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

// The VAT a price holds is the VAT of what the customer pays: a discount
// takes its share of the VAT with it, under either pricing rule.
TEST(OrderTotalsTest, ThePriceHoldsTheVatOfTheAmountAfterDiscount) {
  struct Case {
    const char* what;
    double quantity, price, vatPerUnit, discount;
    double vat;
  };
  const Case cases[] = {
      {"12.00 holding 2.00, no discount", 1, 12, 2, 0, 2},
      {"12.00 holding 2.00, 20 % off", 1, 12, 2, 20, 1.6},
      {"three at 4.00 holding 0.50, 10 % off", 3, 4, 0.5, 10, 1.35},
      {"a third off 1.00 holding 0.17: to the cent", 1, 1, 0.17, 33.3333, 0.11},
      {"100 % off: nothing paid, no VAT held", 2, 12, 2, 100, 0},
  };
  for (const bool discounted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (discounted ? ", taxes on the discounted price" : ""));
      const LineTaxes t =
          ComputeLineTaxes(static_cast<int>(c.quantity), c.price, 0, false, true, c.vatPerUnit, 5,
                           5, 5, c.discount, PricingRule{discounted});
      EXPECT_TRUE(t.included);
      EXPECT_NEAR(t.tax1, c.vat, 1e-9);
      EXPECT_EQ(t.tax2 + t.tax3, 0);
      EXPECT_EQ(t.AddedTax(), 0);
      EXPECT_NEAR(t.IncludedTax(), c.vat, 1e-9);
    }
  }
  // A returned VAT line gives back the VAT it held.
  OrderDetail back = Line(1, 12, 0, 20, "RETURN");
  back.VATIncluded = "Y";
  back.VATAmountPerUnit = 2;
  OrderHeader order;
  order.Lines = {back};
  OrderTotals totals;
  ASSERT_TRUE(ComputeOrderTotals(order, totals));
  EXPECT_NEAR(totals.includedTax, -1.6, 1e-9);
  EXPECT_NEAR(totals.tax, 0, 1e-9);
  EXPECT_NEAR(totals.total, -9.6, 1e-9);
  EXPECT_NEAR(order.Lines[0].Tax1Amount, 1.6, 1e-9);
}

// Each line's taxes are rounded when the line is priced; the order's tax and
// total add up the rounded lines, so the stored lines add up to the order.
TEST(OrderTotalsTest, TheOrderAddsUpItsLinesRoundedTaxes) {
  struct Case {
    const char* what;
    std::vector<OrderDetail> lines;
    double lineTax, tax, discount, total;
  };
  OrderDetail twoTaxes = Line(1, 0.99, 7.25, 0);
  twoTaxes.Tax2Rate = 1.5;  // 0.0717... and 0.0148...: 0.07 + 0.01
  const Case cases[] = {
      {"3 x 1.00 at 7.25 % on one line: 0.2175 is 0.22",
       {Line(3, 1, 7.25, 0)},
       0.22,
       0.22,
       0,
       3.22},
      {"1.00 at 7.25 % on three lines: 0.07 each",
       {Line(1, 1, 7.25, 0), Line(1, 1, 7.25, 0), Line(1, 1, 7.25, 0)},
       0.07,
       0.21,
       0,
       3.21},
      {"two rates on one line, each to the cent", {twoTaxes, twoTaxes}, 0.08, 0.16, 0, 2.14},
      {"a half-cent discount: the total is what the figures show",
       {Line(1, 1.25, 0, 10)},
       0,
       0,
       0.13,
       1.12},
      {"a sale and its return cancel out",
       {Line(1, 1, 7.25, 0), Line(1, 1, 7.25, 0, "RETURN")},
       0.07,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrderHeader order;
    order.Lines = c.lines;
    OrderTotals totals;
    ASSERT_TRUE(ComputeOrderTotals(order, totals));
    EXPECT_NEAR(order.Lines[0].Tax1Amount + order.Lines[0].Tax2Amount, c.lineTax, 1e-9);
    EXPECT_NEAR(totals.tax, c.tax, 1e-9);
    EXPECT_NEAR(totals.discount, c.discount, 1e-9);
    EXPECT_NEAR(totals.total, c.total, 1e-9);
    EXPECT_NEAR(order.OrderTotal, c.total, 1e-9);
    // What the printed figures add up to is the total.
    EXPECT_NEAR(totals.subtotal + totals.tax - totals.discount, totals.total, 1e-9);
    // The same lines summed elsewhere (the cart) give the same figures.
    std::vector<const OrderDetail*> lines;
    for (const OrderDetail& line : order.Lines) lines.push_back(&line);
    const OrderTotals again = SumOrderLines(lines, 0, 0);
    EXPECT_EQ(again.tax, totals.tax);
    EXPECT_EQ(again.total, totals.total);
  }
}

// The shop's choice: taxes on the amount before the discount (the default)
// or after it. The rule reaches every line the routine prices.
TEST(OrderTotalsTest, TaxesOnTheDiscountedPriceWhenTheShopSaysSo) {
  struct Case {
    const char* what;
    OrderDetail line;
    double before, after;  // tax 1 under each rule
  };
  OrderDetail exempt = Line(2, 10, 5, 10);
  exempt.IsTaxExempt = "Y";
  OrderDetail withAddOns = Line(2, 10, 5, 20);
  withAddOns.AddOnsPricePerUnit = 2.5;  // 25 before, 20 after the discount
  const Case cases[] = {
      {"price 10 x 2 at 5 %, 10 % off", Line(2, 10, 5, 10), 1, 0.9},
      {"no discount: the same tax", Line(2, 10, 5, 0), 1, 1},
      {"100 % off: no tax on nothing", Line(2, 10, 5, 100), 1, 0},
      {"price and add-ons", withAddOns, 1.25, 1},
      {"a return", Line(2, 10, 5, 10, "RETURN"), 1, 0.9},
      {"tax exempt either way", exempt, 0, 0},
      {"rounded after the discount: 8.33 x 7.25 %", Line(1, 10, 7.25, 16.7), 0.73, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(ComputeOrderLine(c.line, PricingRule{false}).taxes.tax1, c.before, 1e-9);
    EXPECT_NEAR(ComputeOrderLine(c.line, PricingRule{true}).taxes.tax1, c.after, 1e-9);
  }
  EXPECT_FALSE(CurrentPricingRule().taxDiscountedPrice);  // the default

  // The order under the rule in force: its lines store the lower tax and
  // its total takes it.
  WithPricingRule discounted(true);
  OrderDetail twoRates = Line(2, 10, 5, 10);
  twoRates.Tax2Rate = 2;
  OrderHeader order;
  order.Lines = {twoRates};
  OrderTotals totals;
  ASSERT_TRUE(ComputeOrderTotals(order, totals));
  EXPECT_NEAR(order.Lines[0].Tax1Amount, 0.9, 1e-9);
  EXPECT_NEAR(order.Lines[0].Tax2Amount, 0.36, 1e-9);
  EXPECT_NEAR(totals.tax, 1.26, 1e-9);
  EXPECT_NEAR(order.OrderTotal, 20 - 2 + 1.26, 1e-9);
  // A stand-alone return is worth what its sale cost under the same rule.
  Returns back;
  back.Quantity = 2;
  back.UnitPrice = 10;
  back.Tax1Rate = 5;
  back.DiscountRate = 10;
  EXPECT_NEAR(ComputeReturnAmount(back), 18.9, 1e-9);
}

// An order printed again shows what it was charged: the taxes stored with
// its lines and its stored total, whatever rule prices lines today.
TEST(OrderTotalsTest, AStoredOrderKeepsTheTaxesItWasCharged) {
  OrderDetail vat = Line(1, 12, 0, 20);
  vat.VATIncluded = "Y";
  vat.VATAmountPerUnit = 2;
  OrderHeader order;
  order.GratuityAmount = 1;
  order.SurchargeAmount = 0.5;
  order.Lines = {Line(2, 10, 5, 10), vat, Line(1, 4, 5, 0, "RETURN")};
  {
    WithPricingRule discounted(true);
    ASSERT_TRUE(ComputeOrderTotals(order));
  }
  const OrderTotals stored = StoredOrderTotals(order);
  EXPECT_NEAR(stored.subtotal, 20 + 12 - 4, 1e-9);
  EXPECT_NEAR(stored.tax, 0.9 - 0.2, 1e-9);
  EXPECT_NEAR(stored.includedTax, 1.6, 1e-9);
  EXPECT_NEAR(stored.discount, 2 + 2.4, 1e-9);
  EXPECT_NEAR(stored.gratuity, 1, 1e-9);
  EXPECT_NEAR(stored.surcharge, 0.5, 1e-9);
  EXPECT_NEAR(stored.total, order.OrderTotal, 1e-9);
  EXPECT_NEAR(stored.total, 28 + 0.7 - 4.4 + 1.5, 1e-9);
}

}  // namespace
