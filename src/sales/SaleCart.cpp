/*
 * Builds order lines from products and keeps the cart's rows, tip and surcharge. Each line's
 * stored figures are settled again whenever its price, discount or add-ons change. The row edits
 * (Increase, Decrease, SetQuantity, SetPrice, AddModifiers) refuse locked gift-card rows,
 * DiscountAll skips them along with returns, and every edit sets the changed flag. Totals are
 * computed on demand through the shared order-totals routine and never cached. ToOrder and
 * FromOrder move the cart into and out of an OrderHeader.
 */
#include "sales/SaleCart.h"

#include "model/CatalogueTaxes.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/Text.h"

// When no current rate is found, all three rates stay 0, so new lines carry no added tax.
StoreTaxRates CurrentStoreTaxRates(wcsDatabase& db) {
  StoreTaxRates rates;
  TaxRate current;
  if (TaxRate::CurrentTaxRate(db, current)) {
    rates.rate1 = text::ToDouble(current.Tax1Rate);
    rates.rate2 = text::ToDouble(current.Tax2Rate);
    rates.rate3 = text::ToDouble(current.Tax3Rate);
  }
  return rates;
}

OrderDetail LineForProduct(const Product& product, int quantity, const StoreTaxRates& rates,
                           const std::string& employeeId) {
  OrderDetail line;
  line.ItemType = "SALE";
  line.ProductID = product.wcsuid;
  line.Sku = product.Sku;
  line.CategoryID = product.CategoryID;
  line.Name = product.Name;
  line.OrderQuantity = quantity;
  line.ShippedQuantity = quantity;
  line.UnitPrice = product.Price;
  line.DiscountRate = 0;
  line.IsTaxExempt = flag::Text(flag::IsYes(product.IsTaxExempt));
  line.VATIncluded = flag::Text(flag::IsYes(product.VATIncluded));
  line.EmployeeID = employeeId;
  // A taxable line takes exactly one form of tax: the product's VAT per unit when its price
  // includes VAT, otherwise the store's three rates. A tax-exempt line takes neither.
  if (!flag::IsYes(product.IsTaxExempt)) {
    if (flag::IsYes(product.VATIncluded)) {
      line.VATAmountPerUnit = product.VATAmount;
    } else {
      line.Tax1Rate = rates.rate1;
      line.Tax2Rate = rates.rate2;
      line.Tax3Rate = rates.rate3;
    }
  }
  return line;
}

// Rounds the line to its stored places first, then rebuilds AddOnsPricePerUnit from zero, so
// settling twice never counts an add-on twice. For example, add-ons of 1.50 and 0.75 give 2.25.
void SaleCart::Settle(OrderDetail& line) {
  OrderDetail::RoundToStored(line);
  line.AddOnsPricePerUnit = 0;
  for (const OrderDetailAddOn& addOn : line.AddOns) line.AddOnsPricePerUnit += addOn.Price;
}

void SaleCart::Add(CartRow row) {
  Settle(row.line);
  rows_.push_back(std::move(row));
  changed_ = true;
}

bool SaleCart::AddModifiers(int row, const std::vector<OrderDetailAddOn>& modifiers) {
  CartRow& r = Row(row);
  if (r.quantityLocked || modifiers.empty()) return false;
  for (const OrderDetailAddOn& modifier : modifiers) r.line.AddOns.push_back(modifier);
  Settle(r.line);
  changed_ = true;
  return true;
}

bool SaleCart::Increase(int row) {
  CartRow& r = Row(row);
  if (r.quantityLocked) return false;
  // ShippedQuantity follows OrderQuantity on every quantity change, so the two stay equal on rows
  // edited here.
  r.line.OrderQuantity = r.Quantity() + 1;
  r.line.ShippedQuantity = r.line.OrderQuantity;
  changed_ = true;
  return true;
}

bool SaleCart::Decrease(int row) {
  CartRow& r = Row(row);
  if (r.quantityLocked || r.Quantity() <= 1) return false;
  r.line.OrderQuantity = r.Quantity() - 1;
  r.line.ShippedQuantity = r.line.OrderQuantity;
  changed_ = true;
  return true;
}

bool SaleCart::SetQuantity(int row, int quantity) {
  CartRow& r = Row(row);
  if (r.quantityLocked || quantity < 1) return false;
  r.line.OrderQuantity = quantity;
  r.line.ShippedQuantity = quantity;
  changed_ = true;
  return true;
}

bool SaleCart::SetPrice(int row, double price) {
  CartRow& r = Row(row);
  if (r.quantityLocked) return false;
  r.line.UnitPrice = price;
  Settle(r.line);
  changed_ = true;
  return true;
}

// Expects an index within the rows.
void SaleCart::Remove(int row) {
  rows_.erase(rows_.begin() + row);
  changed_ = true;
}

