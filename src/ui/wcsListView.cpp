/*
 * Keeps the selection of a drop-down and of a row list within their contents and runs their
 * commands on changes. Select notifies the backend and then runs the command. The FromUser
 * variants do not notify, and they ignore out-of-range indexes instead of clearing the selection.
 */
#include "ui/wcsListView.h"

void wcsComboBox::SetChoices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  // A selection that no longer fits the new choices is cleared without running onChange; one that
  // still fits keeps its index even if the text there changed.
  if (selected_ >= static_cast<int>(choices_.size())) selected_ = -1;
  NotifyChanged(wcsChange::kStructure);
}

std::string wcsComboBox::SelectedText() const {
  return selected_ >= 0 && selected_ < static_cast<int>(choices_.size()) ? choices_[selected_]
                                                                         : std::string();
}

bool wcsComboBox::SelectText(const std::string& text) {
  for (size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i] == text) {
      Select(static_cast<int>(i));
      return true;
    }
  }
  Select(-1);
  return false;
}

void wcsComboBox::Select(int index) {
  if (index < -1 || index >= static_cast<int>(choices_.size())) index = -1;
  // An out-of-range index becomes -1, and choosing the index already chosen does nothing, so
  // onChange runs only on a real change.
  if (selected_ == index) return;
  selected_ = index;
  NotifyChanged();
  if (onChange_) onChange_();
}

void wcsComboBox::SelectFromUser(int index) {
  // Unlike Select, an out-of-range index is ignored, but -1 is accepted and clears the choice.
  if (index < -1 || index >= static_cast<int>(choices_.size()) || selected_ == index) return;
  selected_ = index;
  if (onChange_) onChange_();
}

void wcsListView::SetRows(std::vector<std::vector<std::string>> rows) {
  rows_ = std::move(rows);
  selected_ = -1;
  NotifyChanged(wcsChange::kStructure);
}

void wcsListView::AddRow(std::vector<std::string> row) {
  rows_.push_back(std::move(row));
  NotifyChanged(wcsChange::kStructure);
}

// Unlike the combo box, this notifies even when the row is unchanged; onSelect runs only for a
// real row.
void wcsListView::Select(int row) {
  if (row < -1 || row >= static_cast<int>(rows_.size())) row = -1;
  selected_ = row;
  NotifyChanged();
  if (row >= 0 && onSelect_) onSelect_(row);
}

void wcsListView::Highlight(int row) {
  if (row < -1 || row >= static_cast<int>(rows_.size())) row = -1;
  selected_ = row;
  NotifyChanged();
}

void wcsListView::SelectFromUser(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  selected_ = row;
  if (onSelect_) onSelect_(row);
}

// Runs the select command before the activate command, and does not notify the backend.
void wcsListView::Activate(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  selected_ = row;
  if (onSelect_) onSelect_(row);
  if (onActivate_) onActivate_(row);
}

std::string wcsListView::Caption() const {
  if (!Name().empty()) return Name();
  // Walks up the parents to the nearest one with a non-empty caption.
  for (const wcsComponent* c = Parent(); c; c = c->Parent()) {
    if (!c->Caption().empty()) return c->Caption();
  }
  return {};
}
