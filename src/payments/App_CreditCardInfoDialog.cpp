/*
 * Lays out the card that a connection test authorizes, pre-filled so OK can be pressed at once.
 * Ask shows it modally, and the getters then read each field trimmed of surrounding spaces.
 */
#include "payments/App_CreditCardInfoDialog.h"

#include "platform/Text.h"

App_CreditCardInfoDialog::App_CreditCardInfoDialog() : wcsDialog("Credit Card Info") {
  auto* form = Add<wcsPanel>(wcsLayout::kGrid, "Card");
  amount_ = form->Add<wcsTextField>("Amount:", "8.95");
  // The card number every gateway's test system takes.
  cardNumber_ = form->Add<wcsTextField>("Credit Card#:", "4111111111111111");
  expiration_ = form->Add<wcsTextField>("Expiration Date:", "0130");
  zipcode_ = form->Add<wcsTextField>("Zipcode: (Optional)");
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  auto* ok = buttons->Add<wcsButton>("OK", [this] { EndModal(wcsIDOK); });
  ok->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  amount_->SetFocus();
}

// The getters read the fields as they were left when the dialog closed, so callers use them after
// Ask returns true.
bool App_CreditCardInfoDialog::Ask(wcsComponent* owner) { return ShowModal(owner) == wcsIDOK; }

std::string App_CreditCardInfoDialog::Amount() const { return text::TrimSpace(amount_->Text()); }
std::string App_CreditCardInfoDialog::CardNumber() const {
  return text::TrimSpace(cardNumber_->Text());
}
std::string App_CreditCardInfoDialog::Expiration() const {
  return text::TrimSpace(expiration_->Text());
}
std::string App_CreditCardInfoDialog::Zipcode() const { return text::TrimSpace(zipcode_->Text()); }