void SaleCart::DiscountAll(double rate) {
  for (CartRow& row : rows_) {
    // Returns keep their own rate, and gift-card rows stay undiscounted.
    if (row.IsReturn() || row.quantityLocked) continue;
    row.line.DiscountRate = rate;
    Settle(row.line);
  }
  // The flag is set even when no row qualified.
  changed_ = true;
}

void SaleCart::SetSurcharge(double amount) {
  surcharge_ = money::RoundCents(amount);
  changed_ = true;
}

void SaleCart::SetTip(double value, bool percent, const std::string& employeeId) {
  tipValue_ = value;
  tipPercent_ = percent;
  tipEmployee_ = employeeId;
  changed_ = true;
}

double SaleCart::TipAmount(const OrderTotals& goods) const {
  // A tip at or under the tolerance counts as none. A percent tip is taken on what the customer
  // pays for the goods: a subtotal of 40.00, tax of 3.20 and discount of 3.20 with a 10% tip give
  // 4.00.
  if (tipValue_ <= money::kTolerance) return 0;
  if (!tipPercent_) return tipValue_;
  const double paidForGoods = goods.subtotal + goods.tax - goods.discount;
  return paidForGoods * tipValue_ / 100;
}

OrderTotals SaleCart::Figures() const {
  std::vector<const OrderDetail*> lines;
  lines.reserve(rows_.size());
  for (const CartRow& row : rows_) lines.push_back(&row.line);
  // Two passes: the first, with no tip, gives the goods figures that a percent tip is taken on;
  // the second adds the tip rounded to the cent.
  const OrderTotals goods = SumOrderLines(lines, 0, surcharge_);
  return SumOrderLines(lines, money::RoundCents(TipAmount(goods)), surcharge_);
}

CartTotals SaleCart::Totals() const {
  CartTotals totals;
  totals.surcharge = surcharge_;
  // An empty cart skips the order routine: its total is just the rounded surcharge, and empty
  // stays true.
  if (rows_.empty()) {
    totals.total = money::RoundCents(surcharge_);
    return totals;
  }
  const OrderTotals figures = Figures();
  totals.empty = false;
  totals.subtotal = money::RoundCents(figures.subtotal);
  totals.tax = money::RoundCents(figures.tax);
  totals.discount = money::RoundCents(figures.discount);
  totals.includedTax = money::RoundCents(figures.includedTax);
  // The tip and the surcharge are taken as the routine returns them, with no further rounding
  // here.
  totals.tip = figures.gratuity;
  totals.surcharge = figures.surcharge;
  totals.total = money::RoundCents(figures.total);
  return totals;
}

void SaleCart::ToOrder(OrderHeader& order) const {
  // The rows hold their lines as they will be stored already.
  order.Lines.clear();
  for (const CartRow& row : rows_) order.Lines.push_back(row.line);
  order.SurchargeAmount = surcharge_;
  // With no rows, no gratuity is stored even when a tip is set, and the order routine runs only
  // when there are lines.
  order.GratuityAmount = rows_.empty() ? 0 : Figures().gratuity;
  // A fixed tip stores a percent of 0, which is how FromOrder later reads it back as an amount.
  order.GratuityPercent = tipPercent_ ? tipValue_ : 0;
  order.GratuityPaidToEmployeeNo = tipEmployee_;
  if (!order.Lines.empty()) ComputeOrderTotals(order);
}

void SaleCart::FromOrder(const OrderHeader& order) {
  rows_.clear();
  for (const OrderDetail& line : order.Lines) {
    CartRow row;
    row.line = line;
    // The stored rate passes through UsableDiscountRate before settling. A gift-card row is
    // recognised by its SKU, whatever its case.
    row.line.DiscountRate = UsableDiscountRate(line.DiscountRate);
    Settle(row.line);
    row.quantityLocked = text::EqualsNoCase(line.Sku, kGiftCardSku);
    rows_.push_back(std::move(row));
  }
  surcharge_ = order.SurchargeAmount;
  // A percent at or above the tolerance wins; otherwise the stored gratuity amount becomes a fixed
  // tip. The isNew, isRental and isService flags stay false here.
  if (order.GratuityPercent >= money::kTolerance) {
    tipValue_ = order.GratuityPercent;
    tipPercent_ = true;
  } else {
    tipValue_ = order.GratuityAmount;
    tipPercent_ = false;
  }
  tipEmployee_ = order.GratuityPaidToEmployeeNo;
  // A freshly rebuilt cart starts unchanged, so a loaded order is not dirty.
  changed_ = false;
}

void SaleCart::Clear() {
  rows_.clear();
  surcharge_ = 0;
  tipValue_ = 0;
  tipPercent_ = false;
  tipEmployee_.clear();
  changed_ = false;
}
