/*
 * A dialog that edits one table's rows: a searchable list on the left and, on the right, a form
 * built from the table's columns and the screen's field options. The RecordAdapter holds the
 * record. ShowRecord copies it into the widgets and snapshots their state in shown_, ReadForm
 * checks the typed values and copies them back, and Save writes through the adapter and then loads
 * the row again. CanClose compares the widgets with that snapshot to decide whether to ask about
 * saving. LabelForColumn turns column names into captions, and ReferenceChoices turns a referenced
 * table into key and text pairs for drop-downs.
 */
#include "screens/RecordMaintenanceDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/References.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/ValueText.h"
#include "screens/Permissions.h"
#include "screens/RecordRows.h"
#include "screens/Session.h"
#include "ui/wcsToolkit.h"

namespace {

// At most this many rows come back for one search of the list.
constexpr int kListLimit = 500;
// At most this many rows are offered in one reference drop-down.
constexpr int kReferenceLimit = 1000;

// Looks the name up among the declared tables without regard to case; null when none matches.
const TableSchema* DeclaredTable(const std::string& name) {
  for (const TableSchema* table : DeclaredTables()) {
    if (text::EqualsNoCase(table->table, name)) return table;
  }
  return nullptr;
}

bool HasColumn(const TableSchema& table, const std::string& column) {
  for (const ColumnSchema& c : table.columns) {
    if (text::EqualsNoCase(c.name, column)) return true;
  }
  return false;
}

// The columns that name a row of a table for a person choosing one.
std::vector<std::string> DisplayColumns(const TableSchema& schema) {
  // The first candidate the table has wins, so a table with both Name and Description shows only
  // Name.
  for (const char* candidate : {"Name", "CarrierName", "CompanyName", "Description", "Sku"}) {
    if (HasColumn(schema, candidate)) return {candidate};
  }
  if (HasColumn(schema, "FirstName") && HasColumn(schema, "LastName")) {
    return {"FirstName", "LastName"};
  }
  return {};
}

// The table a reference column points at, as its descriptor declares, when
// that table has a name to show; tables without one (orders, for one) are
// edited as plain text.
std::string ReferencedTable(const ColumnSchema& column) {
  if (column.references.empty()) return {};
  const TableSchema* table = DeclaredTable(column.references);
  // An empty string tells BuildForm to keep the column as plain text.
  return table && !DisplayColumns(*table).empty() ? table->table : std::string();
}

}  // namespace

