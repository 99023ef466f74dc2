// "Credit Card Info": the card a connection test authorizes, pre-filled with
// the public test card.
#pragma once

#include <string>

#include "ui/wcsWindow.h"

class App_CreditCardInfoDialog : public wcsDialog {
 public:
  App_CreditCardInfoDialog();
  // Shows the dialog; true on OK.
  bool Ask(wcsComponent* owner = nullptr);
  std::string Amount() const;
  std::string CardNumber() const;
  std::string Expiration() const;
  std::string Zipcode() const;

 private:
  wcsTextField* amount_ = nullptr;
  wcsTextField* cardNumber_ = nullptr;
  wcsTextField* expiration_ = nullptr;
  wcsTextField* zipcode_ = nullptr;
};
