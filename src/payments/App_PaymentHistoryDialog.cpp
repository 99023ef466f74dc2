/*
 * Lists stored order payments newest first, filtered by customer and an inclusive date range, and
 * capped at kMostRows. Every filter command sets its fields and calls Load, which re-queries and
 * rebuilds payments_ and the list in the same order, so a list row index is an index into
 * payments_. Delete and Check Status reload the selected payment by key before acting; Delete
 * takes a card back at the gateway before removing the row, and Check Status records an approval
 * through recordApproval_.
 */
#include "payments/App_PaymentHistoryDialog.h"

#include <map>

#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kTitle = "Payment History";
// Rows beyond this count are dropped after the query.
constexpr int kMostRows = 5000;
}  // namespace

App_PaymentHistoryDialog::App_PaymentHistoryDialog(wcsDatabase& db,
                                                   wcsPaymentGatewayHelper& gateway,
                                                   PaymentApprovalRecorder recordApproval)
    : wcsDialog(kTitle), db_(db), gateway_(gateway), recordApproval_(std::move(recordApproval)) {
  SetPreferredSize(800, 560);
  // The business settings supply how dates are shown and how typed dates are read.
  BusinessSettings::LoadFirst(db_, dates_);
  auto* filters = Add<wcsPanel>(wcsLayout::kHorizontal);
  filters->Add<wcsButton>("Filter By Customer", [this] { FilterByCustomer(); });
  filters->Add<wcsButton>("Filter By Date", [this] { FilterByDate(); });
  filters->Add<wcsButton>("Clear Filters", [this] { ClearFilters(); });
  filters_ = filters->Add<wcsLabel>("");
  list_ = Add<wcsListView>(
      std::vector<std::string>{"Customer", "Payment Date", "Payment Amount", "Payment Method",
                               "Order Number", "Reference", "Status"},
      "Payments");
  list_->SetStretch(1);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Check Status", [this] { CheckStatus(); });
  buttons->Add<wcsButton>("Delete", [this] { DeleteSelected(); });
  buttons->Add<wcsButton>("Close", [this] { EndModal(wcsIDOK); });
  Load();
}

void App_PaymentHistoryDialog::SetFilters(const std::string& customerId, const std::string& from,
                                          const std::string& to) {
  customerId_ = customerId;
  from_ = from;
  to_ = to;
  Load();
}

void App_PaymentHistoryDialog::Load() {
  // Both date bounds are inclusive; from_ and to_ hold dates already read by dates_.ReadDate.
  std::string where = record::LiveRows(db_);
  if (!customerId_.empty()) where += " AND " + record::Equals("CustomerID", customerId_);
  if (!from_.empty()) where += " AND PaymentDate>=" + sql::Quote(from_);
  if (!to_.empty()) where += " AND PaymentDate<=" + sql::Quote(to_);
  std::string message;
  std::vector<OrderPayment> rows;
  // NativeID breaks ties within one date so the order is stable from one load to the next.
  record::SelectWhere(db_, where, "PaymentDate DESC, NativeID DESC", rows, message);
  // Cut after the descending sort, so the newest rows are kept.
  if (rows.size() > kMostRows) rows.resize(kMostRows);
  payments_ = std::move(rows);
  // Per-load caches: each customer and order is loaded once however many payments share it. The
  // walk-in key is never looked up, and a customer or order that cannot be loaded shows empty.
  std::map<std::string, std::string> names, numbers;
  std::vector<std::vector<std::string>> shown;
  for (const OrderPayment& p : payments_) {
    if (!names.count(p.CustomerID)) {
      Customer c;
      names[p.CustomerID] = p.CustomerID == Customer::kWalkInKey         ? "Walk-In Customer"
                            : record::LoadByWcsuid(db_, c, p.CustomerID) ? c.DisplayName()
                                                                         : "";
    }
    if (!p.OrderID.empty() && !numbers.count(p.OrderID)) {
      OrderHeader o;
      numbers[p.OrderID] = record::LoadByWcsuid(db_, o, p.OrderID) ? o.NativeID : "";
    }
    // Cells follow the column headers in order; the method's name is preferred over its type.
    shown.push_back({names[p.CustomerID], dates_.ShowDate(p.PaymentDate),
                     money::Format(p.PaymentAmount),
                     p.PaymentMethodName.empty() ? p.PaymentType : p.PaymentMethodName,
                     p.OrderID.empty() ? "" : numbers[p.OrderID], p.PaymentReferenceNo,
                     p.IsHeldForReview() ? "Held for review" : ""});
  }
  list_->SetRows(std::move(shown));
  // An open end of the date range reads "the start" or "today".
  std::string said;
  if (!customerId_.empty()) said += "Customer: " + customerName_ + "  ";
  if (!from_.empty() || !to_.empty()) {
    said += "From " + (from_.empty() ? std::string("the start") : dates_.ShowDate(from_)) + " to " +
            (to_.empty() ? std::string("today") : dates_.ShowDate(to_));
  }
  filters_->SetText(said);
}

