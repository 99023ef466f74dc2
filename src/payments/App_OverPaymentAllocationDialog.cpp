/*
 * Builds the allocation form: the rounded total and paid amounts read-only, an editable refund and
 * tip that are kept summing to the over-payment, and a combo of every employee whose keys sit in
 * employeeKeys_ in the same order. Typing in either amount rewrites the other, with updating_
 * stopping the rewrite from echoing back. OK runs Accept, which checks the tip and fills split_;
 * Allocate shows the dialog modally and copies split_ out only when it ended with OK.
 */
#include "payments/App_OverPaymentAllocationDialog.h"

#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kTitle = "Overpayment Allocation";

// A typed amount; an empty field is 0.
bool Amount(const wcsTextField& field, double& value) {
  const std::string typed = text::TrimSpace(field.Text());
  value = 0;
  return typed.empty() || money::ReadTyped(typed, value);
}
}  // namespace

App_OverPaymentAllocationDialog::App_OverPaymentAllocationDialog(wcsDatabase& db, double total,
                                                                 double paid)
    : wcsDialog(kTitle) {
  // Both sides are rounded before subtracting so the over-payment matches the figures shown; total
  // 47.50 and paid 60.00 give over_ 12.50, which the refund field starts with.
  const double shownTotal = money::Round(total), shownPaid = money::Round(paid);
  over_ = money::Round(shownPaid - shownTotal);
  auto* form = Add<wcsPanel>(wcsLayout::kVertical, "Form");
  form->Add<wcsTextField>("Balance:", money::Format(shownTotal))->SetReadOnly(true);
  form->Add<wcsTextField>("Over-Payment Amount:", money::Format(shownPaid))->SetReadOnly(true);
  refund_ = form->Add<wcsTextField>("Refund Amount:", money::Format(over_));
  tip_ = form->Add<wcsTextField>("Tip (Gratuity) Amount:");
  std::vector<std::string> names;
  // Keys and names are filled in the same loop, so the combo's selected index also indexes
  // employeeKeys_ in Accept.
  for (const Employee& e : record::LoadAll<Employee>(db)) {
    employeeKeys_.push_back(e.wcsuid);
    names.push_back(text::TrimSpace(e.FirstName + " " + e.LastName));
  }
  employee_ = form->Add<wcsComboBox>("Tip Goes To:", names);
  tip_->SetOnChange([this] { TipChanged(); });
  refund_->SetOnChange([this] { RefundChanged(); });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons
      ->Add<wcsButton>("OK",
                       [this] {
                         if (Accept()) EndModal(wcsIDOK);
                       })
      ->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  tip_->SetFocus();
}

// With over_ 12.50, typing a tip of 2.50 sets the refund to 10.00; an unreadable tip leaves the
// refund as it is. updating_ keeps the refund's own change handler from recomputing the tip off
// the text set here.
void App_OverPaymentAllocationDialog::TipChanged() {
  if (updating_) return;
  double tip = 0;
  if (!Amount(*tip_, tip)) return;
  updating_ = true;
  refund_->SetText(money::Format(over_ - tip));
  updating_ = false;
}

// The mirror of TipChanged: the tip follows the typed refund, under the same updating_ guard.
void App_OverPaymentAllocationDialog::RefundChanged() {
  if (updating_) return;
  double refund = 0;
  if (!Amount(*refund_, refund)) return;
  updating_ = true;
  tip_->SetText(money::Format(over_ - refund));
  updating_ = false;
}

// Only the tip is validated; the refund is recomputed from over_, whatever the refund field shows.
bool App_OverPaymentAllocationDialog::Accept() {
  double tip = 0;
  if (!Amount(*tip_, tip)) {
    wcsMessageBox("Tip (Gratuity) Amount must be a number", kTitle, wcsMB_OK, wcsICON_EXCLAMATION,
                  this);
    return false;
  }
  tip = money::Round(tip);
  // The tip comes out of the over-payment: never below 0, never above it.
  if (tip < 0 || tip - over_ > money::kTolerance / 2) {
    wcsMessageBox(
        "The tip must lie between 0.00 and the over-payment of " + money::Format(over_) + ".",
        kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  split_ = OverPaymentSplit{};
  // A tip within tolerance of 0 counts as none: no employee is needed and the refund takes the
  // whole over-payment.
  if (tip > money::kTolerance) {
    if (employee_->Selected() < 0) {
      wcsMessageBox("Please select the employee to whom the tip amount should go",
                    "Missing Selection", wcsMB_OK, wcsICON_EXCLAMATION, this);
      return false;
    }
    split_.tip = tip;
    split_.tipEmployeeId = employeeKeys_.at(static_cast<size_t>(employee_->Selected()));
  }
  // With over_ 12.50 and a tip of 2.50 the split stores refund 10.00.
  split_.refund = money::Round(over_ - split_.tip);
  return true;
}

bool App_OverPaymentAllocationDialog::Allocate(OverPaymentSplit& split, wcsComponent* owner) {
  if (ShowModal(owner) != wcsIDOK) return false;
  split = split_;
  return true;
}
