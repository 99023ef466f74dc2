/*
 * Builds the denomination grid used by both shift screens and turns it into a CashCount. An
 * editable panel has a text field per row plus a field for the other total. A read-only panel has
 * labels instead, and the pointer array it does not use stays null. Count, SetCount and
 * SetEnabledCounts check editable_ to read or write whichever set exists. Row amounts are
 * recomputed from Count after every row edit and every SetCount. LoadDenominations and
 * AskCashierPassword support the shift dialogs.
 */
#include "cash/CashCountPanel.h"

#include "model/CashTables.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "screens/Login.h"
#include "ui/wcsToolkit.h"

namespace {
constexpr const char* kOther = "Other Denominations Total:";
}  // namespace

CashCountPanel::CashCountPanel(const std::string& title,
                               const std::array<std::string, 12>& denominations, bool editable)
    : wcsPanel(wcsLayout::kVertical, title), denominations_(denominations), editable_(editable) {
  SetTitle(title);
  auto* rows = Add<wcsPanel>(wcsLayout::kGrid);
  // Counted: each row a field captioned with its denomination; shown: the
  // denomination, the count and the amount side by side.
  rows->SetColumns(editable_ ? 2 : 3);
  // Twelve rows are more than a 768-line screen holds beside the rest.
  rows->SetScrollable(true);
  rows->Add<wcsLabel>(editable_ ? "Denomination / Count" : "Denomination");
  if (!editable_) rows->Add<wcsLabel>("Count");
  rows->Add<wcsLabel>("Amount");
  // One row per denomination, in the order they were loaded.
  for (size_t i = 0; i < denominations_.size(); ++i) {
    if (editable_) {
      countFields_[i] = rows->Add<wcsTextField>(denominations_[i]);
      countFields_[i]->SetOnChange([this] {
        // Amounts are refreshed before onChange_, so listeners already see the new row amounts.
        ShowAmounts();
        if (onChange_) onChange_();
      });
    } else {
      rows->Add<wcsLabel>(denominations_[i]);
      countLabels_[i] = rows->Add<wcsLabel>("");
    }
    amounts_[i] = rows->Add<wcsLabel>("0.00");
  }
  if (editable_) {
    otherField_ = Add<wcsTextField>(kOther);
    // The other total has no row amount, so it only notifies.
    otherField_->SetOnChange([this] {
      if (onChange_) onChange_();
    });
  } else {
    auto* line = Add<wcsPanel>(wcsLayout::kHorizontal);
    line->Add<wcsLabel>(kOther);
    otherLabel_ = line->Add<wcsLabel>("0.00");
  }
}

CashCount CashCountPanel::Count() const {
  CashCount count;
  count.denominations = denominations_;
  for (size_t i = 0; i < denominations_.size(); ++i) {
    // Counts are kept as trimmed text; CashCount turns them into amounts.
    count.counts[i] =
        text::TrimSpace(editable_ ? countFields_[i]->Text() : countLabels_[i]->Text());
  }
  const std::string other = text::TrimSpace(editable_ ? otherField_->Text() : otherLabel_->Text());
  double value = 0;
  // An other total that does not parse counts as 0.
  count.other = money::ReadTyped(other, value) ? value : 0;
  return count;
}

void CashCountPanel::SetCount(const CashCount& count) {
  for (size_t i = 0; i < denominations_.size(); ++i) {
    if (editable_) {
      countFields_[i]->SetText(count.counts[i]);
    } else {
      countLabels_[i]->SetText(count.counts[i]);
    }
  }
  if (editable_) {
    // A zero other total leaves the editable field blank, so a cleared panel shows empty inputs;
    // the read-only label shows "0.00".
    otherField_->SetText(count.other == 0 ? "" : money::Format(count.other));
  } else {
    otherLabel_->SetText(money::Format(count.other));
  }
  ShowAmounts();
}

void CashCountPanel::ClearCounts() { SetCount(CashCount{}); }

void CashCountPanel::SetEnabledCounts(bool enabled) {
  // A read-only panel has no fields, so this does nothing.
  if (!editable_) return;
  for (wcsTextField* field : countFields_) field->SetEnabled(enabled);
  otherField_->SetEnabled(enabled);
}

void CashCountPanel::ShowAmounts() {
  const CashCount count = Count();
  for (size_t i = 0; i < denominations_.size(); ++i) {
    amounts_[i]->SetText(money::Format(count.RowAmount(i)));
  }
}

std::array<std::string, 12> LoadDenominations(wcsDatabase& db) {
  CurrencyDenominations d;
  CurrencyDenominations::Load(db, d);
  // Denomination1 to Denomination12 become rows one to twelve.
  return {d.Denomination1, d.Denomination2,  d.Denomination3,  d.Denomination4,
          d.Denomination5, d.Denomination6,  d.Denomination7,  d.Denomination8,
          d.Denomination9, d.Denomination10, d.Denomination11, d.Denomination12};
}

bool AskCashierPassword(wcsDatabase& db, const std::string& userName, wcsComponent* owner) {
  std::vector<wcsPromptField> fields{{"Please enter password for user: " + userName, "", true}};
  // A cancelled prompt returns false without a message.
  if (!wcsPrompt("Cashier In...", fields, owner)) return false;
  Employee employee;
  // The user name is trimmed before checking; the password is checked as typed.
  if (!Authenticate(db, text::TrimSpace(userName), fields[0].value, employee)) {
    wcsMessageBox("Invalid username and/or password", "Invalid Credentials", wcsMB_OK,
                  wcsICON_ERROR, owner);
    return false;
  }
  return true;
}
