/*
 * Turns script-level user actions into calls on one realized component tree. Each action looks up
 * a component by kind and by its text or label through FindShowing, which takes the root, a kind
 * and a match predicate. It then checks that the component can take the input and calls its
 * FromUser method, so the program reacts as it would to a real user. Every miss is reported to the
 * shared toolkit through RecordFailure, and the action returns false or an empty value. A script
 * therefore carries on after a miss, and the test can report every failure at the end. The screen
 * holds references to the toolkit and the root and owns neither.
 */
#include "ui/headless/HeadlessScreen.h"

#include <algorithm>
#include <functional>

#include "ui/headless/HeadlessFind.h"
#include "ui/headless/HeadlessToolkit.h"

using headless::CollectLabels;
using headless::FindShowing;

wcsButton* HeadlessScreen::FindButton(const std::string& text) {
  return FindShowing<wcsButton>(root_, wcsKind::kButton,
                                [&](wcsButton& b) { return b.Text() == text; });
}

wcsTextField* HeadlessScreen::FindField(const std::string& label) {
  return FindShowing<wcsTextField>(root_, wcsKind::kTextField,
                                   [&](wcsTextField& f) { return f.Label() == label; });
}

wcsComboBox* HeadlessScreen::FindCombo(const std::string& label) {
  return FindShowing<wcsComboBox>(root_, wcsKind::kComboBox,
                                  [&](wcsComboBox& c) { return c.Label() == label; });
}

// An empty name matches any list, so the first list that FindShowing reaches is returned.
wcsListView* HeadlessScreen::FindList(const std::string& name) {
  return FindShowing<wcsListView>(root_, wcsKind::kListView,
                                  [&](wcsListView& l) { return name.empty() || l.Name() == name; });
}

bool HeadlessScreen::Choose(const std::string& comboLabel, const std::string& choice) {
  wcsComboBox* combo = FindCombo(comboLabel);
  // A disabled drop-down is reported in the same words as a missing one, so a script cannot pick
  // from a box the user could not open.
  if (!combo || !combo->IsEnabled()) {
    toolkit_.RecordFailure("no drop-down \"" + comboLabel + "\"");
    return false;
  }
  const auto& choices = combo->Choices();
  auto it = std::find(choices.begin(), choices.end(), choice);
  if (it == choices.end()) {
    toolkit_.RecordFailure("drop-down \"" + comboLabel + "\" has no \"" + choice + "\"");
    return false;
  }
  // The position of the match in Choices() is the index passed on. For example, choosing "B" from
  // {"A","B","C"} selects index 1. Only the first equal entry can be chosen.
  combo->SelectFromUser(static_cast<int>(it - choices.begin()));
  return true;
}

std::string HeadlessScreen::ChosenText(const std::string& comboLabel) {
  // Reading does not check IsEnabled, so the choice in a disabled drop-down can still be read.
  wcsComboBox* combo = FindCombo(comboLabel);
  if (!combo) {
    toolkit_.RecordFailure("no drop-down \"" + comboLabel + "\"");
    return {};
  }
  return combo->SelectedText();
}

bool HeadlessScreen::PickRow(const std::string& cellText, bool activate) {
  std::vector<wcsListView*> lists;
  // The lambda is held in a std::function so that it can call itself. An invisible component is
  // skipped together with its whole subtree, so lists under a hidden parent are never collected.
  // The collected lists stay in pre-order.
  std::function<void(wcsComponent&)> collect = [&](wcsComponent& c) {
    if (!c.IsVisible()) return;
    if (c.Kind() == wcsKind::kListView) lists.push_back(static_cast<wcsListView*>(&c));
    for (auto& child : c.Children()) collect(*child);
  };
  collect(root_);
  // Lists are searched in tree order and rows from the top, and the first exact cell match wins.
  // If two lists both show "Ann", the earlier list in the tree gets the pick. Enabled state is not
  // checked here.
  for (wcsListView* list : lists) {
    const auto& rows = list->Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
      if (std::find(rows[r].begin(), rows[r].end(), cellText) == rows[r].end()) continue;
      if (activate) {
        list->Activate(static_cast<int>(r));
      } else {
        list->SelectFromUser(static_cast<int>(r));
      }
      return true;
    }
  }
  toolkit_.RecordFailure("no list row shows \"" + cellText + "\"");
  return false;
}

