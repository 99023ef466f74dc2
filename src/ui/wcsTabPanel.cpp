/*
 * Keeps the tab captions in a list parallel, by index, to the panel's child pages, and shows one
 * page by hiding all the others. ShowPage notifies the backend. ShowPageFromUser instead runs the
 * change command, and ignores the tab already showing.
 */
#include "ui/wcsTabPanel.h"

wcsPanel* wcsTabPanel::AddPage(const std::string& caption, wcsLayout layout) {
  captions_.push_back(caption);
  auto* page = Add<wcsPanel>(layout);
  // The first page becomes current and stays visible; every later page starts hidden.
  if (current_ < 0) {
    current_ = 0;
  } else {
    page->SetVisible(false);
  }
  return page;
}

std::string wcsTabPanel::PageCaption(int index) const {
  return index >= 0 && index < PageCount() ? captions_[index] : std::string();
}

bool wcsTabPanel::ShowPage(const std::string& caption) {
  for (int i = 0; i < PageCount(); ++i) {
    if (captions_[i] != caption) continue;
    // Re-shows the page even when it is already current, and never runs onChange.
    Show(i);
    NotifyChanged();
    return true;
  }
  return false;
}

void wcsTabPanel::ShowPageFromUser(int index) {
  if (index < 0 || index >= PageCount() || index == current_) return;
  Show(index);
  if (onChange_) onChange_();
}

void wcsTabPanel::Show(int index) {
  current_ = index;
  // Pages other than the current one are hidden, so that only what the user
  // sees can be found and used.
  const auto& pages = Children();
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    if (i != index) pages[i]->SetVisible(false);
  }
  // Guards against an index past the children that exist.
  if (index < static_cast<int>(pages.size())) pages[index]->SetVisible(true);
}
