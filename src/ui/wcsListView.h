// Lists: a drop-down of fixed choices and a list of rows with columns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/wcsComponent.h"

class wcsComboBox : public wcsComponent {
 public:
  // `label` is the caption shown with the box; tests find boxes by it.
  wcsComboBox(std::string label, std::vector<std::string> choices, std::string name = {})
      : wcsComponent(std::move(name)), label_(std::move(label)), choices_(std::move(choices)) {}
  wcsKind Kind() const override { return wcsKind::kComboBox; }
  std::string Caption() const override { return label_; }
  const std::string& Label() const { return label_; }
  const std::vector<std::string>& Choices() const { return choices_; }
  void SetChoices(std::vector<std::string> choices);
  // -1 when nothing is chosen.
  int Selected() const { return selected_; }
  std::string SelectedText() const;
  // Chooses the entry with this text; false (and nothing chosen) when none has it.
  bool SelectText(const std::string& text);
  void Select(int index);
  void SelectFromUser(int index);
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  std::string label_;
  std::vector<std::string> choices_;
  int selected_ = -1;
  std::function<void()> onChange_;
};

class wcsListView : public wcsComponent {
 public:
  explicit wcsListView(std::vector<std::string> headers, std::string name = {})
      : wcsComponent(std::move(name)), headers_(std::move(headers)) {}
  wcsKind Kind() const override { return wcsKind::kListView; }
  // The list's name, else the heading of the panel or window around it.
  std::string Caption() const override;
  const std::vector<std::string>& Headers() const { return headers_; }
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
  void SetRows(std::vector<std::vector<std::string>> rows);
  // Adds a row at the end; the selection stays.
  void AddRow(std::vector<std::string> row);
  int Selected() const { return selected_; }
  void Select(int row);
  void SelectFromUser(int row);
  // Shows the row as selected without running the select command.
  void Highlight(int row);
  // Runs when the user picks a row (a click or a tap).
  void SetOnSelect(std::function<void(int)> onSelect) { onSelect_ = std::move(onSelect); }
  // Runs when the user confirms a row (a double click or Enter).
  void SetOnActivate(std::function<void(int)> onActivate) { onActivate_ = std::move(onActivate); }
  void Activate(int row);

 private:
  std::vector<std::string> headers_;
  std::vector<std::vector<std::string>> rows_;
  int selected_ = -1;
  std::function<void(int)> onSelect_;
  std::function<void(int)> onActivate_;
};
