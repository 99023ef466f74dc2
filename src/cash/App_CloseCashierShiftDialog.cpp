/*
 * Shows a cashier's open shift beside the money counted at its end, and closes it. Nothing is live
 * until Login succeeds. Login checks the password, loads the open shift and its takings, fills the
 * read-only starting count and enables the ending inputs. Every typed change calls Recompute,
 * which gets expected and counted cash from BalanceShift and writes each figure into the summary
 * labels, found by caption. CloseShift hands the count to CloseOpenShift, redraws from the takings
 * it returns, prints and starts a backup. Print and Figure read back label text, so they report
 * exactly what the screen shows.
 */
#include "cash/App_CloseCashierShiftDialog.h"

#include "cash/CashCountPanel.h"
#include "cash/ShiftText.h"
#include "db/Backups.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsLinePrinter.h"
#include "printing/wcsPrinter.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
// Summary captions in display order. Show and Figure find labels by these exact strings, so a
// caption changed here must also change in Recompute.
constexpr const char* kSummary[] = {"Starting Total:",
                                    "Cash Payments:",
                                    "Refunds:",
                                    "Paidouts:",
                                    "Tips:",
                                    "SHOULD HAVE:",
                                    "HAVE:",
                                    "Credit Card Payments:",
                                    "Credit Cards Counted:",
                                    "Check Payments:",
                                    "Checks Counted:",
                                    "Non-Cash Payments:",
                                    "Non-Cash Counted:"};
}  // namespace

