/*
 * Shows a SaleCart as a grid with one row per cart line followed by one indented row per add-on,
 * and a block of labelled totals under it. The vector cartRowOf_ maps each grid row to its cart
 * row; Refresh rebuilds it together with the grid, and the row buttons, the cell edit and the
 * double-click all translate through it before touching the cart. Each change the user makes goes
 * through Changed, which redraws and then calls the screen's hook, while SetPaid and SetLastChange
 * only redraw.
 */
#include "sales/wcsRestaurantSalesReceipt.h"

#include "platform/Money.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWindow.h"

namespace {

// The columns: the item, its quantity (typed or changed with "+" and "-")
// and its price; the line amounts add up in the totals under the grid.
constexpr int kQuantity = 1;

// The captions of the totals, in the order they are shown. The VAT that
// prices hold is not a tax on top: it shows under the total it is part of.
constexpr const char* kIncludedVat = "VAT included:";
// Two a row, the total beside what was paid; the VAT row shows only when
// there is some.
const char* const kTotalCaptions[] = {
    "SUBTOTAL:",           "DISCOUNT:", "TAX:",         "SURCHARGE", "TIP AMOUNT",
    "LAST CHANGE AMOUNT:", "TOTAL:",    "AMOUNT PAID:", kIncludedVat};

}  // namespace

wcsRestaurantSalesReceipt::wcsRestaurantSalesReceipt() : wcsPanel(wcsLayout::kVertical, "Cart") {
  grid_ = Add<wcsGrid>(
      "CART", std::vector<wcsGridColumn>{{"Item", false}, {"Qty", true}, {"Price", false}});
  grid_->SetStretch(1);
  // An add-on row maps to its line, so "+" on an add-on raises the line's quantity; when Increase
  // reports no change, nothing is redrawn or reported.
  grid_->AddRowButton("+", [this](int gridRow) {
    int row = CartRowOfGridRow(gridRow);
    if (editable_ && row >= 0 && cart_.Increase(row)) Changed();
  });
  grid_->AddRowButton("-", [this](int gridRow) {
    int row = CartRowOfGridRow(gridRow);
    if (editable_ && row >= 0 && cart_.Decrease(row)) Changed();
  });
  grid_->AddRowButton("Delete", [this](int gridRow) {
    int row = CartRowOfGridRow(gridRow);
    if (!editable_ || row < 0) return;
    // A set confirmDelete_ hook replaces the message box, so the screen can ask in its own way.
    const std::string name = cart_.Rows()[static_cast<size_t>(row)].line.Name;
    const bool yes =
        confirmDelete_
            ? confirmDelete_(name)
            : wcsMessageBox("Are you sure you want to delete the item \"" + name + "\"?",
                            "Confirm Deletion", wcsMB_YESNO, wcsICON_QUESTION, this) == wcsIDYES;
    if (!yes) return;
    // The hook gets the row while it is still in the cart; Remove comes after, so the reference
    // stays valid during the call.
    if (onRemove_) onRemove_(cart_.Rows()[static_cast<size_t>(row)]);
    cart_.Remove(row);
    Changed();
  });
  grid_->SetOnEdit([this](int gridRow, int column, const std::string& text) {
    int row = CartRowOfGridRow(gridRow);
    const bool addOnRow = gridRow > 0 && cartRowOf_[static_cast<size_t>(gridRow) - 1] == row;
    if (column != kQuantity || row < 0 || addOnRow) {
      return false;  // an add-on row has no quantity of its own
    }
    return TypeQuantity(row, text);
  });
  grid_->SetOnActivate([this](int gridRow) {
    const int row = CartRowOfGridRow(gridRow);
    if (row >= 0 && onActivate_) onActivate_(row);
  });
  auto* figures = Add<wcsPanel>(wcsLayout::kGrid, "Totals");
  // Two captions and their figures a row: the cart keeps the height for its lines.
  figures->SetColumns(4);
  for (const char* caption : kTotalCaptions) {
    auto* shown = figures->Add<wcsLabel>(caption);
    auto* value = figures->Add<wcsLabel>(
        "0.00", std::string(caption) == "TOTAL:" ? wcsTextStyle::kHeading : wcsTextStyle::kNormal);
    // totals_ keeps the order of kTotalCaptions, which Refresh pairs by index with its array of
    // figures.
    totals_.push_back({caption, shown, value});
    // Shown once a price holding VAT is in the cart.
    if (std::string(caption) == kIncludedVat) {
      shown->SetVisible(false);
      value->SetVisible(false);
    }
  }
}

