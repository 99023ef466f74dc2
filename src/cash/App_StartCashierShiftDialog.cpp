#include "cash/App_StartCashierShiftDialog.h"

#include "cash/CashCountPanel.h"
#include "cash/ShiftText.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

App_StartCashierShiftDialog::App_StartCashierShiftDialog(wcsDatabase& db, CashUser cashier)
    : wcsDialog("Start Cashier Shift"), db_(db), cashier_(std::move(cashier)) {
  Add<wcsLabel>("STARTING CASH", wcsTextStyle::kHeading);
  started_ = Add<wcsLabel>("");
  count_ = Add<CashCountPanel>("STARTING CASH", LoadDenominations(db_), true);
  count_->SetEnabledCounts(false);
  count_->SetOnChange([this] { changed_ = true; });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Login", [this] { Login(); });
  buttons->Add<wcsButton>("Save", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Print", [this] { Print(); });
  buttons->Add<wcsButton>("Cancel", [this] { RequestClose(); });
}

void App_StartCashierShiftDialog::Login() {
  if (!AskCashierPassword(db_, cashier_.name, this)) return;
  loggedIn_ = true;
  count_->ClearCounts();
  shift_ = CashierShift{};
  if (CashierShift::LoadOpenShift(db_, shift_, cashier_.id)) {
    count_->SetCount(OpeningCount(shift_));
    started_->SetText("Shift started on: " + ShowStamp(db_, shift_.InDateTime));
    // The count a shift was opened with stays as it was saved.
    count_->SetEnabledCounts(false);
  } else {
    count_->SetEnabledCounts(true);
  }
  changed_ = false;
}

bool App_StartCashierShiftDialog::Save() {
  if (!loggedIn_) {
    wcsMessageBox("Please press Login and enter your password first", Title(), wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return false;
  }
  const wcsDateTime now = wcsClock::Now();
  const std::string today = wcsClock::DateText(now);
  if (today.size() != 8) {
    wcsMessageBox("Invalid Date", Title(), wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  CashierShift shift;
  const bool open = CashierShift::LoadOpenShift(db_, shift, cashier_.id) != 0;
  if (open) {
    // Already open: its opening count is kept as it was.
    shift_ = shift;
  } else {
    shift = CashierShift{};
    shift.InDateTime = today + wcsClock::TimeStampText(now);
    shift.IsCheckedOut = "N";
    shift.EmployeeID = cashier_.id;
    shift.EntryDate = today;
    SetOpeningCount(shift, count_->Count());
    std::string message;
    if (!record::Save(db_, shift, message)) {
      wcsMessageBox("Error saving the information", "Database Error", wcsMB_OK, wcsICON_ERROR,
                    this);
      return false;
    }
    shift_ = shift;
  }
  changed_ = false;
  if (wcsMessageBox("Would you like to print a receipt", "Print Report?", wcsMB_YESNO,
                    wcsICON_QUESTION, this) == wcsIDYES) {
    Print();
  }
  return true;
}

bool App_StartCashierShiftDialog::Print() {
  const std::string start = shift_.InDateTime.empty() ? wcsClock::DateText(wcsClock::Now()) +
                                                            wcsClock::TimeStampText(wcsClock::Now())
                                                      : shift_.InDateTime;
  return PrintOpeningCount(db_, start, count_->Count(), this);
}

bool App_StartCashierShiftDialog::CanClose() {
  if (!changed_) return true;
  return wcsMessageBox("Are you sure you wish to cancel?", "Confirm Cancel", wcsMB_YESNO,
                       wcsICON_QUESTION, this) == wcsIDYES;
}
