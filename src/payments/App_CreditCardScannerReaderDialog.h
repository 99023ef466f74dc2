// "Credit Card Scanner": the cashier runs the card through the reader, which
// types its first track into the scan field; the number, the holder's name
// and the expiration are read from it and shown before they are taken.
#pragma once

#include <string>

#include "payments/CardSwipe.h"
#include "ui/wcsWindow.h"

class wcsButton;
class wcsTextField;

class App_CreditCardScannerReaderDialog : public wcsDialog {
 public:
  App_CreditCardScannerReaderDialog();
  // Shows the dialog; true with the card read when the cashier accepted it.
  bool Scan(CardSwipe& card, wcsComponent* owner = nullptr);

 private:
  void ReadOrAccept();

  CardSwipe card_;
  bool read_ = false;
  wcsTextField* swipe_ = nullptr;
  wcsTextField* number_ = nullptr;
  wcsTextField* name_ = nullptr;
  wcsTextField* expiration_ = nullptr;
  wcsButton* readButton_ = nullptr;
};