// The lower-case names in kWords are matched exactly and case-sensitively. Any other name loses a
// trailing "ID" and is then split into words: "CustomerID" becomes "Customer", "TaxRate2" becomes
// "Tax Rate 2", and "SKUCode" becomes "SKU Code". A name that is just "ID" keeps it, because only
// names longer than two characters are trimmed.
std::string LabelForColumn(const std::string& column) {
  // Columns written in lower case run their words together.
  static const std::pair<const char*, const char*> kWords[] = {
      {"locationnumber", "Location Number"},
      {"companyname", "Company Name"},
      {"companyaddress", "Address Line 1"},
      {"companyaddress2", "Address Line 2"},
      {"companycity", "City"},
      {"companystate", "State"},
      {"companyzipcode", "Zip Code"},
      {"companytelephone", "Telephone"},
      {"companyfax", "Fax"},
      {"companyemail", "E-mail"},
      {"companywebsite", "Website"},
      {"code", "Code"},
      {"address", "Address Line 1"},
      {"address2", "Address Line 2"},
      {"telephone", "Telephone"},
      {"fax", "Fax"},
      {"email", "E-mail"},
  };
  for (const auto& [stored, words] : kWords) {
    if (column == stored) return words;
  }
  std::string name = column;
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "ID") == 0) name.resize(name.size() - 2);
  std::string label;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool upper = std::isupper(static_cast<unsigned char>(c));
    bool digit = std::isdigit(static_cast<unsigned char>(c));
    // A space goes before an upper-case letter that follows a lower-case letter or a digit, before
    // the last capital of a run when a lower-case letter follows it, and before the first digit of
    // a run. The check on label.back() keeps a space already in the name from being doubled.
    if (i > 0 && !label.empty() && label.back() != ' ') {
      char prev = name[i - 1];
      bool prevLower = std::islower(static_cast<unsigned char>(prev));
      bool prevDigit = std::isdigit(static_cast<unsigned char>(prev));
      bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      bool prevUpper = std::isupper(static_cast<unsigned char>(prev));
      if ((upper && (prevLower || prevDigit || (prevUpper && nextLower))) ||
          (digit && !prevDigit)) {
        label += ' ';
      }
    }
    label += c;
  }
  // Words a person writes differently from a column name.
  std::string result;
  size_t start = 0;
  // The loop splits on single spaces; after the last word, start passes label.size() and the loop
  // stops. An empty label yields one empty word and an empty result.
  while (start <= label.size()) {
    size_t end = label.find(' ', start);
    if (end == std::string::npos) end = label.size();
    std::string word = label.substr(start, end - start);
    if (word == "Sku") {
      word = "SKU";
    } else if (word == "Email") {
      word = "E-mail";
    } else if (!result.empty() && (word == "Of" || word == "To" || word == "In" || word == "On")) {
      word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    }
    result += (result.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return result;
}

// The first cell of each row is taken as the key and the remaining cells are joined with spaces,
// skipping empty ones. A row {"17", "Shirts"} gives ("17", "Shirts"), while {"18", ""} falls back
// to ("18", "18"). Rows are sorted by the first display column, with no sort when the table has
// none.
std::vector<std::pair<std::string, std::string>> ReferenceChoices(wcsDatabase& db,
                                                                  const std::string& table) {
  std::vector<std::pair<std::string, std::string>> choices;
  const TableSchema* schema = DeclaredTable(table);
  std::vector<std::string> shown = schema ? DisplayColumns(*schema) : std::vector<std::string>{};
  std::string sort = shown.empty() ? std::string() : shown.front();
  for (auto& row : ReadMaintenanceRows(db, table, shown, sort, "", kReferenceLimit)) {
    std::string text;
    for (size_t i = 1; i < row.size(); ++i) {
      if (!row[i].empty()) text += (text.empty() ? "" : " ") + row[i];
    }
    choices.emplace_back(row[0], text.empty() ? row[0] : text);
  }
  return choices;
}

// The form must exist before ShowRecord fills it, and Search runs after Clear, so the list starts
// with no row highlighted. A single-row screen, such as one for settings, loads its first row at
// once and hides the list.
RecordMaintenanceDialog::RecordMaintenanceDialog(wcsDatabase& db, MaintenanceScreen screen,
                                                 std::unique_ptr<RecordAdapter> record)
    : wcsDialog(screen.title), db_(db), screen_(std::move(screen)), record_(std::move(record)) {
  SetPreferredSize(1000, 700);
  // Dates are shown and typed in the shop's order of day, month and year.
  BusinessSettings::LoadFirst(db_, dates_);
  auto* body = Add<wcsPanel>(wcsLayout::kHorizontal);
  body->SetStretch(1);

  auto* left = body->Add<wcsPanel>(wcsLayout::kVertical);
  left->SetStretch(1);
  search_ = left->Add<wcsTextField>("Search");
  search_->SetOnEnter([this] { Search(); });
  left->Add<wcsButton>(
      "Find", [this] { Search(); }, "find.gif");
  std::vector<std::string> headers;
  for (const std::string& column : screen_.listColumns) headers.push_back(LabelForColumn(column));
  list_ = left->Add<wcsListView>(headers, "Records");
  list_->SetStretch(1);
  list_->SetOnSelect([this](int row) {
    // The list row is an index into listKeys_, which Search fills in the same order as the rows it
    // shows.
    if (row >= 0 && row < static_cast<int>(listKeys_.size())) Edit(listKeys_[row]);
  });

  auto* form = body->Add<wcsPanel>(wcsLayout::kGrid, "Form");
  form->SetColumns(1);
  form->SetScrollable(true);
  form->SetStretch(2);
  BuildForm(*form);

  auto* bottom = Add<wcsPanel>(wcsLayout::kHorizontal);
  status_ = bottom->Add<wcsLabel>("");
  status_->SetStretch(1);
  // A single-row screen offers neither New nor Delete.
  if (!screen_.singleRow)
    bottom->Add<wcsButton>(
        "New", [this] { New(); }, "new.gif");
  bottom->Add<wcsButton>(
      "Save", [this] { Save(); }, "processed.gif");
  if (!screen_.singleRow) {
    // Tables that keep every row (customers, products) deactivate instead.
    bottom->Add<wcsButton>(
        record_->Schema().deletion == Deletion::kNone ? "Deactivate" : "Delete",
        [this] { DeleteCurrent(); }, "unprocessed.gif");
  }
  bottom->Add<wcsButton>("Close", [this] { RequestClose(); });

  record_->Clear();
  ShowRecord();
  Search();
  if (screen_.singleRow && !listKeys_.empty()) Edit(listKeys_.front());
  if (screen_.singleRow) left->SetVisible(false);
}

// Columns come in three groups: those the screen names in firstColumns, in that order; then the
// rest in schema order; and last, the custom fields, colours and the picture. Names are compared
// without regard to case.
std::vector<const ColumnSchema*> RecordMaintenanceDialog::FormColumns() const {
  const auto& columns = record_->Schema().columns;
  std::vector<const ColumnSchema*> first, middle, last;
  for (const std::string& name : screen_.firstColumns) {
    for (const ColumnSchema& column : columns) {
      if (text::EqualsNoCase(column.name, name)) first.push_back(&column);
    }
  }
  for (const ColumnSchema& column : columns) {
    if (std::find(first.begin(), first.end(), &column) != first.end()) continue;
    // An rfind from position 0 is a prefix test: "CustomField3" matches.
    const bool rarelyFilled = column.name.rfind("CustomField", 0) == 0 ||
                              column.holds == ValueKind::kColour ||
                              text::EqualsNoCase(column.name, "Picture");
    (rarelyFilled ? last : middle).push_back(&column);
  }
  first.insert(first.end(), middle.begin(), middle.end());
  first.insert(first.end(), last.begin(), last.end());
  return first;
}

// A matching entry in screen_.fields replaces the default options entirely. Without one, a
// one-character varchar becomes a check box and a column pointing at a nameable table becomes a
// drop-down. Hidden fields never enter fields_, so the form neither shows nor writes them.
void RecordMaintenanceDialog::BuildForm(wcsPanel& form) {
  for (const ColumnSchema* shownColumn : FormColumns()) {
    const ColumnSchema& column = *shownColumn;
    Field field;
    field.options.column = column.name;
    field.column = column;
    bool special = false;
    for (const FieldOptions& s : screen_.fields) {
      if (text::EqualsNoCase(s.column, column.name)) {
        field.options = s;
        special = true;
      }
    }
    if (!special) {
      std::string referenced = ReferencedTable(column);
      if (column.type == ColumnType::kVarchar && column.length == 1) {
        field.options.kind = FieldKind::kFlag;
      } else if (!referenced.empty()) {
        field.options.kind = FieldKind::kReference;
        field.options.referenceTable = referenced;
      }
    }
    if (field.options.kind == FieldKind::kHidden) continue;
    if (field.options.label.empty()) field.options.label = LabelForColumn(column.name);
    // Stock counts and balances move only with the sales, receipts and
    // payments that cause them; the form shows them as they stand.
    if (column.counter) {
      field.options.kind = FieldKind::kText;
      field.readOnly = true;
    }
    if (field.options.readOnly) field.readOnly = true;
    switch (field.options.kind) {
      case FieldKind::kFlag:
        field.flag = form.Add<wcsCheckBox>(field.options.label);
        break;
      case FieldKind::kChoice: {
        // The blank first entry lets a choice be left empty.
        std::vector<std::string> choices{""};
        choices.insert(choices.end(), field.options.choices.begin(), field.options.choices.end());
        if (field.options.choicesFrom) {
          for (std::string& value : field.options.choicesFrom(db_)) choices.push_back(value);
        }
        field.combo = form.Add<wcsComboBox>(field.options.label, choices);
        break;
      }
      case FieldKind::kReference: {
        std::vector<std::string> texts{""};
        // keys runs parallel to the combo's texts, with index 0 the blank entry and an empty key.
        field.keys.push_back("");
        for (auto& [key, shown] : ReferenceChoices(db_, field.options.referenceTable)) {
          field.keys.push_back(key);
          texts.push_back(shown);
        }
        field.combo = form.Add<wcsComboBox>(field.options.label, texts);
        break;
      }
      case FieldKind::kPassword:
        field.text = form.Add<wcsTextField>(field.options.label, "", true);
        break;
      default:
        field.text = form.Add<wcsTextField>(field.options.label);
        field.text->SetReadOnly(field.readOnly);
        break;
    }
    fields_.push_back(std::move(field));
  }
}

// Fills each widget from the record's text and ends by taking the snapshot that CanClose compares
// against, so a freshly loaded row never counts as changed.
void RecordMaintenanceDialog::ShowRecord() {
  for (Field& field : fields_) {
    std::string value = record_->Get(field.options.column);
    switch (field.options.kind) {
      case FieldKind::kFlag:
        field.flag->SetChecked(flag::IsYes(value));
        break;
      case FieldKind::kChoice:
        if (!field.combo->SelectText(value) && !value.empty()) {
          // A stored value outside the list is kept and shown as it is.
          auto choices = field.combo->Choices();
          choices.push_back(value);
          field.combo->SetChoices(choices);
          field.combo->SelectText(value);
        }
        break;
      case FieldKind::kReference: {
        // A key found more than once takes the last index; a key not found is appended both as a
        // key and as its own raw text.
        int index = -1;
        for (size_t i = 0; i < field.keys.size(); ++i) {
          if (field.keys[i] == value) index = static_cast<int>(i);
        }
        if (index < 0 && !value.empty()) {
          // A row that is not offered (deleted since, or another store's)
          // stays referenced unless the user picks another.
          field.keys.push_back(value);
          auto choices = field.combo->Choices();
          choices.push_back(value);
          field.combo->SetChoices(choices);
          index = static_cast<int>(field.keys.size()) - 1;
        }
        // An empty stored value selects the blank entry.
        field.combo->Select(index < 0 ? 0 : index);
        break;
      }
      case FieldKind::kPassword:
        // A stored password is never shown; a field left empty keeps it, as ReadForm only sets a
        // password that was typed.
        field.text->SetText("");
        break;
      default:
        field.text->SetText(Shown(field, value));
        break;
    }
  }
  shown_ = FormState();
}

namespace {

// The text of a typed figure as the record reads it ("1,000.00" becomes
// "1000.00"), or empty with the refusal in `message`. An empty field is 0.
bool ReadFigure(const std::string& typed, const std::string& label, bool whole, bool notNegative,
                std::string& figure, std::string& message) {
  // A blank field stores an empty text. Otherwise commas are removed only after the value has
  // passed the checks: "1,250.5" stores "1250.5", "-3" is refused when notNegative is set, and
  // "2.5" is refused for a whole-number column.
  std::string trimmed = text::TrimSpace(typed);
  if (trimmed.empty()) {
    figure.clear();
    return true;
  }
  double value = 0;
  if (!money::ReadTyped(trimmed, value))
    return record::Refuse(message, label + " must be a number");
  // Figures beyond money::kLargestTyped in either direction are refused before they can reach the
  // record.
  if (std::fabs(value) > money::kLargestTyped)
    return record::Refuse(message, label + " is too large");
  if (notNegative && value < 0) return record::Refuse(message, label + " cannot be negative");
  if (whole && value != std::floor(value)) {
    return record::Refuse(message, label + " must be a whole number");
  }
  figure.clear();
  for (char c : trimmed) {
    if (c != ',') figure += c;
  }
  return true;
}

}  // namespace

// Dates are shown in the shop's order from the business settings and times as a time of day; every
// other kind shows as stored.
std::string RecordMaintenanceDialog::Shown(const Field& field, const std::string& stored) const {
  switch (field.column.holds) {
    case ValueKind::kDate:
      return dates_.ShowDate(stored);
    case ValueKind::kTime:
      return values::ShowTimeOfDay(stored);
    default:
      return stored;
  }
}

bool RecordMaintenanceDialog::ReadValue(const Field& field, const std::string& typed,
                                        std::string& stored, std::string& message) const {
  const std::string& label = field.options.label;
  // Whether a decimal column must be whole comes from the adapter, which reports true for columns
  // held as int.
  if (field.column.type == ColumnType::kDecimal) {
    return ReadFigure(typed, label, record_->IsWholeNumber(field.options.column),
                      field.column.notNegative, stored, message);
  }
  if (field.column.holds == ValueKind::kText) {
    // Plain text is kept exactly as typed, blanks included.
    stored = typed;
    return true;
  }
  // Empty input for any checked kind clears the value rather than being refused.
  if (text::TrimSpace(typed).empty()) {
    stored.clear();
    return true;
  }
  switch (field.column.holds) {
    case ValueKind::kDate:
      if (dates_.ReadDate(typed, stored)) return true;
      return record::Refuse(message, label + " must be a date written " + dates_.DatePattern());
    case ValueKind::kTime:
      if (values::ReadTimeOfDay(typed, stored)) return true;
      return record::Refuse(message, label + " must be a time of day from 00:00 to 23:59");
    case ValueKind::kHour:
      if (values::ReadWholeInRange(typed, 0, 23, stored)) return true;
      return record::Refuse(message, label + " must be an hour from 0 to 23");
    case ValueKind::kMinute:
      if (values::ReadWholeInRange(typed, 0, 59, stored)) return true;
      return record::Refuse(message, label + " must be a minute from 0 to 59");
    case ValueKind::kPercent: {
      double value = 0;
      // Limits are inclusive: "0" and "100" are accepted, "100.5" is refused; the trimmed text is
      // stored as typed.
      if (!money::ReadTyped(text::TrimSpace(typed), value) || value < 0 || value > 100) {
        return record::Refuse(message, label + " must be a number from 0 to 100");
      }
      stored = text::TrimSpace(typed);
      return true;
    }
    case ValueKind::kColour:
      if (values::ReadColour(typed, stored)) return true;
      return record::Refuse(
          message,
          label + " must be three numbers from 0 to 255 separated by commas, like 255,255,255");
    case ValueKind::kEmail:
      if (values::IsEmailAddress(typed)) {
        stored = text::TrimSpace(typed);
        return true;
      }
      return record::Refuse(message, label + " must be an e-mail address, like name@example.com");
    case ValueKind::kText:
      break;
  }
  stored = typed;
  return true;
}

// Two passes: every text field is checked first, so a refusal leaves the record untouched; only
// then are all editable fields written. Read-only fields are skipped in both passes, so counters
// keep their loaded values.
bool RecordMaintenanceDialog::ReadForm(std::string& message) {
  // Every typed value is checked before anything is put into the record.
  std::vector<std::string> typed(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& field = fields_[i];
    if (field.readOnly || !field.text || field.options.kind != FieldKind::kText) continue;
    if (!ReadValue(field, field.text->Text(), typed[i], message)) return false;
  }
  for (size_t i = 0; i < fields_.size(); ++i) {
    Field& field = fields_[i];
    if (field.readOnly) continue;
    if (field.text && field.options.kind == FieldKind::kText) {
      record_->Set(field.options.column, typed[i]);
      continue;
    }
    switch (field.options.kind) {
      case FieldKind::kFlag:
        record_->Set(field.options.column, flag::Text(field.flag->IsChecked()));
        break;
      case FieldKind::kChoice:
        record_->Set(field.options.column, field.combo->SelectedText());
        break;
      case FieldKind::kReference: {
        // A selection outside keys writes an empty reference.
        int index = field.combo->Selected();
        record_->Set(field.options.column, index >= 0 && index < static_cast<int>(field.keys.size())
                                               ? field.keys[index]
                                               : std::string());
        break;
      }
      case FieldKind::kPassword:
        if (!field.text->Text().empty()) record_->SetPassword(field.text->Text());
        break;
      default:
        break;
    }
  }
  return true;
}

// Lists the rows matching the search text in screen_.searchColumn, then formats each cell the way
// the form would show it. The row for the record being edited is remembered so it can be
// highlighted.
void RecordMaintenanceDialog::Search() {
  auto rows = ReadMaintenanceRows(db_, record_->Schema().table, screen_.listColumns,
                                  screen_.searchColumn, search_->Text(), kListLimit);
  listKeys_.clear();
  std::vector<std::vector<std::string>> shown;
  int selected = -1;
  // How each listed column is shown: money with two decimals, references by
  // the name of the row they point at (as the form's drop-down shows it).
  std::vector<bool> decimal;
  std::vector<const Field*> reference;
  for (const std::string& column : screen_.listColumns) {
    bool isDecimal = false;
    for (const ColumnSchema& c : record_->Schema().columns) {
      if (text::EqualsNoCase(c.name, column)) isDecimal = c.type == ColumnType::kDecimal;
    }
    decimal.push_back(isDecimal);
    const Field* referenced = nullptr;
    for (const Field& field : fields_) {
      if (field.options.kind == FieldKind::kReference &&
          text::EqualsNoCase(field.options.column, column)) {
        referenced = &field;
      }
    }
    reference.push_back(referenced);
  }
  for (auto& row : rows) {
    if (row[0] == record_->Key()) selected = static_cast<int>(listKeys_.size());
    listKeys_.push_back(row[0]);
    std::vector<std::string> cells(row.begin() + 1, row.end());
    for (size_t i = 0; i < cells.size() && i < decimal.size(); ++i) {
      // A decimal column is formatted after conversion, so stored text such as "12.5" shows
      // through record::FormatDecimal.
      if (decimal[i]) cells[i] = record::FormatDecimal(text::ToDouble(cells[i]));
      for (const Field& field : fields_) {
        if (field.text && text::EqualsNoCase(field.options.column, screen_.listColumns[i])) {
          cells[i] = Shown(field, cells[i]);
        }
      }
      if (const Field* field = reference[i]) {
        // Index 0 is the blank entry and is skipped; a key not in the drop-down stays as raw text.
        for (size_t k = 1; k < field->keys.size(); ++k) {
          if (field->keys[k] == cells[i]) cells[i] = field->combo->Choices()[k];
        }
      }
    }
    shown.push_back(std::move(cells));
  }
  list_->SetRows(std::move(shown));
  // Marks the row being edited without loading it again over unsaved edits.
  if (selected >= 0) list_->Highlight(selected);
}

// A row that cannot be loaded empties the form and refreshes the list so the vanished row drops
// out; the return value tells the caller whether the record was loaded.
bool RecordMaintenanceDialog::Edit(const std::string& key) {
  if (!record_->Load(db_, key)) {
    wcsMessageBox("This " + screen_.recordName + " no longer exists", "Database Error", wcsMB_OK,
                  wcsICON_ERROR, this);
    record_->Clear();
    ShowRecord();
    Search();
    return false;
  }
  ShowRecord();
  status_->SetText("");
  return true;
}

// Clearing drops the key, so the list loses its selection and the form starts blank.
void RecordMaintenanceDialog::New() {
  record_->Clear();
  ShowRecord();
  list_->Select(-1);
  status_->SetText("New " + screen_.recordName);
}

// A refused form shows its message and writes nothing. A row changed by another till offers a
// reload, and any other failure is logged and shown. After a save, the row is loaded again and
// shown, which also resets the snapshot, so CanClose sees no unsaved edits.
bool RecordMaintenanceDialog::Save() {
  std::string message;
  if (!ReadForm(message)) {
    wcsMessageBox(message, screen_.recordName, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  if (!record_->Save(db_, message)) {
    if (message == kRecordChangedElsewhere) {
      // What the other till stored is shown on request; the edits here stay
      // on the screen otherwise, to be typed again over the new values.
      if (wcsMessageBox(message + ".\nNothing was saved. Load the stored " + screen_.recordName +
                            " now? Your changes on this screen will be lost.",
                        screen_.recordName, wcsMB_YESNO, wcsICON_EXCLAMATION, this) == wcsIDYES) {
        // The key is unchanged by ReadForm, so this reloads the same row and its current stamp,
        // replacing the edits on screen.
        Edit(record_->Key());
      }
      return false;
    }
    // An empty message from a failed save is taken to mean that the row no longer exists.
    if (message.empty()) message = "This " + screen_.recordName + " no longer exists";
    wcsSession::Current().WriteLog("Could not save " + screen_.recordName + " (table " +
                                   record_->Schema().table + "): " + message);
    wcsMessageBox(message, screen_.recordName, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // Show what was stored (masked, rounded or settled by the save).
  std::string key = record_->Key();
  // Loading again picks up what the save stored and, per the adapter's contract, the stamp the
  // next save is checked against.
  record_->Load(db_, key);
  ShowRecord();
  Search();
  status_->SetText(screen_.recordName + " saved");
  return true;
}

// One string per field in fields_ order, with drop-downs by index and check boxes as "Y" or "N"; a
// typed password counts as a change.
std::vector<std::string> RecordMaintenanceDialog::FormState() const {
  std::vector<std::string> state;
  for (const Field& field : fields_) {
    if (field.text) {
      state.push_back(field.text->Text());
    } else if (field.flag) {
      state.push_back(field.flag->IsChecked() ? "Y" : "N");
    } else if (field.combo) {
      state.push_back(std::to_string(field.combo->Selected()));
    } else {
      state.emplace_back();
    }
  }
  return state;
}

// Answering Yes closes only when the save succeeds; Cancel keeps the dialog open.
bool RecordMaintenanceDialog::CanClose() {
  if (FormState() == shown_) return true;
  switch (
      wcsMessageBox("Save changes?", "Confirm Save?", wcsMB_YESNOCANCEL, wcsICON_QUESTION, this)) {
    case wcsIDYES:
      return Save();
    case wcsIDNO:
      return true;
    default:
      return false;
  }
}

bool RecordMaintenanceDialog::DeleteCurrent() {
  // With no loaded row there is nothing to remove.
  if (record_->Key().empty()) return false;
  const std::string& table = record_->Schema().table;
  // Tables that keep every row deactivate it instead.
  const bool deactivate = record_->Schema().deletion == Deletion::kNone;
  if (deactivate) {
    // The permission is checked only when the screen names one.
    if (screen_.deactivatePermission &&
        !CheckPermission(db_, wcsSession::Current().Login(), screen_.deactivatePermission,
                         screen_.deactivateAction)) {
      return false;
    }
  } else {
    // A row that others use stays: deleting it would leave them pointing at
    // nothing (products without their category).
    std::vector<RowUse> uses;
    std::string error;
    if (!CountUses(db_, table, record_->Key(), uses, error)) {
      wcsMessageBox(error, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
      return false;
    }
    // The verb agrees with the count: one use of one kind reads "uses it", while three products
    // read "use it".
    if (!uses.empty()) {
      wcsMessageBox("This " + screen_.recordName + " cannot be deleted: " + DescribeUses(uses) +
                        (uses.size() == 1 && uses[0].count == 1 ? " uses it." : " use it."),
                    screen_.recordName, wcsMB_OK, wcsICON_EXCLAMATION, this);
      return false;
    }
  }
  if (wcsMessageBox("Are you sure you want to " +
                        std::string(deactivate ? "deactivate" : "delete") + " this " +
                        screen_.recordName + "?",
                    deactivate ? "Confirm Deactivation" : "Confirm Deletion", wcsMB_YESNO,
                    wcsICON_QUESTION, this) != wcsIDYES) {
    return false;
  }
  // A zero result is reported with the database's last error, and the record stays loaded.
  const int done =
      deactivate ? record::Deactivate(db_, table, record_->Key()) : record_->Delete(db_);
  if (!done) {
    std::string error;
    db_.GetLastError(error);
    wcsMessageBox(error, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // After removal the form is emptied and the list searched again, so the row disappears from it.
  record_->Clear();
  ShowRecord();
  Search();
  status_->SetText(screen_.recordName + (deactivate ? " deactivated" : " deleted"));
  return true;
}
