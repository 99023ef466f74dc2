// The headless driver of one window, used from the scripts of HeadlessToolkit.
#pragma once

#include <string>
#include <vector>

#include "ui/wcsGrid.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class HeadlessToolkit;

// Drives one realized tree (a frame or a dialog) the way a user would: only
// showing, enabled components can be found.
class HeadlessScreen {
 public:
  HeadlessScreen(HeadlessToolkit& toolkit, wcsComponent& root) : toolkit_(toolkit), root_(root) {}

  wcsComponent& Root() { return root_; }
  // Clicks the showing button with this text; a missing button is a failure.
  bool Click(const std::string& buttonText);
  // Replaces the text of the showing field with this label; a read-only or
  // disabled field takes nothing and is a failure.
  bool Type(const std::string& fieldLabel, const std::string& text);
  // Presses Escape in a dialog: it closes unless it keeps itself open.
  bool PressEscape();
  // Presses Enter in the field with this label.
  bool PressEnter(const std::string& fieldLabel);
  bool SetChecked(const std::string& checkBoxText, bool checked);
  // The caption of the showing control that has the keyboard focus (the
  // program's or the user's last choice), or empty.
  std::string FocusedCaption();
  std::string FieldText(const std::string& fieldLabel);
  // Chooses an entry of the drop-down with this label.
  bool Choose(const std::string& comboLabel, const std::string& choice);
  std::string ChosenText(const std::string& comboLabel);
  // Picks (or, with `activate`, double-clicks) the first row of a showing
  // list that has a cell with exactly this text.
  bool PickRow(const std::string& cellText, bool activate = false);
  // The rows of the first showing list (or the one with this name).
  std::vector<std::vector<std::string>> ListRows(const std::string& listName = {});
  // Grids, found by their caption (empty: the first showing grid). A row is
  // the first one with a cell showing exactly `rowText`; a column is found by
  // its caption.
  std::vector<std::vector<std::string>> GridRows(const std::string& gridCaption = {});
  std::string CellText(const std::string& gridCaption, const std::string& rowText,
                       const std::string& column);
  // Types into a cell. False when the program refused the text (it says why
  // in a message); a column that takes no typing is a failure.
  bool EditCell(const std::string& gridCaption, const std::string& rowText,
                const std::string& column, const std::string& text);
  bool PressRowButton(const std::string& gridCaption, const std::string& rowText,
                      const std::string& buttonCaption);
  // Brings the tab with this caption to the front.
  bool ShowTab(const std::string& caption);
  // Picks a date (YYYYMMDD, or empty for none) in the date field with this
  // label; a date that does not exist is a failure and changes nothing.
  bool SetDate(const std::string& label, const std::string& yyyymmdd);
  std::string DateText(const std::string& label);
  // Picks the row showing this text in a record selector and presses OK.
  bool ChooseRecord(const std::string& cellText);
  // True when a showing label, button or check box has exactly this text.
  bool Shows(const std::string& text);
  // Every showing label text, in tree order.
  std::vector<std::string> Labels();

  wcsButton* FindButton(const std::string& text);
  wcsTextField* FindField(const std::string& label);
  wcsComboBox* FindCombo(const std::string& label);
  wcsListView* FindList(const std::string& name = {});
  wcsGrid* FindGrid(const std::string& caption = {});

 private:
  HeadlessToolkit& toolkit_;
  wcsComponent& root_;
};
