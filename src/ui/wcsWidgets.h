// The plain widgets: panels, labels, buttons, text fields and check boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/wcsComponent.h"
#include "ui/wcsInputMask.h"

enum class wcsLayout { kVertical, kHorizontal, kGrid };

class wcsPanel : public wcsComponent {
 public:
  explicit wcsPanel(wcsLayout layout = wcsLayout::kVertical, std::string name = {})
      : wcsComponent(std::move(name)), layout_(layout) {}
  wcsKind Kind() const override { return wcsKind::kPanel; }
  std::string Caption() const override { return title_; }
  wcsLayout Layout() const { return layout_; }
  // Columns of a grid layout.
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns; }
  // Centre the content instead of filling the room.
  bool IsCentered() const { return centered_; }
  void SetCentered(bool centered) { centered_ = centered; }
  // Content taller than the room scrolls.
  bool IsScrollable() const { return scrollable_; }
  void SetScrollable(bool scrollable) { scrollable_ = scrollable; }
  // A heading drawn around the panel's content ("CUSTOMER SEARCH").
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

 private:
  wcsLayout layout_;
  int columns_ = 2;
  bool centered_ = false;
  bool scrollable_ = false;
  std::string title_;
};

// Shows one of its children (pages) at a time, chosen by the child's name.
class wcsStackPanel : public wcsComponent {
 public:
  explicit wcsStackPanel(std::string name = {}) : wcsComponent(std::move(name)) {}
  wcsKind Kind() const override { return wcsKind::kStackPanel; }
  // False when no page has that name.
  bool ShowPage(const std::string& name);
  const std::string& CurrentPage() const { return current_; }

 private:
  std::string current_;
};

enum class wcsTextStyle { kNormal, kTitle, kHeading, kSmall };

class wcsLabel : public wcsComponent {
 public:
  explicit wcsLabel(std::string text = {}, wcsTextStyle style = wcsTextStyle::kNormal,
                    std::string name = {})
      : wcsComponent(std::move(name)), text_(std::move(text)), style_(style) {}
  wcsKind Kind() const override { return wcsKind::kLabel; }
  std::string Caption() const override { return text_; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  wcsTextStyle Style() const { return style_; }
  // The colour of the text as 0xRRGGBB; kThemeColour: the theme's.
  static constexpr unsigned kThemeColour = 0xFFFFFFFFu;
  unsigned TextColour() const { return colour_; }
  void SetTextColour(unsigned rgb);
  // A label that breaks its text into lines at blanks rather than widen its
  // part of the window (a long caption beside narrow buttons).
  bool Wraps() const { return wraps_; }
  void SetWraps(bool wraps) { wraps_ = wraps; }

 private:
  std::string text_;
  wcsTextStyle style_;
  unsigned colour_ = kThemeColour;
  bool wraps_ = false;
};

class wcsButton : public wcsComponent {
 public:
  explicit wcsButton(std::string text, std::function<void()> onClick = {},
                     std::string iconFile = {}, std::string name = {})
      : wcsComponent(std::move(name)),
        text_(std::move(text)),
        iconFile_(std::move(iconFile)),
        onClick_(std::move(onClick)) {}
  wcsKind Kind() const override { return wcsKind::kButton; }
  std::string Caption() const override { return text_; }
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // An image file name of the images folder, or empty.
  const std::string& IconFile() const { return iconFile_; }
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  // Runs the command when the button is enabled; false when it is not.
  bool Click();
  // The button that Enter presses in its dialog.
  bool IsDefault() const { return default_; }
  void SetDefault(bool on) { default_ = on; }

 private:
  std::string text_;
  std::string iconFile_;
  std::function<void()> onClick_;
  bool default_ = false;
};

class wcsTextField : public wcsComponent {
 public:
  // `label` is the caption shown with the field; tests find fields by it.
  explicit wcsTextField(std::string label, std::string text = {}, bool password = false,
                        std::string name = {})
      : wcsComponent(std::move(name)),
        label_(std::move(label)),
        text_(std::move(text)),
        password_(password) {}
  wcsKind Kind() const override { return wcsKind::kTextField; }
  std::string Caption() const override { return label_; }
  const std::string& Label() const { return label_; }
  // A caption that follows what the field holds ("Check Number:", "Note:").
  void SetLabel(const std::string& label);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // Called by a backend when the user edits the field: no echo to the peer.
  void SetTextFromUser(const std::string& text);
  // The same for a masked field whose backend reports what it shows, one
  // character per place of the mask (see wcsInputMask::FromShown).
  void SetShownTextFromUser(const std::string& shown);
  bool IsPassword() const { return password_; }
  // A read-only field shows a figure the user cannot type over; the program
  // still sets its text.
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  // With an input mask (see wcsInputMask.h) the field keeps only what the
  // mask takes, whether typed or set, and its text reads as the mask shows it.
  const wcsInputMask& InputMask() const { return mask_; }
  void SetInputMask(const std::string& mask);
  // What a masked field shows, every place of the mask with the empty ones
  // blank; the text itself without a mask.
  const std::string& ShownText() const { return mask_.IsEmpty() ? text_ : shown_; }
  // Every place of the mask is filled; always true without a mask.
  bool IsComplete() const { return mask_.IsFilled(ShownText()); }
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  // Runs when the user presses Enter in the field.
  void SetOnEnter(std::function<void()> onEnter) { onEnter_ = std::move(onEnter); }
  void PressEnter();

 private:
  // Takes what the field now shows; false when nothing changed.
  bool Show(const std::string& shown);

  std::string label_;
  std::string text_;
  bool password_;
  bool readOnly_ = false;
  wcsInputMask mask_;
  std::string shown_;
  std::function<void()> onChange_;
  std::function<void()> onEnter_;
};

// A text field with an input mask: a date "##/##/####", a telephone number
// "(###) ###-####".
class wcsMaskedField : public wcsTextField {
 public:
  wcsMaskedField(std::string label, const std::string& mask, const std::string& text = {},
                 std::string name = {})
      : wcsTextField(std::move(label), {}, false, std::move(name)) {
    SetInputMask(mask);
    SetText(text);
  }
};

class wcsCheckBox : public wcsComponent {
 public:
  explicit wcsCheckBox(std::string text, bool checked = false, std::string name = {})
      : wcsComponent(std::move(name)), text_(std::move(text)), checked_(checked) {}
  wcsKind Kind() const override { return wcsKind::kCheckBox; }
  std::string Caption() const override { return text_; }
  const std::string& Text() const { return text_; }
  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked);
  void SetCheckedFromUser(bool checked);
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  std::string text_;
  bool checked_;
  std::function<void()> onChange_;
};
