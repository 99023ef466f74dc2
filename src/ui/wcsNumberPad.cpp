/*
 * Builds a number-pad dialog whose keys and keyboard both edit one text field, and reads the text
 * back on OK. Key presses go through Press, while keyboard typing goes through KeepNumber, which
 * strips anything but digits and a first point. fresh_ makes the first digit, "00" or "." replace
 * the starting value; any edit clears it.
 */
#include "ui/wcsNumberPad.h"

namespace {
// Laid out three to a row, these 14 keys fill five rows of the grid panel.
const char* const kKeys[] = {"7", "8", "9", "4",  "5", "6",  "1",
                             "2", "3", "0", "00", ".", "<-", "Clear"};
}

wcsNumberPad::wcsNumberPad(std::string title, const std::string& caption, const std::string& value)
    : wcsDialog(std::move(title)) {
  display_ = Add<wcsTextField>(caption, value);
  display_->SetTouchSize(true);
  display_->SetOnChange([this] { KeepNumber(); });
  display_->SetOnEnter([this] { EndModal(wcsIDOK); });
  auto* keys = Add<wcsPanel>(wcsLayout::kGrid);
  keys->SetColumns(3);
  keys->SetStretch(1);
  for (const char* key : kKeys) {
    std::string keyCaption = key;
    // The caption is captured by value, so each button keeps its own key.
    keys->Add<wcsButton>(keyCaption, [this, keyCaption] { Press(keyCaption); })->SetTouchSize(true);
  }
  auto* actions = Add<wcsPanel>(wcsLayout::kHorizontal);
  auto* ok = actions->Add<wcsButton>("OK", [this] { EndModal(wcsIDOK); });
  ok->SetDefault(true);
  ok->SetTouchSize(true);
  actions->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); })->SetTouchSize(true);
  SetPreferredSize(380, 560);
}

void wcsNumberPad::Press(const std::string& key) {
  std::string text = display_->Text();
  // Clear and rub-out work on the current text even while it is fresh, so "<-" on a starting "12"
  // gives "1".
  if (key == "Clear") {
    text.clear();
  } else if (key == "<-") {
    if (!text.empty()) text.pop_back();
  } else {
    if (fresh_) text.clear();
    if (key == ".") {
      if (text.empty()) text.push_back('0');
      // A point on empty text gives "0."; a second point is ignored.
      if (text.find('.') == std::string::npos) text.push_back('.');
    } else if (key == "00") {
      // "00" on nothing, or on a lone 0, is still 0.
      text.append(text.empty() ? "0" : text == "0" ? "" : "00");
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      // A lone 0 is replaced, so "0" then "5" gives "5", not "05".
      if (text == "0") text.clear();
      text.append(key);
    } else {
      // An unknown caption leaves both the text and fresh_ untouched.
      return;
    }
  }
  fresh_ = false;
  display_->SetText(text);
}

void wcsNumberPad::KeepNumber() {
  fresh_ = false;
  std::string kept;
  for (char c : display_->Text()) {
    // Only the first point is kept: "1.2.3" becomes "1.23".
    bool point = c == '.' && kept.find('.') == std::string::npos;
    if ((c >= '0' && c <= '9') || point) kept += c;
  }
  display_->SetText(kept);
}

bool wcsAskNumber(const std::string& title, const std::string& caption, std::string& value,
                  wcsComponent* owner) {
  // The pad starts by showing value, and on Cancel value stays as it was.
  wcsNumberPad pad(title, caption, value);
  if (!pad.Ask(owner)) return false;
  value = pad.Value();
  return true;
}
