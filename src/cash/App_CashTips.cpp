/*
 * Lets an employee record a cash tip against their own id, and lists, prints and deletes the
 * recorded tips within a date range. MayReportCashTips gates the entry dialog.
 * App_CashTipEntryDialog checks the date and amount and then saves one CashTip. App_CashTips
 * rebuilds its list from the database on every filter change and after each delete. It keeps keys_
 * in step with the list rows, so a selected row maps to the record it deletes. App_CashTipsDialog
 * hosts the panel and refreshes it after an entry is saved.
 */
#include "cash/App_CashTips.h"

#include <map>

#include "db/SqlText.h"
#include "model/CashTables.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsLinePrinter.h"
#include "printing/wcsPrinter.h"
#include "ui/wcsDatePicker.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"

namespace {
constexpr const char* kTitle = "Report Cash Tips";
}  // namespace

bool MayReportCashTips(const CashUser& user, wcsComponent* owner) {
  // An empty id and an id of "0" are both refused; any other id may report.
  if (!user.id.empty() && user.id != "0") return true;
  wcsMessageBox(
      "You must be logged in with your employee credentials in order to report your cash tips",
      kTitle, wcsMB_OK, wcsICON_EXCLAMATION, owner);
  return false;
}

App_CashTipEntryDialog::App_CashTipEntryDialog(wcsDatabase& db, CashUser employee)
    : wcsDialog("Cash Tip Entry"), db_(db), employee_(std::move(employee)) {
  auto* form = Add<wcsPanel>(wcsLayout::kGrid);
  form->SetColumns(1);
  // The reported date starts at today, so usually only the amount is typed.
  date_ = form->Add<wcsDatePicker>("Reported Date:", wcsClock::DateText(wcsClock::Now()));
  amount_ = form->Add<wcsTextField>("Amount:");
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  // The dialog closes only when Save succeeds, so a rejected entry keeps what was typed.
  buttons->Add<wcsButton>("Save", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  amount_->SetFocus();
}

bool App_CashTipEntryDialog::Save() {
  const auto tell = [this](const std::string& text) {
    wcsMessageBox(text, Title(), wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  };
  if (date_->Value().empty()) return tell("Reported date is not set");
  double amount = 0;
  // The amount must parse, pass money::IsGiven and not exceed money::kLargestTyped; each of these
  // failures gets the same message.
  if (!money::ReadTyped(text::TrimSpace(amount_->Text()), amount) || !money::IsGiven(amount) ||
      amount > money::kLargestTyped) {
    return tell("Amount is not set");
  }
  CashTip tip;
  // Reporter and tipped employee are both the logged-in user, so a tip is only ever reported for
  // oneself.
  tip.ReportedByID = employee_.id;
  tip.TippedEmployeeID = employee_.id;
  tip.ReportedDate = date_->Value();
  tip.Amount = money::RoundCents(amount);
  std::string message;
  // On failure the dialog shows the message filled in by record::Save and stays open.
  if (!record::Save(db_, tip, message)) {
    wcsMessageBox(message, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  return true;
}

App_CashTips::App_CashTips(wcsDatabase& db) : wcsPanel(wcsLayout::kVertical), db_(db) {
  SetTitle("Reported Cash Tips");
  auto* filters = Add<wcsPanel>(wcsLayout::kHorizontal);
  const std::string today = wcsClock::DateText(wcsClock::Now());
  // Keeps the first six characters of today's date text and appends "01". This gives the first of
  // the month when that text begins with a four-digit year and a two-digit month.
  from_ = filters->Add<wcsDatePicker>("Filter Start Date:", today.substr(0, 6) + "01");
  to_ = filters->Add<wcsDatePicker>("Filter End Date:", today);
  from_->SetOnChange([this] { Refresh(); });
  to_->SetOnChange([this] { Refresh(); });
  list_ = Add<wcsListView>(
      std::vector<std::string>{"Reported By", "Tipped Employee", "Reported Date", "Amount"},
      "Reported Cash Tips");
  Refresh();
}

void App_CashTips::SetRange(const std::string& from, const std::string& to) {
  from_->SetValue(from);
  to_->SetValue(to);
  Refresh();
}

void App_CashTips::Refresh() {
  // The settings are used only to format dates for display.
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db_, dates);
  std::map<std::string, std::string> names;
  // Maps each employee uid to a trimmed full name. A tip whose id has no employee shows an empty
  // name, because operator[] inserts an empty string.
  for (const Employee& e : record::LoadAll<Employee>(db_)) {
    names[e.wcsuid] = text::TrimSpace(e.FirstName + " " + e.LastName);
  }
  // "1=1" lets each bound be appended with AND. An empty picker drops its bound, and the values
  // are quoted with sql::Quote.
  std::string where = "1=1";
  if (!from_->Value().empty()) where += " AND ReportedDate>=" + sql::Quote(from_->Value());
  if (!to_->Value().empty()) where += " AND ReportedDate<=" + sql::Quote(to_->Value());
  std::vector<CashTip> tips;
  std::string message;
  // Sorting by NativeID after the date keeps tips of the same day in a stable order.
  record::SelectWhere(db_, where, "ReportedDate ASC, NativeID ASC", tips, message);
  // keys_ is rebuilt in the same order as rows, so list row i is the tip keys_[i].
  keys_.clear();
  std::vector<std::vector<std::string>> rows;
  for (const CashTip& tip : tips) {
    keys_.push_back(tip.wcsuid);
    rows.push_back({names[tip.ReportedByID], names[tip.TippedEmployeeID],
                    dates.ShowDate(tip.ReportedDate), money::Format(tip.Amount)});
  }
  list_->SetRows(std::move(rows));
}

void App_CashTips::DeleteSelected() {
  const int row = list_->Selected();
  // Checking against keys_ covers both no selection (negative) and an index past the loaded rows.
  if (row < 0 || row >= static_cast<int>(keys_.size())) {
    wcsMessageBox("Please select the cash tip you want to delete", kTitle, wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  if (wcsMessageBox("Are you sure you want to delete the selected record?", "Confirm Deletion",
                    wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return;
  }
  // On failure the database's last error is shown. The list is reloaded either way.
  if (!record::Delete<CashTip>(db_, keys_[static_cast<size_t>(row)])) {
    std::string error;
    db_.GetLastError(error);
    wcsMessageBox(error, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
  }
  Refresh();
}

bool App_CashTips::Print() {
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db_, dates);
  wcsLinePrinter document(GetReportPrinter());
  document.AddLine("C A S H   T I P S  -  " + dates.ShowDate(from_->Value()) + "-" +
                       dates.ShowDate(to_->Value()),
                   wcsTextAlign::kCenter, 12);
  document.AddRule();
  // Prints the rows as the list shows them, with the current filter and formatted text. Each tip
  // takes two lines: the names, then the indented date with the amount on the right.
  for (const auto& row : list_->Rows()) {
    document.Add(row[0]);
    document.Add(row[1], wcsTextAlign::kCenter);
    document.NewLine();
    document.Add("    " + row[2]);
    document.Add(row[3], wcsTextAlign::kRight);
    document.NewLine();
  }
  if (!document.Print("Cash Tips")) {
    // An error message is shown only when the printer reports a failure; otherwise false is
    // returned quietly.
    return document.Failed() ? TellPrintFailed(this) : false;
  }
  TellWhereWritten(document.WrittenTo(), this);
  return true;
}

App_CashTipsDialog::App_CashTipsDialog(wcsDatabase& db, CashUser user) : wcsDialog(kTitle) {
  tips_ = Add<App_CashTips>(db);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  // db is captured by reference, so it must outlive this dialog; the user is captured by copy.
  buttons->Add<wcsButton>("Report Cash Tip", [this, &db, user] {
    if (!MayReportCashTips(user, this)) return;
    App_CashTipEntryDialog entry(db, user);
    // The list is reloaded only when the entry dialog ended with OK, that is after a save.
    if (entry.ShowModal(this) == wcsIDOK) tips_->Refresh();
  });
  buttons->Add<wcsButton>("Delete", [this] { tips_->DeleteSelected(); });
  buttons->Add<wcsButton>("Print", [this] { tips_->Print(); });
  buttons->Add<wcsButton>("Close", [this] { EndModal(wcsIDOK); });
}
