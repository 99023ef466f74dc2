// The cart the sale screen shows: one grid row per order line with its
// add-ons under it, "+", "-" and "Delete" on every line, and the running
// totals. It holds the cart's figures (SaleCart) and tells the screen after
// every change the user makes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sales/SaleCart.h"
#include "ui/wcsGrid.h"
#include "ui/wcsWidgets.h"

class wcsRestaurantSalesReceipt : public wcsPanel {
 public:
  wcsRestaurantSalesReceipt();

  SaleCart& Cart() { return cart_; }
  const SaleCart& Cart() const { return cart_; }
  // Draws the rows and the totals again from the cart.
  void Refresh();
  // The cart row of the selected grid row (an add-on row selects its line),
  // or -1.
  int SelectedRow() const;
  void SelectRow(int cartRow);
  // Whether lines may change (an order that is settled or voided shows
  // read-only).
  void SetEditable(bool editable);
  bool IsEditable() const { return editable_; }
  // The amount of the last change given (shown under the totals).
  void SetLastChange(double amount);
  // What the order's tenders come to, less the change handed back.
  void SetPaid(double amount);
  // Runs after every change the user made to the lines.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  // Asks before a line goes; the default asks "Confirm Deletion".
  void SetConfirmDelete(std::function<bool(const std::string& name)> confirm) {
    confirmDelete_ = std::move(confirm);
  }
  // Runs just before a line the user deleted leaves the cart.
  void SetOnRemove(std::function<void(const CartRow&)> onRemove) {
    onRemove_ = std::move(onRemove);
  }
  // Runs when the user double-clicks a line or one of its add-ons (the sale
  // screen opens the price change); gets the cart row.
  void SetOnActivate(std::function<void(int cartRow)> onActivate) {
    onActivate_ = std::move(onActivate);
  }
  // The user typed a quantity into a line (the number pad or the cell).
  bool TypeQuantity(int cartRow, const std::string& text);

  wcsGrid& Grid() { return *grid_; }
  // The text of a totals line by its caption ("TOTAL:"), as shown.
  std::string TotalText(const std::string& caption) const;
  // Whether the totals line shows; "VAT included:" shows only when the
  // prices hold VAT.
  bool ShowsTotal(const std::string& caption) const;

 private:
  void Changed();
  int CartRowOfGridRow(int gridRow) const;

  SaleCart cart_;
  wcsGrid* grid_ = nullptr;
  std::vector<int> cartRowOf_;  // per grid row
  struct TotalLine {
    std::string caption;
    wcsLabel* captionLabel;
    wcsLabel* value;
  };
  std::vector<TotalLine> totals_;
  double lastChange_ = 0;
  double paid_ = 0;
  bool editable_ = true;
  std::function<void()> onChange_;
  std::function<void(int)> onActivate_;
  std::function<void(const CartRow&)> onRemove_;
  std::function<bool(const std::string&)> confirmDelete_;
};
