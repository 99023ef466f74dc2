// The money arithmetic of a line, an order and a quote.
#include <gtest/gtest.h>

#include <string>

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

  // No rounding: a third of a cent stays.
  OrderHeader fine;
  fine.Lines = {Line(1, 0.333, 0, 0)};
  ASSERT_TRUE(ComputeOrderTotals(fine));
  EXPECT_DOUBLE_EQ(fine.OrderTotal, 0.333);
}

// A price with VAT included already holds its VAT: the order shows and
// stores the VAT as tax and does not add it to the total; a return of such a
// line gives back its price.
TEST(OrderTotalsTest, VatIncludedInThePriceIsNotAddedAgain) {
  OrderDetail vat = Line(3, 4, 0, 10);
  vat.VATIncluded = "Y";
  vat.VATAmountPerUnit = 0.5;
  OrderHeader order;
  order.Lines = {vat, Line(1, 10, 5, 0)};
  OrderTotals totals;
  ASSERT_TRUE(ComputeOrderTotals(order, totals));
  EXPECT_NEAR(totals.subtotal, 22, 1e-9);
  EXPECT_NEAR(totals.tax, 2, 1e-9);  // 1.50 contained + 0.50 added
  EXPECT_NEAR(totals.includedTax, 1.5, 1e-9);
  EXPECT_NEAR(totals.discount, 1.2, 1e-9);
  EXPECT_NEAR(order.OrderTotal, 12 - 1.2 + 10.5, 1e-9);
  EXPECT_NEAR(order.Lines[0].Tax1Amount, 1.5, 1e-9);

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

}  // namespace