std::vector<std::vector<std::string>> HeadlessScreen::ListRows(const std::string& listName) {
  wcsListView* list = FindList(listName);
  if (!list) {
    toolkit_.RecordFailure("no list is showing");
    return {};
  }
  // Returns a copy of the rows, so later changes to the list do not show in the result.
  return list->Rows();
}

bool HeadlessScreen::Click(const std::string& buttonText) {
  wcsButton* button = FindButton(buttonText);
  if (!button) {
    toolkit_.RecordFailure("no button \"" + buttonText + "\" is showing");
    return false;
  }
  // Finding the button does not rule out a disabled one. Click() returning false is what tells the
  // two failures apart.
  if (!button->Click()) {
    toolkit_.RecordFailure("button \"" + buttonText + "\" is disabled");
    return false;
  }
  return true;
}

bool HeadlessScreen::Type(const std::string& fieldLabel, const std::string& text) {
  wcsTextField* field = FindField(fieldLabel);
  if (!field || !field->IsEnabled()) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to type into");
    return false;
  }
  // Read-only is tested after the enabled check, so a field that is both disabled and read-only is
  // reported as missing.
  if (field->IsReadOnly()) {
    toolkit_.RecordFailure("field \"" + fieldLabel + "\" is read-only");
    return false;
  }
  // Focus moves before the text changes, so the program sees the focus change first.
  // FocusedCaption then names this field.
  field->SetFocus();
  field->SetTextFromUser(text);
  return true;
}

std::string HeadlessScreen::FocusedCaption() {
  wcsComponent* focused = root_.FocusedDescendant();
  return focused ? focused->Caption() : std::string();
}

bool HeadlessScreen::PressEscape() {
  // Escape only means something when the root of this screen is a dialog. A frame records a
  // failure instead.
  if (root_.Kind() != wcsKind::kDialog) {
    toolkit_.RecordFailure("Escape pressed outside a dialog");
    return false;
  }
  // The result of RequestClose is passed on, so false means the dialog kept itself open.
  return static_cast<wcsDialog&>(root_).RequestClose();
}

bool HeadlessScreen::PressEnter(const std::string& fieldLabel) {
  // Unlike Type, pressing Enter does not check whether the field is enabled or read-only.
  wcsTextField* field = FindField(fieldLabel);
  if (!field) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to press Enter in");
    return false;
  }
  field->SetFocus();
  field->PressEnter();
  return true;
}

bool HeadlessScreen::SetChecked(const std::string& checkBoxText, bool checked) {
  auto* box = FindShowing<wcsCheckBox>(root_, wcsKind::kCheckBox,
                                       [&](wcsCheckBox& c) { return c.Text() == checkBoxText; });
  if (!box || !box->IsEnabled()) {
    toolkit_.RecordFailure("no check box \"" + checkBoxText + "\"");
    return false;
  }
  box->SetCheckedFromUser(checked);
  return true;
}

std::string HeadlessScreen::FieldText(const std::string& fieldLabel) {
  wcsTextField* field = FindField(fieldLabel);
  if (!field) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to read");
    return {};
  }
  return field->Text();
}

bool HeadlessScreen::Shows(const std::string& text) {
  // Labels are tried first, then buttons, then check boxes. Field and drop-down captions never
  // count as shown text.
  if (FindShowing<wcsLabel>(root_, wcsKind::kLabel, [&](wcsLabel& l) { return l.Text() == text; }))
    return true;
  if (FindButton(text)) return true;
  return FindShowing<wcsCheckBox>(root_, wcsKind::kCheckBox,
                                  [&](wcsCheckBox& c) { return c.Text() == text; }) != nullptr;
}

std::vector<std::string> HeadlessScreen::Labels() {
  std::vector<std::string> out;
  CollectLabels(root_, out);
  return out;
}
