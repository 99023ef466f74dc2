// A touch number pad for quantities, prices and amounts: a display with the
// figure's caption, big keys 0-9, "00", ".", "<-" (rub out) and "Clear",
// and OK / Cancel. The keyboard types into the display as well.
#pragma once

#include <string>

#include "ui/wcsWindow.h"

class wcsNumberPad : public wcsDialog {
 public:
  // `caption` names the figure asked for ("Quantity"); `value` is shown
  // first and the first key pressed replaces it.
  wcsNumberPad(std::string title, const std::string& caption, const std::string& value = {});
  // The text typed so far.
  const std::string& Value() const { return display_->Text(); }
  // Shows the pad; true on OK.
  bool Ask(wcsComponent* owner = nullptr) { return ShowModal(owner) == wcsIDOK; }
  // What a key of the pad does, by its caption.
  void Press(const std::string& key);

 private:
  // Keeps the digits and the first decimal point of what was typed.
  void KeepNumber();

  wcsTextField* display_ = nullptr;
  bool fresh_ = true;
};

// Asks for a figure on the number pad. On OK `value` gets the text typed and
// the result is true; Cancel leaves it as it was.
bool wcsAskNumber(const std::string& title, const std::string& caption, std::string& value,
                  wcsComponent* owner = nullptr);
