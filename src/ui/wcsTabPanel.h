// Tabs: named pages, one showing at a time, chosen by the tab's caption.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/wcsWidgets.h"

class wcsTabPanel : public wcsComponent {
 public:
  explicit wcsTabPanel(std::string name = {}) : wcsComponent(std::move(name)) {}
  wcsKind Kind() const override { return wcsKind::kTabPanel; }
  std::string Caption() const override { return Name(); }

  // Adds a page under this tab caption; the first page added shows.
  wcsPanel* AddPage(const std::string& caption, wcsLayout layout = wcsLayout::kVertical);
  int PageCount() const { return static_cast<int>(captions_.size()); }
  // The caption of a page; empty outside the range.
  std::string PageCaption(int index) const;
  // The index of the page showing, -1 without pages.
  int Current() const { return current_; }
  std::string CurrentCaption() const { return PageCaption(current_); }
  // False (and nothing changes) when no page has this caption.
  bool ShowPage(const std::string& caption);
  void ShowPageFromUser(int index);
  // Runs when the user picks another tab.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  void Show(int index);

  std::vector<std::string> captions_;
  int current_ = -1;
  std::function<void()> onChange_;
};
