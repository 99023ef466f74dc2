/*
 * Runs in two steps on one button and the Enter key. ReadOrAccept first parses the swiped track
 * into card_ and shows the number masked. Once read_ is set, the next press closes the dialog with
 * OK. Scan copies card_ out only on OK, so a cancelled dialog leaves the caller's card untouched.
 */
#include "payments/App_CreditCardScannerReaderDialog.h"

#include "platform/Text.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kTitle = "Credit Card Scanner";
}  // namespace

App_CreditCardScannerReaderDialog::App_CreditCardScannerReaderDialog() : wcsDialog(kTitle) {
  auto* form = Add<wcsPanel>(wcsLayout::kVertical, "Form");
  form->Add<wcsLabel>("Please run the credit card through the card reader.");
  // The reader types the track and Enter: Enter reads it.
  swipe_ = form->Add<wcsTextField>("Card Swipe:", "", true);
  swipe_->SetOnEnter([this] { ReadOrAccept(); });
  number_ = form->Add<wcsTextField>("Credit Card#:");
  name_ = form->Add<wcsTextField>("Name:");
  expiration_ = form->Add<wcsTextField>("Expiration Date:");
  // These fields are read-only, so what is accepted is exactly what ParseCardSwipe produced.
  for (wcsTextField* field : {number_, name_, expiration_}) field->SetReadOnly(true);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  readButton_ = buttons->Add<wcsButton>("Read Card", [this] { ReadOrAccept(); });
  readButton_->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  swipe_->SetFocus();
}

void App_CreditCardScannerReaderDialog::ReadOrAccept() {
  if (read_) {
    // A second press accepts only when number, name and expiration all came out of the swipe;
    // otherwise it silently does nothing.
    if (card_.number.empty() || card_.name.empty() || card_.expiration.empty()) return;
    EndModal(wcsIDOK);
    return;
  }
  if (text::TrimSpace(swipe_->Text()).empty()) {
    wcsMessageBox("Please run the credit card through the card reader.",
                  "Nothing has been scanned yet", wcsMB_OK, wcsICON_EXCLAMATION, this);
    swipe_->SetFocus();
    return;
  }
  if (!ParseCardSwipe(swipe_->Text(), card_)) {
    wcsMessageBox("Scanned credit card information could not be parsed, please try again.",
                  "Invalid scan detected.", wcsMB_OK, wcsICON_EXCLAMATION, this);
    // A failed parse empties the field, so the next swipe starts from a blank field.
    swipe_->SetText("");
    swipe_->SetFocus();
    return;
  }
  // The track is not kept once read.
  swipe_->SetText("");
  number_->SetText(MaskCardNumber(card_.number));
  name_->SetText(card_.name);
  expiration_->SetText(card_.expiration);
  read_ = true;
  // From here the button and Enter accept instead of reading. Nothing resets read_, so a second
  // card needs a new dialog.
  readButton_->SetText("Accept");
}

bool App_CreditCardScannerReaderDialog::Scan(CardSwipe& card, wcsComponent* owner) {
  if (ShowModal(owner) != wcsIDOK) return false;
  card = card_;
  return true;
}
