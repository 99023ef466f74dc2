/*
 * Setters of the plain widgets. A setter changes a field only when the value differs, then calls
 * NotifyChanged so a backend can update its peer and runs the change callback where there is one.
 * The FromUser setters skip NotifyChanged, because the peer already shows the edit, but still run
 * the callback.
 */
#include "ui/wcsWidgets.h"

bool wcsStackPanel::ShowPage(const std::string& name) {
  wcsComponent* page = nullptr;
  // No break, so when several children share the name, the last of them becomes the page.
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

void wcsLabel::SetTextColour(unsigned rgb) {
  if (colour_ == rgb) return;
  colour_ = rgb;
  NotifyChanged();
}

void wcsButton::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  NotifyChanged();
}

// An enabled button without a callback still counts as clicked.
bool wcsButton::Click() {
  if (!IsEnabled()) return false;
  if (onClick_) {
    // The command may replace this button's callback; run a copy.
    auto command = onClick_;
    command();
  }
  return true;
}

// Without a mask shown_ stays empty and ShownText() reads text_, so the check compares the text
// twice; with a mask either the text or the shown places changing counts.
bool wcsTextField::Show(const std::string& shown) {
  std::string text = mask_.FromShown(shown);
  if (text_ == text && ShownText() == shown) return false;
  text_ = text;
  shown_ = mask_.IsEmpty() ? std::string() : shown;
  return true;
}

void wcsTextField::SetText(const std::string& text) {
  // The text goes through the mask first, so a program-set text keeps only what the mask takes,
  // like a typed one.
  if (!Show(mask_.Shown(text))) return;
  NotifyChanged();
  if (onChange_) onChange_();
}

void wcsTextField::SetLabel(const std::string& label) {
  if (label_ == label) return;
  label_ = label;
  NotifyChanged();
}

void wcsTextField::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  NotifyChanged();
}

void wcsTextField::SetInputMask(const std::string& mask) {
  mask_ = wcsInputMask(mask);
  // With a mask ShownText() now reads the cleared shown_, so Show below takes the text as the new
  // mask shows it. NotifyChanged runs even when the text stays the same, because the mask itself
  // changed; onChange does not run.
  shown_.clear();
  Show(mask_.Shown(text_));
  NotifyChanged();
}

void wcsTextField::SetTextFromUser(const std::string& text) {
  // Read-only blocks only the user's edits; SetText from the program still works.
  if (readOnly_) return;
  if (Show(mask_.Shown(text)) && onChange_) onChange_();
}

void wcsTextField::SetShownTextFromUser(const std::string& shown) {
  if (readOnly_) return;
  if (Show(shown) && onChange_) onChange_();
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