App_CloseCashierShiftDialog::App_CloseCashierShiftDialog(wcsDatabase& db, CashUser cashier)
    : wcsDialog("Shift Closing"), db_(db), cashier_(std::move(cashier)) {
  // Two columns, so that the window fits a 1024 by 768 screen: the starting
  // cash above the summary, and the money counted at the end beside them.
  SetPreferredSize(860, 740);
  // Both panels get the same denominations so their rows line up.
  const auto denominations = LoadDenominations(db_);
  auto* sections = Add<wcsPanel>(wcsLayout::kHorizontal);
  sections->SetStretch(1);
  auto* left = sections->Add<wcsPanel>(wcsLayout::kVertical);
  // The starting count is read-only (false); only the ending count is typed.
  start_ = left->Add<CashCountPanel>("STARTING CASH", denominations, false);
  start_->SetStretch(1);
  auto* ending = sections->Add<wcsPanel>(wcsLayout::kVertical);
  end_ = ending->Add<CashCountPanel>("ENDING MONEY", denominations, true);
  end_->SetOnChange([this] { Recompute(); });
  cards_ = ending->Add<wcsTextField>("Credit Cards Total:");
  checks_ = ending->Add<wcsTextField>("Checks Total:");
  nonCash_ = ending->Add<wcsTextField>("Other Non-Cash Total:");
  for (wcsTextField* field : {cards_, checks_, nonCash_}) {
    field->SetOnChange([this] { Recompute(); });
  }
  // The ending inputs stay disabled until Login, so nothing can be counted before the shift and
  // its takings are known.
  end_->SetEnabledCounts(false);
  for (wcsTextField* field : {cards_, checks_, nonCash_}) field->SetEnabled(false);

  auto* summary = left->Add<wcsPanel>(wcsLayout::kVertical);
  summary->SetTitle("SUMMARY");
  auto* grid = summary->Add<wcsPanel>(wcsLayout::kGrid);
  grid->SetColumns(2);
  for (const char* caption : kSummary) {
    // Each caption gets its caption label and a value label side by side in the two-column grid.
    // Every value starts at "0.00".
    Line line{caption, grid->Add<wcsLabel>(caption), grid->Add<wcsLabel>("0.00")};
    lines_.push_back(line);
  }
  // The over/short line is kept apart from lines_ because OverShortCaption changes its caption
  // with the difference.
  overShortCaption_ = grid->Add<wcsLabel>("SHORT/OVER:");
  overShort_ = grid->Add<wcsLabel>("0.00");
  note_ = summary->Add<wcsTextField>("Note:");

  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Login", [this] { Login(); });
  buttons->Add<wcsButton>("Close Shift", [this] {
    if (CloseShift()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Print", [this] { Print(); });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
}

void App_CloseCashierShiftDialog::Login() {
  // A wrong or cancelled password leaves the dialog as it was.
  if (!AskCashierPassword(db_, cashier_.name, this)) return;
  CashierShift shift;
  if (!CashierShift::LoadOpenShift(db_, shift, cashier_.id)) {
    wcsMessageBox("There is currently no shift started for user " + cashier_.name, Title(),
                  wcsMB_OK, wcsICON_EXCLAMATION, this);
    return;
  }
  std::string error;
  ShiftTakings takings;
  // The takings are this cashier's since the shift's InDateTime. If reading them fails, nothing is
  // stored and the dialog stays logged out.
  if (!ReadShiftTakings(db_, cashier_.id, shift.InDateTime, takings, error)) {
    wcsMessageBox(error, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return;
  }
  // State is assigned only after both loads succeed, so loggedIn_ is never set with a half-loaded
  // shift.
  shift_ = shift;
  takings_ = takings;
  loggedIn_ = true;
  start_->SetCount(OpeningCount(shift_));
  end_->SetEnabledCounts(true);
  for (wcsTextField* field : {cards_, checks_, nonCash_}) field->SetEnabled(true);
  Recompute();
}

double App_CloseCashierShiftDialog::Typed(wcsTextField* field) const {
  double value = 0;
  // Blank or unparseable text counts as 0 instead of stopping the recompute.
  return money::ReadTyped(text::TrimSpace(field->Text()), value) ? value : 0;
}

void App_CloseCashierShiftDialog::Show(const std::string& caption, double value) {
  for (Line& line : lines_) {
    // Every line whose caption matches is updated; an unknown caption changes nothing.
    if (line.caption == caption) line.value->SetText(money::Format(value));
  }
}

void App_CloseCashierShiftDialog::Recompute() {
  // Before Login every summary value keeps its "0.00".
  if (!loggedIn_) return;
  const ShiftBalance b = BalanceShift(start_->Count(), end_->Count(), takings_);
  Show("Starting Total:", start_->Count().Total());
  Show("Cash Payments:", takings_.cashPayments);
  Show("Refunds:", takings_.cashRefunds);
  Show("Paidouts:", takings_.cashPaidouts);
  Show("Tips:", takings_.tips);
  Show("SHOULD HAVE:", b.shouldHave);
  Show("HAVE:", b.have);
  Show("Credit Card Payments:", takings_.creditCardPayments);
  Show("Credit Cards Counted:", Typed(cards_));
  Show("Check Payments:", takings_.checkPayments);
  Show("Checks Counted:", Typed(checks_));
  Show("Non-Cash Payments:", takings_.otherNonCashPayments);
  Show("Non-Cash Counted:", Typed(nonCash_));
  overShortCaption_->SetText(OverShortCaption(b.difference));
  // The difference is coloured only when it is negative and not zero by money::IsZero, so a tiny
  // negative rounding remainder keeps the theme colour.
  const unsigned colour =
      b.difference < 0 && !money::IsZero(b.difference) ? 0xFF0000u : wcsLabel::kThemeColour;
  overShortCaption_->SetTextColour(colour);
  overShort_->SetTextColour(colour);
  overShort_->SetText(money::Format(b.difference));
}

std::string App_CloseCashierShiftDialog::Figure(const std::string& caption) const {
  // The over/short figure is matched by its current caption text, because that caption varies. An
  // unknown caption yields an empty string.
  if (caption == overShortCaption_->Text()) return overShort_->Text();
  for (const Line& line : lines_) {
    if (line.caption == caption) return line.value->Text();
  }
  return {};
}

bool App_CloseCashierShiftDialog::CloseShift() {
  if (!loggedIn_) {
    wcsMessageBox("Please press Login and enter your password first", Title(), wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return false;
  }
  if (wcsMessageBox("If you close the shift, you will not be able to modify this information "
                    "again.",
                    "Are you sure you want to close this shift?", wcsMB_YESNO, wcsICON_QUESTION,
                    this) != wcsIDYES) {
    return false;
  }
  const wcsDateTime now = wcsClock::Now();
  const std::string today = wcsClock::DateText(now);
  // Anything but eight characters of date text stops the close before any write.
  if (today.size() != 8) {
    wcsMessageBox("Invalid Date", Title(), wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // The takings are read again as the shift closes: a sale rung while this
  // screen was open counts too.
  ShiftClosing closing;
  // The closing is built from the screen as it stands; fields that fail to parse go in as 0
  // through Typed.
  closing.counted = end_->Count();
  closing.creditCards = Typed(cards_);
  closing.checks = Typed(checks_);
  closing.nonCash = Typed(nonCash_);
  closing.note = note_->Text();
  closing.date = today;
  // The stamp is the date text followed by the time stamp text, the same form the start dialog
  // stores in InDateTime.
  closing.stamp = today + wcsClock::TimeStampText(now);
  CashierShift shift;
  ShiftTakings takings;
  std::string message;
  // CloseOpenShift fills shift and takings. kNoOpenShift means no open shift was found for this
  // cashier.
  const ShiftClosed result = CloseOpenShift(db_, cashier_.id, closing, shift, takings, message);
  if (result == ShiftClosed::kNoOpenShift) {
    wcsMessageBox("There is currently no shift started for user " + cashier_.name, Title(),
                  wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // Any other result than kClosed is reported as a database error, and the dialog stays open.
  if (result != ShiftClosed::kClosed) {
    wcsMessageBox("Error saving the information", "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // The screen and the printout show the figures that were stored.
  takings_ = takings;
  // takings_ is replaced before Recompute so the labels match what was stored. shift_ is replaced
  // before Print, so the printout includes OutDateTime.
  Recompute();
  shift_ = shift;
  // The print result is not checked; the shift is already closed either way.
  Print();  // the shift's figures, for the day's records
  // The day's takings are counted: a copy of the database that holds them.
  backups::StartAutomatic(db_, "shift closed");
  return true;
}

std::vector<std::pair<std::string, std::string>> App_CloseCashierShiftDialog::PrintedLines() const {
  std::vector<std::pair<std::string, std::string>> printed;
  // All summary lines in order, then the over/short line last.
  for (const Line& line : lines_) printed.push_back({line.caption, line.value->Text()});
  printed.push_back({overShortCaption_->Text(), overShort_->Text()});
  return printed;
}

bool App_CloseCashierShiftDialog::Print() {
  // Prints nothing before Login, since the figures would all be zero.
  if (!loggedIn_) return false;
  wcsLinePrinter document(GetReceiptPrinter());
  const auto row = [&document](const std::string& left, const std::string& right) {
    document.Add(left);
    document.Add(right, wcsTextAlign::kRight);
    document.NewLine();
  };
  document.AddLine("SHIFT CLOSING", wcsTextAlign::kCenter);
  row("Cashier:", cashier_.name);
  row("Shift Start Date/Time:", ShowStamp(db_, shift_.InDateTime));
  // The end time exists only after the shift was closed, so an early print omits it.
  if (!shift_.OutDateTime.empty()) row("Shift End Date/Time:", ShowStamp(db_, shift_.OutDateTime));
  document.AddRule();
  for (const auto& [caption, value] : PrintedLines()) row(caption, value);
  // The note prints only when it is not blank after trimming, but it prints as typed.
  if (!text::TrimSpace(note_->Text()).empty()) {
    document.AddRule();
    document.AddLine(note_->Text());
  }
  if (!document.Print("Shift Closing")) {
    return document.Failed() ? TellPrintFailed(this) : false;
  }
  TellWhereWritten(document.WrittenTo(), this);
  return true;
}
