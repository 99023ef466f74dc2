/*
 * Issues one new gift certificate. The constructor seeds certificate_ with the customer and
 * employee, loads the shop's date settings and lays out the form, with the expiration defaulting
 * to kNeverExpires. Save builds a fresh copy from the fields, checks the date and both amounts,
 * and hands the copy to GiftCertificate::IssueWaiting. Only an issued copy replaces certificate_,
 * so Issued() never holds a refused entry. The Save button then offers a printout and closes with
 * OK, which Issue reports as true.
 */
#include "payments/App_GiftCertificate.h"

#include <tuple>

#include "model/SettingsTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/CertificatePrint.h"
#include "ui/wcsToolkit.h"

namespace {
constexpr const char* kTitle = "Gift Certificate Entry";
constexpr const char* kNeverExpires = "20991231";
}  // namespace

App_GiftCertificate::App_GiftCertificate(wcsDatabase& db, const std::string& customerId,
                                         const std::string& customerName,
                                         const std::string& employeeId)
    : wcsDialog(kTitle), db_(db) {
  // These settings decide how dates are shown here and how ReadDate reads them in Save.
  BusinessSettings::LoadFirst(db_, dates_);
  certificate_.CustomerID = customerId;
  certificate_.IssuedByEmployeeID = employeeId;
  auto* form = Add<wcsPanel>(wcsLayout::kVertical, "Form");
  number_ = form->Add<wcsTextField>("Certificate Number.:");
  auto* customer = form->Add<wcsTextField>("Customer:", customerName);
  customer->SetReadOnly(true);
  issuedTo_ = form->Add<wcsTextField>("Issued To Name:", customerName);
  expiration_ = form->Add<wcsTextField>("Expiration Date:");
  // The mask only fixes the digit layout; ReadDate decides which part is the day and which the
  // month.
  expiration_->SetInputMask("99/99/9999");
  expiration_->SetText(dates_.ShowDate(kNeverExpires));
  purchase_ = form->Add<wcsTextField>("Purchase Value:");
  render_ = form->Add<wcsTextField>("Render Value:");
  auto* balance = form->Add<wcsTextField>("Current Balance:", "0.00");
  balance->SetReadOnly(true);
  // Current Balance mirrors the render value as typed, or 0.00 when that does not read as money.
  // Nothing stores it.
  render_->SetOnChange([this, balance] {
    double value = 0;
    balance->SetText(
        money::ReadTyped(text::TrimSpace(render_->Text()), value) ? money::Format(value) : "0.00");
  });
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Save", [this] {
    if (!Save()) return;
    if (wcsMessageBox("Would you like to print a copy of the certificate?", "Confirm Printing",
                      wcsMB_YESNO, wcsICON_QUESTION, this) == wcsIDYES) {
      // The printout is offered only after a successful save, so it shows the certificate as
      // issued.
      PrintGiftCertificate(db_, certificate_, this);
    }
    EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  number_->SetFocus();
}

void App_GiftCertificate::Tell(const std::string& text, const std::string& title) {
  wcsMessageBox(text, title, wcsMB_OK, wcsICON_EXCLAMATION, this);
}

bool App_GiftCertificate::Save() {
  GiftCertificate fresh = certificate_;
  fresh.CertificateNumber = text::TrimSpace(number_->Text());
  fresh.IssuedToName = text::TrimSpace(issuedTo_->Text());
  // The issue date is the moment of saving, not the moment the dialog opened.
  fresh.IssuedDate = wcsClock::DateText(wcsClock::Now());
  if (!dates_.ReadDate(expiration_->Text(), fresh.ExpirationDate)) {
    Tell("Expiration Date must be a date written " + dates_.DatePattern(), kTitle);
    return false;
  }
  // Purchase Value is read first, so a blank Render Value can copy it. For example, purchase "25"
  // with render blank gives a Value of 25.00.
  for (auto [field, value, label] : {std::tuple{purchase_, &fresh.PurchaseValue, "Purchase Value"},
                                     std::tuple{render_, &fresh.Value, "Render Value"}}) {
    const std::string typed = text::TrimSpace(field->Text());
    if (typed.empty() && value == &fresh.Value) {
      fresh.Value = fresh.PurchaseValue;  // worth what was paid for it
      continue;
    }
    // A blank Purchase Value skips the reading below and is stored as 0.
    double read = 0;
    // An amount above kLargestTyped is refused with the same message as text that does not read as
    // money.
    if (!typed.empty() && (!money::ReadTyped(typed, read) || read > money::kLargestTyped)) {
      Tell(std::string(label) + " must be a number", kTitle);
      return false;
    }
    if (read < 0) {
      Tell(std::string(label) + " cannot be negative", kTitle);
      return false;
    }
    *value = money::RoundCents(read);
  }
  std::string message;
  // IssueWaiting decides the outcome. Each refusal it names gets its own message; kRefused falls
  // through to show the reason it wrote into message.
  switch (GiftCertificate::IssueWaiting(db_, fresh, message)) {
    case GiftCertificate::Issue::kIssued:
      certificate_ = fresh;
      return true;
    case GiftCertificate::Issue::kExisting:
      Tell("You may not update existing gift certificates", kTitle);
      return false;
    case GiftCertificate::Issue::kNoNumber:
      Tell("You must enter the gift certificate number", kTitle);
      return false;
    case GiftCertificate::Issue::kDuplicate:
      Tell("The gift certificate number you have entered is already in use.",
           "Duplicate certificate number found");
      return false;
    case GiftCertificate::Issue::kRefused:
      break;
  }
  Tell(message, kTitle);
  return false;
}

bool App_GiftCertificate::Issue(wcsComponent* owner) { return ShowModal(owner) == wcsIDOK; }
