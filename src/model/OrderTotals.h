// The money arithmetic of an order: the taxes and discount of one line, the
// figures of an order and of a quote. One routine serves the sale screen's
// cart, the stored order, quotes and the receipt.
#pragma once

#include "model/OrderHeaderTables.h"

// How lines are taxed. The shop chooses it once, in the edition's ini file,
// and start-up sets it for the whole run; every figure of an order (the
// cart, the stored lines and order, the receipt, the reports that read the
// stored taxes) comes from the line routine under this one rule.
struct PricingRule {
  // Off (the default): a line's taxes are taken on its amount before the
  // discount. On: on the amount after the discount, so that a line
  // discounted 20 % pays 20 % less tax.
  bool taxDiscountedPrice = false;
};
// The rule in force: the last one set, else the default.
const PricingRule& CurrentPricingRule();
void SetPricingRule(const PricingRule& rule);

// The three sales taxes and the discount of one line.
struct LineTaxes {
  double tax1 = 0;
  double tax2 = 0;
  double tax3 = 0;
  double discount = 0;
  // The price already holds the tax (VAT included): tax1 is the VAT the
  // customer's price contains, shown and stored but not added on top.
  bool included = false;

  double TaxSum() const { return tax1 + tax2 + tax3; }
  // The tax the customer pays on top of the price.
  double AddedTax() const { return included ? 0 : TaxSum(); }
  // The VAT the price already contains.
  double IncludedTax() const { return included ? TaxSum() : 0; }
};

// The line tax-and-discount routine. `quantity` is the line's whole quantity
// and `addOnsAmount` the add-ons of the whole line (per-unit price times the
// quantity). A base of 0 or less gives nothing; a tax-exempt line is only
// discounted; a line with VAT included carries as tax 1 the VAT of what the
// customer pays, VAT per unit times the quantity less the discount's share
// (12.00 holding 2.00 VAT, 20 % off, holds 1.60); otherwise each rate is
// taken on the amount before the discount, or after it under a rule that
// says so. Each tax is rounded to the cent here, once, so that whatever adds
// up lines (the cart, the order, the receipt, the reports) adds the same
// cents; the discount is left as computed (the order rounds its sum).
LineTaxes ComputeLineTaxes(int quantity, double unitPrice, double addOnsAmount, bool taxExempt,
                           bool vatIncluded, double vatPerUnit, double rate1, double rate2,
                           double rate3, double discountRate,
                           const PricingRule& rule = CurrentPricingRule());

// A quantity as the line routine and the stock take it: truncated toward zero.
int WholeQuantity(double quantity);
// The discount rate a line works with: its own, or 0 when outside 0..100.
double UsableDiscountRate(double rate);

// True for a "RETURN" line (the stored word compares ignoring case).
bool IsReturnLine(const OrderDetail& line);

// What one order line adds to the order. `amount` is price and add-ons times
// the line's own quantity; `taxes` come from the line routine (never negated);
// `total` is amount + added taxes − discount, negated for a "RETURN" line (a
// price with VAT included already holds its tax).
struct LineFigures {
  double amount = 0;
  LineTaxes taxes;
  double total = 0;
};
LineFigures ComputeOrderLine(const OrderDetail& line,
                             const PricingRule& rule = CurrentPricingRule());

// The balance rule. An order moves its customer's balance by its stored,
// rounded OrderTotal (lines, surcharge and tip) and each payment moves it
// back down by its amount, so a fully paid order leaves the balance where it
// was; a refund raises it, a stand-alone return lowers it by
// ComputeReturnAmount, and a void gives back the order's total and its
// payments. The "Customer Balance Sheet Report" must agree with the stored
// balance on the same data, so it counts: sales = gross + tax - discount of
// settled sale lines plus the settled orders' surcharges; returns = the same
// of settled return lines plus stand-alone returns; payments = the payments
// of orders that are not voided (and layaway payments) less the settled
// orders' tips (GratuityAmount) — where a line has VAT included its stored
// Tax1Amount is VAT its price already holds and is not added again; refunds =
// RefundAmount; Balance = sales -
// returns - payments + refunds. Orders still open ("New") are in the stored
// balance but not in the report. BalanceRulesTest computes both.
struct OrderTotals {
  double subtotal = 0;
  double tax = 0;  // the taxes added on top of the prices
  // The VAT that prices already include: information, not in the total.
  double includedTax = 0;
  double discount = 0;
  double gratuity = 0;
  double surcharge = 0;
  double total = 0;
};

// The order totals over the lines (return lines negated): subtotal, the
// sum of the lines' rounded taxes, the included VAT and the discount, each
// to the cent; total = subtotal + tax − discount + gratuity + surcharge, to
// the cent. Fails (false, figures 0, order unchanged) for an order without
// lines. Otherwise the lines' Tax1Amount..Tax3Amount take their computed
// taxes (as positive amounts on return lines too) and OrderTotal the total,
// so the stored lines add up to the stored order.
bool ComputeOrderTotals(OrderHeader& order, OrderTotals& totals);
bool ComputeOrderTotals(OrderHeader& order);
// The same totals over lines that live elsewhere (the sale screen's cart),
// with this gratuity and surcharge; nothing is written.
OrderTotals SumOrderLines(const std::vector<const OrderDetail*>& lines, double gratuity,
                          double surcharge);
// The figures of an order as it was stored, for printing it again: the
// lines' stored Tax1Amount..Tax3Amount (what the customer was charged, under
// the rule in force on the day), the stored OrderTotal, GratuityAmount and
// SurchargeAmount; the subtotal and discount from the lines.
OrderTotals StoredOrderTotals(const OrderHeader& order);

struct QuoteTotals {
  double subtotal = 0;
  double discount = 0;
  double surcharge = 0;
  double total = 0;
};

// The quote totals: each line runs the line routine as tax exempt with its
// quantity and price, no add-ons and the quote's DiscountPercent; subtotal is
// the sum of quantity × price. DiscountAmount takes the discount and
// QuoteTotal subtotal + surcharge − discount.
QuoteTotals ComputeQuoteTotals(QuoteHeader& quote);

// What a stand-alone return is worth to its customer: the line routine on its
// whole quantity, price and add-ons (quantity × price, less discount, plus
// taxes), positive.
double ComputeReturnAmount(const Returns& r);
