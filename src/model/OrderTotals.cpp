#include "model/OrderTotals.h"

#include <cmath>

#include "platform/Flags.h"
#include "platform/Text.h"

LineTaxes ComputeLineTaxes(int quantity, double unitPrice, double addOnsAmount, bool taxExempt,
                           bool vatIncluded, double vatPerUnit, double rate1, double rate2,
                           double rate3, double discountRate) {
  LineTaxes t;
  const double base = unitPrice * quantity + addOnsAmount;
  if (base <= 0) return t;
  t.discount = base * discountRate / 100;
  if (taxExempt) return t;
  if (vatIncluded) {
    t.tax1 = quantity * vatPerUnit;
    t.included = true;
    return t;
  }
  t.tax1 = base * rate1 / 100;
  t.tax2 = base * rate2 / 100;
  t.tax3 = base * rate3 / 100;
  return t;
}

int WholeQuantity(double quantity) {
  if (!std::isfinite(quantity)) return 0;
  return static_cast<int>(std::trunc(quantity));
}

// A line's discount rate lies in 0..100; a stored value outside it counts as 0.
double UsableDiscountRate(double rate) { return rate < 0 || rate > 100 ? 0 : rate; }

bool IsReturnLine(const OrderDetail& line) { return text::EqualsNoCase(line.ItemType, "RETURN"); }

LineFigures ComputeOrderLine(const OrderDetail& line) {
  LineFigures f;
  const double q = line.OrderQuantity;
  f.amount = line.UnitPrice * q + line.AddOnsPricePerUnit * q;
  if (f.amount == 0) return f;
  const int n = WholeQuantity(q);
  f.taxes = ComputeLineTaxes(n, line.UnitPrice, line.AddOnsPricePerUnit * n,
                             flag::IsYes(line.IsTaxExempt), flag::IsYes(line.VATIncluded),
                             line.VATAmountPerUnit, line.Tax1Rate, line.Tax2Rate, line.Tax3Rate,
                             UsableDiscountRate(line.DiscountRate));
  f.total = f.amount + f.taxes.AddedTax() - f.taxes.discount;
  if (IsReturnLine(line)) {
    f.amount = -f.amount;
    f.total = -f.total;
  }
  return f;
}

OrderTotals SumOrderLines(const std::vector<const OrderDetail*>& lines, double gratuity,
                          double surcharge) {
  OrderTotals totals;
  for (const OrderDetail* line : lines) {
    const LineFigures f = ComputeOrderLine(*line);
    const double sign = IsReturnLine(*line) ? -1 : 1;
    totals.subtotal += f.amount;
    totals.tax += sign * f.taxes.TaxSum();
    totals.includedTax += sign * (f.taxes.TaxSum() - f.taxes.AddedTax());
    totals.discount += sign * f.taxes.discount;
  }
  totals.gratuity = gratuity;
  totals.surcharge = surcharge;
  totals.total = totals.subtotal + totals.tax - totals.includedTax - totals.discount +
                 totals.gratuity + totals.surcharge;
  return totals;
}

bool ComputeOrderTotals(OrderHeader& order, OrderTotals& totals) {
  totals = OrderTotals{};
  if (order.Lines.empty()) return false;
  std::vector<const OrderDetail*> lines;
  for (OrderDetail& line : order.Lines) {
    const LineFigures f = ComputeOrderLine(line);
    line.Tax1Amount = f.taxes.tax1;
    line.Tax2Amount = f.taxes.tax2;
    line.Tax3Amount = f.taxes.tax3;
    lines.push_back(&line);
  }
  totals = SumOrderLines(lines, order.GratuityAmount, order.SurchargeAmount);
  order.OrderTotal = totals.total;
  return true;
}

bool ComputeOrderTotals(OrderHeader& order) {
  OrderTotals totals;
  return ComputeOrderTotals(order, totals);
}

QuoteTotals ComputeQuoteTotals(QuoteHeader& quote) {
  QuoteTotals totals;
  for (const QuoteDetail& line : quote.Lines) {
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
  return amount + t.AddedTax() - t.discount;
}
