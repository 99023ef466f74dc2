/*
 * Computes the money figures of order lines, orders, quotes and stand-alone returns, all through
 * ComputeLineTaxes. ComputeOrderLine passes a line's whole quantity and its add-ons to that
 * routine. AddUp sums the per-line figures, negating return lines, and rounds each sum to the
 * cent. ComputeOrderTotals writes the line taxes and OrderTotal back to the order, while
 * StoredOrderTotals reuses the taxes already stored. The pricing rule is a single static shared by
 * the whole run: SetPricingRule replaces it, and it is the default argument of the line routines.
 */
#include "model/OrderTotals.h"

#include <cmath>

#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace {

// A function-local static is built on its first call, so the rule exists whenever any caller
// reaches it, whatever the order in which files start up.
PricingRule& RuleInForce() {
  static PricingRule rule;
  return rule;
}

}  // namespace

const PricingRule& CurrentPricingRule() { return RuleInForce(); }

void SetPricingRule(const PricingRule& rule) { RuleInForce() = rule; }

LineTaxes ComputeLineTaxes(int quantity, double unitPrice, double addOnsAmount, bool taxExempt,
                           bool vatIncluded, double vatPerUnit, double rate1, double rate2,
                           double rate3, double discountRate, const PricingRule& rule) {
  LineTaxes t;
  // Example: 2 units at 10.00 with 1.00 of add-ons give a base of 21.00; at 10 % off the discount
  // is 2.10.
  const double base = unitPrice * quantity + addOnsAmount;
  // A zero or negative base returns every figure as 0, with no discount and no tax.
  if (base <= 0) return t;
  t.discount = base * discountRate / 100;
  // A tax-exempt line keeps its discount but takes no tax.
  if (taxExempt) return t;
  // What is left of each unit of money once the discount is taken off.
  const double kept = (100 - discountRate) / 100;
  if (vatIncluded) {
    // The VAT a price holds shrinks with the price the customer pays.
    t.tax1 = money::RoundCents(quantity * vatPerUnit * kept);
    t.included = true;
    return t;
  }
  // Continuing 21.00 at 10 % off and an 8 % rate: 1.68 by default, or 18.90 × 8 % = 1.512, rounded
  // to 1.51, under taxDiscountedPrice.
  const double taxed = rule.taxDiscountedPrice ? base * kept : base;
  t.tax1 = money::RoundCents(taxed * rate1 / 100);
  t.tax2 = money::RoundCents(taxed * rate2 / 100);
  t.tax3 = money::RoundCents(taxed * rate3 / 100);
  return t;
}

int WholeQuantity(double quantity) {
  // NaN or infinity counts as 0 units, so no stock or tax moves for it.
  if (!std::isfinite(quantity)) return 0;
  // Truncation goes toward zero: 2.9 gives 2 and −1.5 gives −1.
  return static_cast<int>(std::trunc(quantity));
}

// A line's discount rate lies in 0..100; a stored value outside it counts as 0.
double UsableDiscountRate(double rate) { return rate < 0 || rate > 100 ? 0 : rate; }

bool IsReturnLine(const OrderDetail& line) { return text::EqualsNoCase(line.ItemType, "RETURN"); }

LineFigures ComputeOrderLine(const OrderDetail& line, const PricingRule& rule) {
  LineFigures f;
  const double q = line.OrderQuantity;
  f.amount = line.UnitPrice * q + line.AddOnsPricePerUnit * q;
  // A zero amount returns before the line routine runs, leaving taxes and total at 0.
  if (f.amount == 0) return f;
  const int n = WholeQuantity(q);
  f.taxes = ComputeLineTaxes(n, line.UnitPrice, line.AddOnsPricePerUnit * n,
                             flag::IsYes(line.IsTaxExempt), flag::IsYes(line.VATIncluded),
                             line.VATAmountPerUnit, line.Tax1Rate, line.Tax2Rate, line.Tax3Rate,
                             UsableDiscountRate(line.DiscountRate), rule);
  // Example: 10.00 with 0.80 of added tax and 1.00 of discount totals 9.80, or −9.80 on a return
  // line; the taxes stay positive either way.
  f.total = f.amount + f.taxes.AddedTax() - f.taxes.discount;
  if (IsReturnLine(line)) {
    f.amount = -f.amount;
    f.total = -f.total;
  }
  return f;
}

