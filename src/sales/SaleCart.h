// The cart of the sale screen as figures: its rows (order lines with what
// the screen keeps beside them), the tip and the surcharge, and the totals.
// The totals come from the order-totals routine on the lines the cart would
// save, so the cart, the stored OrderTotal, the payment screen and the
// receipt show one and the same total.
#pragma once

#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"

// The store's three tax rates in force (percentages).
struct StoreTaxRates {
  double rate1 = 0, rate2 = 0, rate3 = 0;
};
StoreTaxRates CurrentStoreTaxRates(wcsDatabase& db);

// The SKU of the product that marks a gift-certificate sale.
inline constexpr const char* kGiftCardSku = "giftcard";

// One row of the cart: an order line (with its add-ons) and what the screen
// keeps beside it.
struct CartRow {
  OrderDetail line;
  bool isNew = false;           // added since the screen opened the order
  bool isRental = false;        // the product is rented out
  bool isService = false;       // a service, counted apart from products
  bool quantityLocked = false;  // a gift-card row: its quantity and price stay

  bool IsReturn() const { return IsReturnLine(line); }
  int Quantity() const { return WholeQuantity(line.OrderQuantity); }
};

// A new order line for a product: its price, its flags, and either its VAT
// per unit (VAT included) or the store's tax rates (neither a tax-exempt nor
// a VAT product takes rates).
OrderDetail LineForProduct(const Product& product, int quantity, const StoreTaxRates& rates,
                           const std::string& employeeId);

struct CartTotals {
  double subtotal = 0;
  double tax = 0;  // the taxes added on top of the prices
  double discount = 0;
  // The VAT the prices already hold ("VAT included:"): shown, not added.
  double includedTax = 0;
  double tip = 0;
  double surcharge = 0;
  double total = 0;  // rounded to the cent, as OrderTotal is stored
  bool empty = true;
};

class SaleCart {
 public:
  const std::vector<CartRow>& Rows() const { return rows_; }
  CartRow& Row(int index) { return rows_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // The row's line is kept as it will be stored (figures at their stored
  // places, AddOnsPricePerUnit the sum of its add-ons).
  void Add(CartRow row);
  // One more of the row; false (nothing changes) on a locked row.
  bool Increase(int row);
  // One fewer, never below 1; false on a locked row or at 1.
  bool Decrease(int row);
  // Puts modifiers (kitchen instructions, priced per unit like add-ons) on
  // the row's line, after the add-ons it has; false on a locked row.
  bool AddModifiers(int row, const std::vector<OrderDetailAddOn>& modifiers);
  // Removes the row with its add-ons.
  void Remove(int row);
  // A typed quantity (the number pad): a whole number of at least 1.
  bool SetQuantity(int row, int quantity);
  bool SetPrice(int row, double price);
  // The discount rate of every row that is not a return (nor a gift card,
  // which takes no discount).
  void DiscountAll(double rate);

  double Surcharge() const { return surcharge_; }
  void SetSurcharge(double amount);
  // The tip: an amount, or with `percent` a rate of what the customer pays
  // for the goods (subtotal + tax added on top − discount).
  void SetTip(double value, bool percent, const std::string& employeeId);
  double TipValue() const { return tipValue_; }
  bool TipIsPercent() const { return tipPercent_; }
  const std::string& TipEmployee() const { return tipEmployee_; }

  // The totals the cart shows: subtotal, tax, included VAT and discount
  // each to the cent, the tip, the surcharge, and the total of the order
  // routine to the cent.
  CartTotals Totals() const;
  // Copies the rows, tip and surcharge into the order to be saved (its
  // lines are replaced).
  void ToOrder(OrderHeader& order) const;
  // Rebuilds the cart from a stored order (no row is new).
  void FromOrder(const OrderHeader& order);
  void Clear();

 private:
  double TipAmount(const OrderTotals& goods) const;
  // The totals of the goods, then with the tip and the surcharge.
  OrderTotals Figures() const;
  static void Settle(OrderDetail& line);

  std::vector<CartRow> rows_;
  double surcharge_ = 0;
  double tipValue_ = 0;
  bool tipPercent_ = false;
  std::string tipEmployee_;
  bool changed_ = false;
};
