/*
 * Builds the Authorize.Net account page. The constructor lays out the login id, transaction key
 * and test flag and fills them from the stored gateway account; a failed read is kept in problem_
 * rather than shown. Save trims and checks both fields before writing a GatewayAccount coded with
 * the Authorize.Net name. TestConnection runs the same checks, asks for a card through
 * App_CreditCardInfoDialog and authorizes it with a local wcsPaymentGatewayHelper set from the
 * fields as typed, not as saved.
 */
#include "payments/App_AuthorizeDotNetSetupPanel.h"

#include "payments/App_CreditCardInfoDialog.h"
#include "payments/GatewayAccount.h"
#include "payments/wcsAuthorizeNet.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Flags.h"
#include "platform/Text.h"
#include "ui/wcsToolkit.h"

namespace {
constexpr const char* kTitle = "Payment Gateway Account Setup";
}  // namespace

App_AuthorizeDotNetSetupPanel::App_AuthorizeDotNetSetupPanel(wcsDatabase& db)
    : wcsPanel(wcsLayout::kVertical, "Authorize.Net"), db_(db) {
  auto* form = Add<wcsPanel>(wcsLayout::kGrid, "Account");
  loginId_ = form->Add<wcsTextField>("LOGIN ID");
  transactionKey_ = form->Add<wcsTextField>("TRAN ID", "", /*password=*/true);
  testAccount_ = Add<wcsCheckBox>("This is a Test Acount");
  Add<wcsButton>("Test Connection", [this] { TestConnection(); });
  Add<wcsButton>("Do not have a gateway account yet?", [this] { OpenSignUpPage(); });

  GatewayAccount account;
  std::string message;
  // Found fills the fields. Failed keeps the reason for Problem(), so the owner decides how to
  // show it. Missing leaves the fields empty for a first setup.
  switch (LoadGatewayAccount(db_, account, message)) {
    case record::ReadResult::kFound:
      loginId_->SetText(account.loginId);
      transactionKey_->SetText(account.transactionKey);
      testAccount_->SetChecked(account.testAccount);
      break;
    case record::ReadResult::kFailed:
      problem_ = message;
      break;
    case record::ReadResult::kMissing:
      break;
  }
  loginId_->SetFocus();
}

void App_AuthorizeDotNetSetupPanel::Tell(const std::string& text) {
  wcsMessageBox(text, kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
}

bool App_AuthorizeDotNetSetupPanel::Save() {
  // Trimming makes a field of only spaces count as empty, and the trimmed values are what gets
  // stored.
  const std::string loginId = text::TrimSpace(loginId_->Text());
  const std::string transactionKey = text::TrimSpace(transactionKey_->Text());
  if (loginId.empty()) {
    Tell("You must enter your login id");
    return false;
  }
  if (transactionKey.empty()) {
    Tell("You must enter your tran id");
    return false;
  }
  GatewayAccount account;
  // The row is tied to this gateway by the gateway's name.
  account.code = wcsAuthorizeNet::kName;
  account.loginId = loginId;
  account.transactionKey = transactionKey;
  account.testAccount = testAccount_->IsChecked();
  std::string message;
  if (!SaveGatewayAccount(db_, account, message)) {
    Tell(message);
    return false;
  }
  return true;
}

void App_AuthorizeDotNetSetupPanel::TestConnection() {
  const std::string loginId = text::TrimSpace(loginId_->Text());
  const std::string transactionKey = text::TrimSpace(transactionKey_->Text());
  if (loginId.empty()) {
    Tell("Please enter your login id first!");
    return;
  }
  if (transactionKey.empty()) {
    Tell("Please enter your tran id first!");
    return;
  }
  App_CreditCardInfoDialog card;
  // Cancelling the card dialog ends the test with nothing sent.
  if (!card.Ask(this)) return;
  // Its own facade: the program's gateway keeps its account and its last
  // answer.
  wcsPaymentGatewayHelper gateway;
  // When the gateway cannot be selected, the test ends without a message from this panel.
  if (!gateway.SetPaymentGateway(wcsAuthorizeNet::kName)) return;
  // Test mode and credentials come from the page as it stands, so an account can be tried before
  // it is saved.
  gateway.SetTestMode(testAccount_->IsChecked());
  gateway.SetCredentials(loginId, transactionKey);
  std::string authorizationCode;
  std::string transactionId;
  if (gateway.AuthorizeOnly(authorizationCode, transactionId, card.Amount(), card.CardNumber(),
                            card.Expiration(), "", "")) {
    // On approval, the gateway's reason text, both codes it returned and the amount as typed are
    // shown together.
    wcsMessageBox("Response: " + gateway.ResponseReasonText() +
                      "\nAuthorization Code: " + authorizationCode +
                      "\nTransaction ID: " + transactionId + "\nAmount: " + card.Amount(),
                  "Approval Status", wcsMB_OK, wcsICON_INFORMATION, this);
    return;
  }
  // Not sent (a transport failure has been shown by the gateway already).
  const std::string reason = gateway.ResponseReasonText();
  // An empty reason adds no second message.
  if (!reason.empty()) {
    wcsMessageBox(reason, "Payment Processing Error", wcsMB_OK, wcsICON_ERROR, this);
  }
}

void App_AuthorizeDotNetSetupPanel::OpenSignUpPage() {
  // The address comes from the helper's endpoint table. When the browser cannot open it, the
  // message names it so the user can open it by hand.
  const std::string url = wcsPaymentGatewayHelper::Endpoints().signUpUrl;
  if (!wcsOpenDocument(url)) Tell("The page " + url + " could not be opened");
}
