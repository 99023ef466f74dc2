// The headless driver of grids, tabs, date fields and record selectors.
#include <algorithm>

#include "ui/headless/HeadlessFind.h"
#include "ui/headless/HeadlessScreen.h"
#include "ui/headless/HeadlessToolkit.h"
#include "ui/wcsDatePicker.h"
#include "ui/wcsTabPanel.h"

using headless::CollectShowing;
using headless::FindShowing;

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Returns the first row holding a cell exactly equal to rowText, in any column, with case
// counting, or -1 when no row has one.
int RowShowing(const wcsGrid& grid, const std::string& rowText) {
  const auto& rows = grid.Rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (std::find(rows[r].begin(), rows[r].end(), rowText) != rows[r].end()) {
      return static_cast<int>(r);
    }
  }
  return -1;
}

// The grid, row and column a cell of the driver names; a failure when any
// of them is not there.
struct CellAt {
  wcsGrid* grid = nullptr;
  int row = -1;
  int column = -1;
};

// On any failure it records the reason and returns a default CellAt, whose null grid callers test;
// an empty column name skips the column lookup and leaves column at -1.
CellAt FindCell(HeadlessScreen& screen, HeadlessToolkit& toolkit, const std::string& gridCaption,
                const std::string& rowText, const std::string& column) {
  CellAt at;
  at.grid = screen.FindGrid(gridCaption);
  if (!at.grid) {
    toolkit.RecordFailure("no grid " + Quoted(gridCaption) + " is showing");
    return {};
  }
  at.row = RowShowing(*at.grid, rowText);
  if (at.row < 0) {
    toolkit.RecordFailure("grid " + Quoted(gridCaption) + " has no row showing " + Quoted(rowText));
    return {};
  }
  if (column.empty()) return at;
  at.column = at.grid->ColumnIndex(column);
  if (at.column < 0) {
    toolkit.RecordFailure("grid " + Quoted(gridCaption) + " has no column " + Quoted(column));
    return {};
  }
  return at;
}

}  // namespace

wcsGrid* HeadlessScreen::FindGrid(const std::string& caption) {
  // An empty caption matches the first showing grid, whatever its caption.
  return FindShowing<wcsGrid>(
      root_, wcsKind::kGrid, [&](wcsGrid& g) { return caption.empty() || g.Caption() == caption; });
}

std::vector<std::vector<std::string>> HeadlessScreen::GridRows(const std::string& gridCaption) {
  wcsGrid* grid = FindGrid(gridCaption);
  if (!grid) {
    toolkit_.RecordFailure("no grid " + Quoted(gridCaption) + " is showing");
    return {};
  }
  // A missing grid gives an empty list only after recording the failure, so a grid with no rows
  // can be told apart through the toolkit's failures.
  return grid->Rows();
}

std::string HeadlessScreen::CellText(const std::string& gridCaption, const std::string& rowText,
                                     const std::string& column) {
  CellAt at = FindCell(*this, toolkit_, gridCaption, rowText, column);
  // A null grid means FindCell has already recorded why, so this empty text always comes with a
  // failure.
  return at.grid ? at.grid->Cell(at.row, at.column) : std::string();
}

bool HeadlessScreen::EditCell(const std::string& gridCaption, const std::string& rowText,
                              const std::string& column, const std::string& text) {
  CellAt at = FindCell(*this, toolkit_, gridCaption, rowText, column);
  if (!at.grid) return false;
  // A disabled grid and a read-only column both refuse typing, checked before SetCellFromUser, so
  // the grid never receives the text.
  if (!at.grid->IsEnabled() || !at.grid->Columns()[at.column].editable) {
    toolkit_.RecordFailure("column " + Quoted(column) + " of grid " + Quoted(gridCaption) +
                           " takes no typing");
    return false;
  }
  // The result is the grid's own acceptance of the text; a refusal here records no failure.
  return at.grid->SetCellFromUser(at.row, at.column, text);
}

bool HeadlessScreen::PressRowButton(const std::string& gridCaption, const std::string& rowText,
                                    const std::string& buttonCaption) {
  // Row buttons belong to a row, not a column, so no column name is given.
  CellAt at = FindCell(*this, toolkit_, gridCaption, rowText, {});
  if (!at.grid) return false;
  if (!at.grid->IsEnabled()) {
    toolkit_.RecordFailure("grid " + Quoted(gridCaption) + " is disabled");
    return false;
  }
  if (!at.grid->PressRowButton(at.row, buttonCaption)) {
    toolkit_.RecordFailure("grid " + Quoted(gridCaption) + " has no row button " +
                           Quoted(buttonCaption));
    return false;
  }
  return true;
}

bool HeadlessScreen::ShowTab(const std::string& caption) {
  std::vector<wcsTabPanel*> panels;
  CollectShowing(root_, wcsKind::kTabPanel, panels);
  for (wcsTabPanel* tabs : panels) {
    // Disabled panels are skipped, so a caption found only on a disabled panel is reported as no
    // tab showing.
    if (!tabs->IsEnabled()) continue;
    for (int i = 0; i < tabs->PageCount(); ++i) {
      if (tabs->PageCaption(i) != caption) continue;
      // The first enabled showing panel with a page of exactly that caption wins; later panels are
      // not looked at.
      tabs->ShowPageFromUser(i);
      return true;
    }
  }
  toolkit_.RecordFailure("no tab " + Quoted(caption) + " is showing");
  return false;
}

bool HeadlessScreen::SetDate(const std::string& label, const std::string& yyyymmdd) {
  auto* picker = FindShowing<wcsDatePicker>(root_, wcsKind::kDatePicker,
                                            [&](wcsDatePicker& d) { return d.Label() == label; });
  // A disabled picker is reported the same way as a missing one.
  if (!picker || !picker->IsEnabled()) {
    toolkit_.RecordFailure("no date field " + Quoted(label));
    return false;
  }
  // Text the picker rejects is recorded with both the text and the field's label.
  if (!picker->SetValueFromUser(yyyymmdd)) {
    toolkit_.RecordFailure(Quoted(yyyymmdd) + " is not a date for " + Quoted(label));
    return false;
  }
  return true;
}

std::string HeadlessScreen::DateText(const std::string& label) {
  auto* picker = FindShowing<wcsDatePicker>(root_, wcsKind::kDatePicker,
                                            [&](wcsDatePicker& d) { return d.Label() == label; });
  // Unlike SetDate, reading does not need the picker to be enabled.
  if (!picker) {
    toolkit_.RecordFailure("no date field " + Quoted(label));
    return {};
  }
  return picker->Value();
}

bool HeadlessScreen::ChooseRecord(const std::string& cellText) {
  // Click runs only when PickRow succeeds, so OK is never pressed on a selection that did not
  // happen.
  return PickRow(cellText) && Click("OK");
}
