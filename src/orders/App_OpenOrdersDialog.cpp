/*
 * Lists the unsettled orders that OpenOrders reads and lets the user pick one. It works either as
 * a panel with chosen and cancel callbacks or as a modal dialog that returns the order's key. Load
 * fills the list and a parallel orders_ vector. Select maps the selected row to that order's
 * wcsuid.
 */
#include "orders/App_OpenOrdersDialog.h"

#include "orders/OpenOrders.h"
#include "ui/wcsToolkit.h"

namespace {
constexpr const char* kTitle = "Select Order";
}  // namespace

App_OpenOrdersPanel::App_OpenOrdersPanel(wcsDatabase& db,
                                         std::function<void(const std::string& key)> onChosen,
                                         std::function<void()> onCancel)
    : wcsPanel(wcsLayout::kVertical),
      db_(db),
      onChosen_(std::move(onChosen)),
      onCancel_(std::move(onCancel)) {
  SetTitle(kUnsettledOrders);
  list_ = Add<wcsListView>(std::vector<std::string>{"Order Number", "Order Type", "Status"},
                           kUnsettledOrders);
  list_->SetStretch(1);
  // Activating a row does the same as pressing Select.
  list_->SetOnActivate([this](int) { Select(); });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons
      ->Add<wcsButton>(
          "Select", [this] { Select(); }, "select.gif")
      ->SetDefault(true);
  buttons->Add<wcsButton>(
      "Cancel",
      [this] {
        if (onCancel_) onCancel_();
      },
      "logout.gif");
}

bool App_OpenOrdersPanel::Load() {
  record::RowList<OrderHeader> open = OpenOrders(db_);
  // orders_ is cleared before the failure check, so a failed read leaves no stale order for Select
  // to return.
  orders_.clear();
  std::vector<std::vector<std::string>> rows;
  if (open.Failed()) {
    list_->SetRows({});
    wcsMessageBox("The open orders could not be read: " + open.Failure(), kTitle, wcsMB_OK,
                  wcsICON_ERROR, this);
    return false;
  }
  for (OrderHeader& order : open) {
    rows.push_back({order.NativeID, order.OrderType, order.OrderStatus});
    // Rows and orders_ grow in step, so a list row is also an index into orders_. The list shows
    // NativeID, but Select reports wcsuid.
    orders_.push_back(std::move(order));
  }
  list_->SetRows(std::move(rows));
  return true;
}

void App_OpenOrdersPanel::Select() {
  const int row = list_->Selected();
  // If no row is selected (a negative index), only a message is shown.
  if (row < 0 || row >= static_cast<int>(orders_.size())) {
    wcsMessageBox("No order is currently selected", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return;
  }
  if (onChosen_) onChosen_(orders_[row].wcsuid);
}

App_OpenOrdersDialog::App_OpenOrdersDialog(wcsDatabase& db) : wcsDialog(kTitle) {
  SetPreferredSize(520, 480);
  panel_ = Add<App_OpenOrdersPanel>(
      db,
      [this](const std::string& key) {
        chosen_ = key;
        EndModal(wcsIDOK);
      },
      [this] { EndModal(wcsIDCANCEL); });
  panel_->SetStretch(1);
}

bool App_OpenOrdersDialog::Choose(std::string& key, wcsComponent* owner) {
  // Clearing chosen_ makes Cancel or a closed window count as no choice. A failed Load returns
  // false without showing the dialog.
  chosen_.clear();
  if (!panel_->Load()) return false;
  if (ShowModal(owner) != wcsIDOK || chosen_.empty()) return false;
  key = chosen_;
  return true;
}
