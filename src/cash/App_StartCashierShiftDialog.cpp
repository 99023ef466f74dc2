/*
 * Opens a cashier shift with its starting count, or shows the one already open. Login checks the
 * password. It then either loads the open shift into a locked count and enables Correct Count, or
 * unlocks the count for typing. Save reads the open shift again and stores a new shift with the
 * typed count only when none is found. CorrectCount changes an open shift's InAdditionalAmount
 * instead of its counts. changed_ tracks unsaved typing so closing can ask before discarding it.
 */
#include "cash/App_StartCashierShiftDialog.h"

#include <cmath>

#include "cash/CashCountPanel.h"
#include "cash/ShiftText.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

App_StartCashierShiftDialog::App_StartCashierShiftDialog(
    wcsDatabase& db, CashUser cashier, std::function<void(const std::string&)> log)
    : wcsDialog("Start Cashier Shift"),
      db_(db),
      cashier_(std::move(cashier)),
      log_(std::move(log)) {
  SetPreferredSize(520, 740);
  started_ = Add<wcsLabel>("");
  count_ = Add<CashCountPanel>("STARTING CASH", LoadDenominations(db_), true);
  count_->SetEnabledCounts(false);
  // Any edit of the count marks the dialog as holding unsaved changes.
  count_->SetOnChange([this] { changed_ = true; });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Login", [this] { Login(); });
  buttons->Add<wcsButton>("Save", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Print", [this] { Print(); });
  correct_ = buttons->Add<wcsButton>("Correct Count", [this] { CorrectCount(); });
  // Correcting is off until Login finds an open shift.
  correct_->SetEnabled(false);
  buttons->Add<wcsButton>("Cancel", [this] { RequestClose(); });
}

void App_StartCashierShiftDialog::Login() {
  if (!AskCashierPassword(db_, cashier_.name, this)) return;
  loggedIn_ = true;
  // The counts and shift_ are reset first so nothing from an earlier login lingers.
  count_->ClearCounts();
  shift_ = CashierShift{};
  if (CashierShift::LoadOpenShift(db_, shift_, cashier_.id)) {
    count_->SetCount(OpeningCount(shift_));
    started_->SetText("Shift started on: " + ShowStamp(db_, shift_.InDateTime));
    // The count a shift was opened with stays as it was saved.
    count_->SetEnabledCounts(false);
    correct_->SetEnabled(true);
  } else {
    count_->SetEnabledCounts(true);
  }
  // Whatever Login loaded is not an unsaved change.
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
  // The shift is looked up again instead of trusting shift_. A shift opened since Login is then
  // not opened twice, which keeps one open shift per cashier.
  const bool open = CashierShift::LoadOpenShift(db_, shift, cashier_.id) != 0;
  if (open) {
    // Already open: its opening count is kept as it was.
    shift_ = shift;
  } else {
    shift = CashierShift{};
    // InDateTime is the date text followed by the time stamp text.
    shift.InDateTime = today + wcsClock::TimeStampText(now);
    // "N" stores the new shift as not checked out.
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
  // Printing is offered but optional; Save succeeds whatever the answer.
  if (wcsMessageBox("Would you like to print a receipt", "Print Report?", wcsMB_YESNO,
                    wcsICON_QUESTION, this) == wcsIDYES) {
    Print();
  }
  return true;
}

bool App_StartCashierShiftDialog::CorrectCount() {
  // Needs a login and a shift known by its wcsuid.
  if (!loggedIn_ || shift_.wcsuid.empty()) return false;
  std::vector<wcsPromptField> fields{{"Amount to add (negative to take away):", ""},
                                     {"Reason:", ""}};
  double amount = 0;
  const bool entered = wcsPrompt("Correct Count", fields, this, [this, &amount](auto& typed) {
    const auto tell = [this](const std::string& text) {
      wcsMessageBox(text, "Correct Count", wcsMB_OK, wcsICON_EXCLAMATION, this);
      return false;
    };
    // The correction must parse, be non-zero and be no larger than money::kLargestTyped either
    // way. A reason is also required.
    if (!money::ReadTyped(text::TrimSpace(typed[0].value), amount) || money::IsZero(amount) ||
        std::abs(amount) > money::kLargestTyped) {
      return tell("The correction must be an amount other than 0");
    }
    if (text::TrimSpace(typed[1].value).empty()) return tell("Please enter the reason");
    return true;
  });
  if (!entered) return false;
  CashierShift shift;
  // The shift is read again and must be the one shown. If it was closed or differs, nothing
  // changes and false is returned.
  if (!CashierShift::LoadOpenShift(db_, shift, cashier_.id) || shift.wcsuid != shift_.wcsuid) {
    return false;
  }
  // For example, 5.00 plus a correction of -1.25 stores 3.75, rounded to cents.
  shift.InAdditionalAmount = money::RoundCents(shift.InAdditionalAmount + amount);
  std::string message;
  if (!record::Save(db_, shift, message)) {
    wcsMessageBox("Error saving the information", "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  shift_ = shift;
  // The panel shows the opening count again from the saved shift.
  count_->SetCount(OpeningCount(shift_));
  changed_ = false;  // stored already
  // A line is logged only when a log callback was given. It carries the signed amount and the
  // trimmed reason.
  if (log_) {
    log_("Opening count of the shift of " + cashier_.name + " started " +
         ShowStamp(db_, shift_.InDateTime) + " corrected by " + money::Format(amount) + ": " +
         text::TrimSpace(fields[1].value));
  }
  return true;
}

bool App_StartCashierShiftDialog::Print() {
  // Before a shift exists, the receipt uses the current time as the start.
  const std::string start = shift_.InDateTime.empty() ? wcsClock::DateText(wcsClock::Now()) +
                                                            wcsClock::TimeStampText(wcsClock::Now())
                                                      : shift_.InDateTime;
  return PrintOpeningCount(db_, start, count_->Count(), this);
}

bool App_StartCashierShiftDialog::CanClose() {
  // Closing asks for confirmation only when a typed count has not been saved.
  if (!changed_) return true;
  return wcsMessageBox("Are you sure you wish to cancel?", "Confirm Cancel", wcsMB_YESNO,
                       wcsICON_QUESTION, this) == wcsIDYES;
}
