#include "ui/wcsGrid.h"

int wcsGrid::ColumnIndex(const std::string& caption) const {
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c].caption == caption) return static_cast<int>(c);
  }
  return -1;
}

void wcsGrid::AddRowButton(std::string caption, std::function<void(int row)> onClick) {
  rowButtons_.push_back({std::move(caption), std::move(onClick)});
  NotifyChanged(wcsChange::kStructure);
}

void wcsGrid::SetRows(std::vector<Row> rows) {
  rows_ = std::move(rows);
  for (Row& row : rows_) row.resize(columns_.size());
  selected_ = -1;
  NotifyChanged(wcsChange::kStructure);
}

bool wcsGrid::IsCell(int row, int column) const {
  return row >= 0 && row < RowCount() && column >= 0 && column < static_cast<int>(columns_.size());
}

std::string wcsGrid::Cell(int row, int column) const {
  return IsCell(row, column) ? rows_[row][column] : std::string();
}

void wcsGrid::SetCell(int row, int column, const std::string& text) {
  if (!IsCell(row, column) || rows_[row][column] == text) return;
  rows_[row][column] = text;
  NotifyChanged();
}

bool wcsGrid::SetCellFromUser(int row, int column, const std::string& text) {
  if (!IsEnabled() || !IsCell(row, column) || !columns_[column].editable) return false;
  std::string old = rows_[row][column];
  if (old == text) return true;
  // The command reads the new text from the grid, and may rebuild the rows.
  rows_[row][column] = text;
  bool accepted = !onEdit_ || onEdit_(row, column, text);
  if (!accepted && IsCell(row, column) && rows_[row][column] == text) rows_[row][column] = old;
  // The backend shows what the grid now holds: the text, or the old one back.
  NotifyChanged();
  return accepted;
}

bool wcsGrid::PressRowButton(int row, const std::string& caption) {
  if (!IsEnabled() || row < 0 || row >= RowCount()) return false;
  for (const RowButton& button : rowButtons_) {
    if (button.caption != caption) continue;
    // The command may change the buttons; run a copy.
    auto command = button.onClick;
    if (command) command(row);
    return true;
  }
  return false;
}

void wcsGrid::Select(int row) {
  if (row < -1 || row >= RowCount()) row = -1;
  selected_ = row;
  NotifyChanged();
  if (row >= 0 && onSelect_) onSelect_(row);
}

void wcsGrid::SelectFromUser(int row) {
  if (row < 0 || row >= RowCount()) return;
  selected_ = row;
  if (onSelect_) onSelect_(row);
}

bool wcsGrid::ActivateFromUser(int row, int column) {
  if (!IsEnabled() || !IsCell(row, column) || columns_[column].editable || !onActivate_) {
    return false;
  }
  // The command may rebuild the rows or replace itself; run a copy.
  auto command = onActivate_;
  command(row);
  return true;
}
