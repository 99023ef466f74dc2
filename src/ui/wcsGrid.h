// An editable grid: captioned columns, rows of cells, some columns the user
// may type into, and buttons on every row ("+", "-", "Delete") whose
// commands get the row. The sale screen's cart is one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/wcsComponent.h"

struct wcsGridColumn {
  std::string caption;
  bool editable = false;
};

class wcsGrid : public wcsComponent {
 public:
  using Row = std::vector<std::string>;
  struct RowButton {
    std::string caption;
    std::function<void(int row)> onClick;
  };
  // Runs when the user changes a cell; returning false refuses the text
  // (after telling the user why) and the cell keeps what it had.
  using EditCommand = std::function<bool(int row, int column, const std::string& text)>;

  wcsGrid(std::string caption, std::vector<wcsGridColumn> columns, std::string name = {})
      : wcsComponent(std::move(name)), caption_(std::move(caption)), columns_(std::move(columns)) {}
  wcsKind Kind() const override { return wcsKind::kGrid; }
  std::string Caption() const override { return caption_; }

  const std::vector<wcsGridColumn>& Columns() const { return columns_; }
  // The column with this caption, or -1.
  int ColumnIndex(const std::string& caption) const;
  // Adds a button to every row, after the cells.
  void AddRowButton(std::string caption, std::function<void(int row)> onClick);
  const std::vector<RowButton>& RowButtons() const { return rowButtons_; }

  const std::vector<Row>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Replaces every row; the selection is cleared.
  void SetRows(std::vector<Row> rows);
  // The text of a cell; empty outside the grid.
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& text);
  // The user typed into a cell. False when the column takes no typing, the
  // grid is disabled, or the edit command refused the text.
  bool SetCellFromUser(int row, int column, const std::string& text);
  void SetOnEdit(EditCommand onEdit) { onEdit_ = std::move(onEdit); }
  // The user pressed a row's button; false when the grid is disabled or has
  // no such row or button.
  bool PressRowButton(int row, const std::string& caption);

  // -1 when no row is selected.
  int Selected() const { return selected_; }
  void Select(int row);
  void SelectFromUser(int row);
  void SetOnSelect(std::function<void(int)> onSelect) { onSelect_ = std::move(onSelect); }
  // Runs when the user double-clicks a row (outside the cells that take
  // typing, where a double click starts the typing).
  void SetOnActivate(std::function<void(int)> onActivate) { onActivate_ = std::move(onActivate); }
  // The user double-clicked a cell. False when the grid is disabled, the
  // cell is not in the grid or takes typing, or nothing listens.
  bool ActivateFromUser(int row, int column);

 private:
  bool IsCell(int row, int column) const;

  std::string caption_;
  std::vector<wcsGridColumn> columns_;
  std::vector<RowButton> rowButtons_;
  std::vector<Row> rows_;
  int selected_ = -1;
  EditCommand onEdit_;
  std::function<void(int)> onSelect_;
  std::function<void(int)> onActivate_;
};