// A cancelled choice or an empty key changes nothing; the date filter is kept. The shown name
// falls back to the key when the customer cannot be loaded.
void App_PaymentHistoryDialog::FilterByCustomer() {
  wcsRecordSelector selector("Select Customer", {"Name", "Address", "Telephone"});
  for (const Customer& c : record::LoadAll<Customer>(db_)) {
    selector.AddRow(c.wcsuid, {c.DisplayName(), c.AddressLine1, c.Telephone});
  }
  std::string key;
  if (!selector.Choose(key, this) || key.empty()) return;
  Customer c;
  customerName_ = record::LoadByWcsuid(db_, c, key) ? c.DisplayName() : key;
  customerId_ = key;
  Load();
}

void App_PaymentHistoryDialog::FilterByDate() {
  const std::string pattern = dates_.DatePattern();
  std::vector<wcsPromptField> fields{{"From (" + pattern + "):", ""},
                                     {"To (" + pattern + "):", ""}};
  std::string from, to;
  // The check is handed to wcsPrompt with the typed values; it clears from and to on each run, and
  // a blank field leaves that end open.
  auto check = [&](std::vector<wcsPromptField>& typed) {
    for (size_t i = 0; i < 2; ++i) {
      std::string& out = i == 0 ? from : to;
      out.clear();
      const std::string value = text::TrimSpace(typed[i].value);
      if (!value.empty() && !dates_.ReadDate(value, out)) {
        wcsMessageBox(std::string(i == 0 ? "From" : "To") + " must be a date written " + pattern,
                      "Date Range", wcsMB_OK, wcsICON_EXCLAMATION, this);
        return false;
      }
    }
    return true;
  };
  // The members change only after the prompt succeeds, so cancelling keeps the previous range.
  if (!wcsPrompt("Date Range", fields, this, check)) return;
  from_ = from;
  to_ = to;
  Load();
}

void App_PaymentHistoryDialog::ClearFilters() {
  customerId_.clear();
  customerName_.clear();
  from_.clear();
  to_.clear();
  Load();
}

