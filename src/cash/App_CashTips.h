// Cash tips: an employee reports the tips taken in cash ("Cash Tip Entry"),
// and the reported tips are listed by date ("Reported Cash Tips"), printed
// and deleted.
#pragma once

#include <string>
#include <vector>

#include "cash/CashDrawer.h"
#include "ui/wcsWidgets.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsDatePicker;
class wcsListView;

// Whether the user may report tips: an employee, not the administrator.
// False after telling the user.
bool MayReportCashTips(const CashUser& user, wcsComponent* owner);

class App_CashTipEntryDialog : public wcsDialog {
 public:
  App_CashTipEntryDialog(wcsDatabase& db, CashUser employee);
  // Stores the tip; false (after saying why) without a date or an amount.
  bool Save();

 private:
  wcsDatabase& db_;
  CashUser employee_;
  wcsDatePicker* date_ = nullptr;
  wcsTextField* amount_ = nullptr;
};

class App_CashTips : public wcsPanel {
 public:
  explicit App_CashTips(wcsDatabase& db);
  void Refresh();
  void DeleteSelected();
  bool Print();
  void SetRange(const std::string& from, const std::string& to);

 private:
  wcsDatabase& db_;
  wcsDatePicker* from_ = nullptr;
  wcsDatePicker* to_ = nullptr;
  wcsListView* list_ = nullptr;
  std::vector<std::string> keys_;
};

class App_CashTipsDialog : public wcsDialog {
 public:
  App_CashTipsDialog(wcsDatabase& db, CashUser user);
  App_CashTips& Tips() { return *tips_; }

 private:
  App_CashTips* tips_ = nullptr;
};