// A quantity must be a whole number from 1 to 1000000: "3" sets 3, while "2.5", "0" or text that
// does not read as a number all show the same message and return false.
bool wcsRestaurantSalesReceipt::TypeQuantity(int cartRow, const std::string& text) {
  double value = 0;
  if (!editable_ || !money::ReadTyped(text, value) || value < 1 || value > 1000000 ||
      !money::IsWhole(value)) {
    wcsMessageBox("The quantity must be a whole number of at least 1", "Quantity", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return false;
  }
  // A cart that refuses the quantity leaves the screen as it was, without a redraw or a call to
  // the hook.
  if (!cart_.SetQuantity(cartRow, static_cast<int>(value))) return false;
  Changed();
  return true;
}

void wcsRestaurantSalesReceipt::Changed() {
  Refresh();
  if (onChange_) onChange_();
}

int wcsRestaurantSalesReceipt::CartRowOfGridRow(int gridRow) const {
  // No selection (-1) and any row beyond the map both give -1.
  if (gridRow < 0 || gridRow >= static_cast<int>(cartRowOf_.size())) return -1;
  return cartRowOf_[static_cast<size_t>(gridRow)];
}

int wcsRestaurantSalesReceipt::SelectedRow() const { return CartRowOfGridRow(grid_->Selected()); }

// Picks the first grid row of the cart row, which is the line itself rather than one of its
// add-ons; an unknown row clears the selection.
void wcsRestaurantSalesReceipt::SelectRow(int cartRow) {
  for (size_t i = 0; i < cartRowOf_.size(); ++i) {
    if (cartRowOf_[i] == cartRow) {
      grid_->Select(static_cast<int>(i));
      return;
    }
  }
  grid_->Select(-1);
}

void wcsRestaurantSalesReceipt::SetEditable(bool editable) {
  editable_ = editable;
  grid_->SetEnabled(editable);
}

void wcsRestaurantSalesReceipt::SetPaid(double amount) {
  paid_ = amount;
  Refresh();
}

void wcsRestaurantSalesReceipt::SetLastChange(double amount) {
  lastChange_ = amount;
  Refresh();
}

void wcsRestaurantSalesReceipt::Refresh() {
  // The selection is read as a cart row before the grid is rebuilt, because the grid rows move
  // when lines or add-ons change.
  const int selected = SelectedRow();
  std::vector<wcsGrid::Row> rows;
  cartRowOf_.clear();
  for (int i = 0; i < cart_.Count(); ++i) {
    const CartRow& row = cart_.Rows()[static_cast<size_t>(i)];
    const OrderDetail& line = row.line;
    std::string name = line.Name;
    // Returned lines and their add-ons show negated prices under a "RETURN:" prefix.
    if (row.IsReturn()) name = "RETURN: " + name;
    if (!line.SerialNumber.empty()) name += " (" + line.SerialNumber + ")";
    rows.push_back({name, std::to_string(row.Quantity()),
                    money::Format(row.IsReturn() ? -line.UnitPrice : line.UnitPrice)});
    cartRowOf_.push_back(i);
    for (const OrderDetailAddOn& addOn : line.AddOns) {
      rows.push_back({"   + " + addOn.Description, "",
                      money::Format(row.IsReturn() ? -addOn.Price : addOn.Price)});
      cartRowOf_.push_back(i);
    }
  }
  grid_->SetRows(std::move(rows));
  // The same cart index is selected again when it still exists; after the last line is deleted,
  // nothing is selected.
  if (selected >= 0 && selected < cart_.Count()) SelectRow(selected);
  const CartTotals t = cart_.Totals();
  // The order must match kTotalCaptions: index 5 ("LAST CHANGE AMOUNT:") takes lastChange_ and
  // index 7 ("AMOUNT PAID:") takes paid_.
  const double values[] = {t.subtotal,  t.discount, t.tax, t.surcharge,  t.tip,
                           lastChange_, t.total,    paid_, t.includedTax};
  for (size_t i = 0; i < totals_.size(); ++i) {
    TotalLine& line = totals_[i];
    line.value->SetText(money::Format(values[i]));
    if (line.caption == kIncludedVat) {
      // The VAT row is hidden again whenever the included tax comes to zero.
      const bool shown = !money::IsZero(values[i]);
      line.captionLabel->SetVisible(shown);
      line.value->SetVisible(shown);
    }
  }
}

// The text is read back from the label as drawn, so it follows the latest Refresh; an unknown
// caption gives an empty string.
std::string wcsRestaurantSalesReceipt::TotalText(const std::string& caption) const {
  for (const TotalLine& line : totals_) {
    if (line.caption == caption) return line.value->Text();
  }
  return {};
}

bool wcsRestaurantSalesReceipt::ShowsTotal(const std::string& caption) const {
  for (const TotalLine& line : totals_) {
    if (line.caption == caption) return line.value->IsVisible();
  }
  return false;
}
