#include "ui/wcsWidgets.h"

bool wcsStackPanel::ShowPage(const std::string& name) {
  wcsComponent* page = nullptr;
  for (auto& child : Children()) {
    if (child->Name() == name) page = child.get();
  }
  if (!page) return false;
  current_ = name;
  // Hide the others first: for a moment both pages would otherwise show, and
  // a window sized for two pages does not shrink back.
  for (auto& child : Children()) {
    if (child.get() != page) child->SetVisible(false);
  }
  page->SetVisible(true);
  NotifyChanged();
  return true;
}

void wcsLabel::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  NotifyChanged();
}

void wcsButton::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  NotifyChanged();
}

bool wcsButton::Click() {
  if (!IsEnabled()) return false;
  if (onClick_) {
    // The command may replace this button's callback; run a copy.
    auto command = onClick_;
    command();
  }
  return true;
}

void wcsTextField::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  NotifyChanged();
  if (onChange_) onChange_();
}

void wcsTextField::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  NotifyChanged();
}

void wcsTextField::SetTextFromUser(const std::string& text) {
  if (readOnly_ || text_ == text) return;
  text_ = text;
  if (onChange_) onChange_();
}

void wcsTextField::PressEnter() {
  if (onEnter_) onEnter_();
}

void wcsCheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  NotifyChanged();
  if (onChange_) onChange_();
}

void wcsCheckBox::SetCheckedFromUser(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  if (onChange_) onChange_();
}
