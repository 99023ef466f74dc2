// One maintenance screen for any table: a searchable list of the live rows
// and a form with every column, with New, Save and Delete.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "screens/RecordAdapter.h"
#include "screens/ScreenRegistry.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class wcsDatabase;

enum class FieldKind { kText, kFlag, kChoice, kReference, kPassword, kHidden };

struct FieldOptions {
  std::string column;
  std::string label;  // empty: made from the column name ("FirstName" → "First Name")
  FieldKind kind = FieldKind::kText;
  std::vector<std::string> choices;  // kChoice: the stored values offered
  std::string referenceTable;        // kReference: the table whose key is stored
  // Shown, never typed into: a value the program fills itself (the date a
  // tax rate takes effect).
  bool readOnly = false;
  // kChoice: values read from the database when the screen opens (the
  // store locations), offered after `choices`.
  std::function<std::vector<std::string>(wcsDatabase&)> choicesFrom;
};

struct MaintenanceScreen {
  std::string title;                     // the window title, e.g. "Customers"
  std::string recordName;                // one row, e.g. "Customer" (message titles)
  std::vector<std::string> listColumns;  // columns shown in the list
  std::string searchColumn;              // matched by the search text
  std::vector<FieldOptions> fields;      // special fields; other columns get defaults
  // The columns people fill most, at the top of the form in this order; the
  // others follow as declared, custom fields, colours and pictures last.
  std::vector<std::string> firstColumns;
  // A table of one row (settings, company profile): the row is edited at
  // once and cannot be added to or deleted.
  bool singleRow = false;
  // Columns that are left out of the list's search (e.g. a telephone search).
  std::string extraSearchColumn;
  // Tables that keep every row offer "Deactivate" instead of "Delete"; this
  // permission, when set, guards it ("delete customers").
  EmployeePermissions::Permission deactivatePermission = nullptr;
  std::string deactivateAction;
};

// "FirstName" → "First Name", "SMSCarrierID" → "SMS Carrier".
std::string LabelForColumn(const std::string& column);
// The text shown for a row of a referenced table, by key.
std::vector<std::pair<std::string, std::string>> ReferenceChoices(wcsDatabase& db,
                                                                  const std::string& table);

class RecordMaintenanceDialog : public wcsDialog {
 public:
  RecordMaintenanceDialog(wcsDatabase& db, MaintenanceScreen screen,
                          std::unique_ptr<RecordAdapter> record);

  // Fills the list with the live rows matching the search text.
  void Search();
  // Loads a row into the form; false when it is gone.
  bool Edit(const std::string& key);
  void New();
  bool Save();
  // Deletes the row shown, or deactivates it where the table keeps every row.
  bool DeleteCurrent();
  RecordAdapter& Current() { return *record_; }

 private:
  struct Field {
    FieldOptions options;
    wcsTextField* text = nullptr;
    wcsCheckBox* flag = nullptr;
    wcsComboBox* combo = nullptr;
    std::vector<std::string> keys;  // kReference: the key of each choice
    // A running figure (stock count, balance): shown, never written back.
    bool readOnly = false;
    ColumnSchema column;
  };
  // Unsaved changes ask "Save changes?" first: yes saves (and closes only
  // when that worked), no drops them, cancel stays.
  bool CanClose() override;
  // What the form shows, field by field, to tell whether the user changed it.
  std::vector<std::string> FormState() const;
  void BuildForm(wcsPanel& form);
  void ShowRecord();
  // Puts the form into the record; false, with the message naming the
  // field, when a field holds what its column cannot take.
  bool ReadForm(std::string& message);

  // The text a field shows for a stored value (dates in the shop's date
  // order, times as "HH:MM").
  std::string Shown(const Field& field, const std::string& stored) const;
  // The stored text of what was typed into a date, time, colour, e-mail ...
  // field; false with the message naming the field when it is not one.
  bool ReadValue(const Field& field, const std::string& typed, std::string& stored,
                 std::string& message) const;
  // The columns in the order the form shows them.
  std::vector<const ColumnSchema*> FormColumns() const;

  wcsDatabase& db_;
  MaintenanceScreen screen_;
  BusinessSettings dates_;  // the shop's order of day, month and year
  std::unique_ptr<RecordAdapter> record_;
  std::vector<Field> fields_;
  std::vector<std::string> shown_;  // FormState() when the record was shown
  std::vector<std::string> listKeys_;
  wcsTextField* search_ = nullptr;
  wcsListView* list_ = nullptr;
  wcsLabel* status_ = nullptr;
};

template <class T>
int ShowMaintenance(wcsDatabase& db, MaintenanceScreen screen, wcsComponent* owner = nullptr) {
  RecordMaintenanceDialog dialog(db, std::move(screen), std::make_unique<RecordAdapterFor<T>>());
  return dialog.ShowModal(owner);
}

// The maintenance screen of table T as an entry of "Settings": opened with
// the row of `key` shown when one is given.
template <class T>
ScreenEntry RecordScreen(std::string title, EmployeePermissions::Permission permission,
                         std::string action, MaintenanceScreen screen) {
  screen.title = title;
  return {std::move(title), permission, std::move(action),
          [screen](wcsDatabase& db, wcsComponent* owner, const std::string& key) {
            RecordMaintenanceDialog dialog(db, screen, std::make_unique<RecordAdapterFor<T>>());
            if (!key.empty()) dialog.Edit(key);
            return dialog.ShowModal(owner);
          }};
}

// A field offering the stored values `choices`.
inline FieldOptions ChoiceField(const std::string& column, std::vector<std::string> choices,
                                const std::string& label = {}) {
  return {column, label, FieldKind::kChoice, std::move(choices), {}};
}