namespace {

// Adds up what the lines come to, the taxes each line was given (`taxes`
// per line), and rounds every sum to the cent: the lines' taxes are cents
// already, so the tax is exactly their sum.
OrderTotals AddUp(const std::vector<const OrderDetail*>& lines, const std::vector<LineTaxes>& taxes,
                  double gratuity, double surcharge) {
  OrderTotals totals;
  for (size_t i = 0; i < lines.size(); ++i) {
    const OrderDetail& line = *lines[i];
    // The line taxes are always positive, so return lines are negated here.
    const double sign = IsReturnLine(line) ? -1 : 1;
    const double q = line.OrderQuantity;
    totals.subtotal += sign * (line.UnitPrice * q + line.AddOnsPricePerUnit * q);
    totals.tax += sign * taxes[i].AddedTax();
    totals.includedTax += sign * taxes[i].IncludedTax();
    totals.discount += sign * taxes[i].discount;
  }
  totals.subtotal = money::RoundCents(totals.subtotal);
  totals.tax = money::RoundCents(totals.tax);
  totals.includedTax = money::RoundCents(totals.includedTax);
  totals.discount = money::RoundCents(totals.discount);
  totals.gratuity = gratuity;
  totals.surcharge = surcharge;
  // The total is built from the sums already rounded and then rounded once more; gratuity and
  // surcharge go in as given.
  totals.total = money::RoundCents(totals.subtotal + totals.tax - totals.discount +
                                   totals.gratuity + totals.surcharge);
  return totals;
}

}  // namespace

OrderTotals SumOrderLines(const std::vector<const OrderDetail*>& lines, double gratuity,
                          double surcharge) {
  std::vector<LineTaxes> taxes;
  taxes.reserve(lines.size());
  for (const OrderDetail* line : lines) taxes.push_back(ComputeOrderLine(*line).taxes);
  return AddUp(lines, taxes, gratuity, surcharge);
}

bool ComputeOrderTotals(OrderHeader& order, OrderTotals& totals) {
  totals = OrderTotals{};
  // With no lines, the totals were zeroed just above and the order is left untouched.
  if (order.Lines.empty()) return false;
  std::vector<const OrderDetail*> lines;
  std::vector<LineTaxes> taxes;
  for (OrderDetail& line : order.Lines) {
    const LineFigures f = ComputeOrderLine(line);
    // Storing each line's own rounded taxes makes the stored lines add up exactly to the stored
    // OrderTotal.
    line.Tax1Amount = f.taxes.tax1;
    line.Tax2Amount = f.taxes.tax2;
    line.Tax3Amount = f.taxes.tax3;
    lines.push_back(&line);
    taxes.push_back(f.taxes);
  }
  totals = AddUp(lines, taxes, order.GratuityAmount, order.SurchargeAmount);
  order.OrderTotal = totals.total;
  return true;
}

bool ComputeOrderTotals(OrderHeader& order) {
  OrderTotals totals;
  return ComputeOrderTotals(order, totals);
}

OrderTotals StoredOrderTotals(const OrderHeader& order) {
  std::vector<const OrderDetail*> lines;
  std::vector<LineTaxes> taxes;
  for (const OrderDetail& line : order.Lines) {
    // The discount does not depend on how taxes are taken; the taxes are
    // the stored ones.
    LineTaxes stored;
    stored.discount = ComputeOrderLine(line).taxes.discount;
    stored.tax1 = line.Tax1Amount;
    stored.tax2 = line.Tax2Amount;
    stored.tax3 = line.Tax3Amount;
    // This matches the line routine, which returns before marking VAT as included on a tax-exempt
    // line.
    stored.included = !flag::IsYes(line.IsTaxExempt) && flag::IsYes(line.VATIncluded);
    lines.push_back(&line);
    taxes.push_back(stored);
  }
  OrderTotals totals = AddUp(lines, taxes, order.GratuityAmount, order.SurchargeAmount);
  // Reprints show the OrderTotal that was stored, not the recomputed sum.
  totals.total = money::RoundCents(order.OrderTotal);
  return totals;
}

QuoteTotals ComputeQuoteTotals(QuoteHeader& quote) {
  QuoteTotals totals;
  for (const QuoteDetail& line : quote.Lines) {
    // Passed as tax exempt, the line yields only its discount; none of the quote sums are rounded
    // to the cent.
    const LineTaxes t = ComputeLineTaxes(WholeQuantity(line.QuoteQuantity), line.UnitPrice, 0, true,
                                         false, 0, 0, 0, 0, quote.DiscountPercent);
    totals.subtotal += line.QuoteQuantity * line.UnitPrice;
    totals.discount += t.discount;
  }
  totals.surcharge = quote.SurchargeAmount;
  totals.total = totals.subtotal + totals.surcharge - totals.discount;
  quote.DiscountAmount = totals.discount;
  quote.QuoteTotal = totals.total;
  return totals;
}

double ComputeReturnAmount(const Returns& r) {
  const int n = WholeQuantity(r.Quantity);
  const double amount = (r.UnitPrice + r.AddOnsPricePerUnit) * n;
  const LineTaxes t =
      ComputeLineTaxes(n, r.UnitPrice, r.AddOnsPricePerUnit * n, flag::IsYes(r.IsTaxExempt),
                       flag::IsYes(r.VATIncluded), r.VATAmountPerUnit, r.Tax1Rate, r.Tax2Rate,
                       r.Tax3Rate, UsableDiscountRate(r.DiscountRate));
  // A positive value; the caller applies it as a lowering of the balance.
  return amount + t.AddedTax() - t.discount;
}