bool App_PaymentHistoryDialog::DeleteSelected() {
  const int row = list_->Selected();
  // The list can be empty or have no selection.
  if (row < 0 || row >= static_cast<int>(payments_.size())) {
    wcsMessageBox("No payment is currently selected", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  if (wcsMessageBox("The payment will be deleted permanently, are you sure you want to delete the "
                    "selected payment?",
                    "Confirm Deletion", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return false;
  }
  OrderPayment payment;
  // The payment is reloaded by key so the decision rests on its stored state; if that fails the
  // list is reloaded, since the row may be gone.
  if (!record::LoadByWcsuid(db_, payment, payments_[static_cast<size_t>(row)].wcsuid)) {
    wcsMessageBox("Error retrieving the selected payment info", kTitle, wcsMB_OK, wcsICON_ERROR,
                  this);
    Load();
    return false;
  }
  // A card payment goes only once the gateway gave its money back; one
  // taken back already (with its order) is not taken back twice.
  std::string note, why;
  // A failed take-back stops the deletion and keeps the row.
  if (!gateway_.TakeBack(payment, note, why)) {
    wcsMessageBox(why, "Payment Processing Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  if (!note.empty()) {
    // Noted at once: should the deletion fail, the card is not taken back
    // a second time.
    std::string noted;
    OrderPayment::RecordCancel(db_, payment.wcsuid, note, noted);
  }
  std::string message;
  if (!OrderPayment::Delete(db_, payment.wcsuid, message)) {
    wcsMessageBox("The payment could not be deleted: " + message, kTitle, wcsMB_OK, wcsICON_ERROR,
                  this);
    return false;
  }
  Load();
  return true;
}

bool App_PaymentHistoryDialog::CheckStatus() {
  const int row = list_->Selected();
  // The same selection check and reload as DeleteSelected.
  if (row < 0 || row >= static_cast<int>(payments_.size())) {
    wcsMessageBox("No payment is currently selected", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  OrderPayment payment;
  if (!record::LoadByWcsuid(db_, payment, payments_[static_cast<size_t>(row)].wcsuid)) {
    wcsMessageBox("Error retrieving the selected payment info", kTitle, wcsMB_OK, wcsICON_ERROR,
                  this);
    Load();
    return false;
  }
  constexpr const char* kStatusTitle = "Check Status";
  // Only a held payment is queried at the gateway, by its stored transaction id.
  if (!payment.IsHeldForReview()) {
    wcsMessageBox("Only a card payment held for review waits for the card gateway's decision.",
                  kStatusTitle, wcsMB_OK, wcsICON_INFORMATION, this);
    return false;
  }
  if (!gateway_.QueryStatus(payment.GatewayTransactionID)) return false;  // it said why
  const std::string amount = money::Format(payment.PaymentAmount);
  const std::string reason = gateway_.ResponseReasonText();
  // The branches run in order: approved, still held, declined, approved without a transaction,
  // anything else.
  if (gateway_.IsApproved()) {
    // Preset so a missing callback has a message; the approval counts as recorded only when the
    // callback returns exactly 1.
    std::string message = "No way to record the approval was given";
    if (!recordApproval_ ||
        recordApproval_(db_, payment.wcsuid, gateway_.ResponseCodeText(), reason, message) != 1) {
      wcsMessageBox("The card gateway approved the payment of " + amount +
                        ", but the approval could not be recorded: " + message,
                    "Database Error", wcsMB_OK, wcsICON_ERROR, this);
      return false;
    }
    wcsMessageBox("The card gateway approved the payment of " + amount + ": " + reason,
                  kStatusTitle, wcsMB_OK, wcsICON_INFORMATION, this);
    // Reloaded only here, since a recorded approval is the only branch that changes a stored row.
    Load();
    return true;
  }
  // A hold or a decline leaves the stored payment as it is, so nothing is reloaded.
  if (gateway_.Status() == PaymentGatewayBase::kHeldForReview) {
    wcsMessageBox(
        "The card gateway still holds the payment of " + amount + " for review: " + reason,
        kStatusTitle, wcsMB_OK, wcsICON_INFORMATION, this);
    return true;
  }
  if (gateway_.Status() == PaymentGatewayBase::kDeclined) {
    wcsMessageBox(
        "The card gateway declined the payment of " + amount + ": " + reason + "\nIt pays nothing.",
        kStatusTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return true;
  }
  if (gateway_.IsUnconfirmedApproval()) {
    wcsMessageBox("The card gateway answered that the payment of " + amount +
                      " was approved but named no transaction, so the approval is not recorded. "
                      "Check the payment in the gateway account.",
                  "Payment Processing Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // An empty reason is taken as an unreadable answer.
  wcsMessageBox(reason.empty() ? "The card gateway sent an answer that could not be read. Check "
                                 "the payment in the gateway account."
                               : reason,
                "Payment Processing Error", wcsMB_OK, wcsICON_ERROR, this);
  return false;
}
