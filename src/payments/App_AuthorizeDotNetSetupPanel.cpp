#include "payments/App_AuthorizeDotNetSetupPanel.h"

#include "model/PaymentTables.h"
#include "payments/App_CreditCardInfoDialog.h"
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

  PaymentGateway row;
  std::string message;
  if (record::Lookup(db_, row, {}, message) == record::ReadResult::kFound) {
    loginId_->SetText(row.AccessTokenId);
    transactionKey_->SetText(row.AccessPassword);
    testAccount_->SetChecked(flag::IsYes(row.IsTestAccount));
  }
  loginId_->SetFocus();
}

void App_AuthorizeDotNetSetupPanel::Tell(const std::string& text) {
  wcsMessageBox(text, kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
}

bool App_AuthorizeDotNetSetupPanel::Save() {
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
  PaymentGateway row;
  std::string message;
  // A row that could not be read is not missing: a second row must not be
  // added beside it.
  if (record::Lookup(db_, row, {}, message) == record::ReadResult::kFailed) {
    Tell(message);
    return false;
  }
  row.Code = wcsAuthorizeNet::kName;
  row.AccessTokenId = loginId;
  row.AccessPassword = transactionKey;
  row.IsTestAccount = flag::Text(testAccount_->IsChecked());
  if (!record::Save(db_, row, message)) {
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
  if (!card.Ask(this)) return;
  // Its own facade: the program's gateway keeps its account and its last
  // answer.
  wcsPaymentGatewayHelper gateway;
  if (!gateway.SetPaymentGateway(wcsAuthorizeNet::kName)) return;
  gateway.SetTestMode(testAccount_->IsChecked());
  gateway.SetCredentials(loginId, transactionKey);
  std::string authorizationCode;
  std::string transactionId;
  if (gateway.AuthorizeOnly(authorizationCode, transactionId, card.Amount(), card.CardNumber(),
                            card.Expiration(), "", "")) {
    wcsMessageBox("Response: " + gateway.ResponseReasonText() +
                      "\nAuthorization Code: " + authorizationCode +
                      "\nTransaction ID: " + transactionId + "\nAmount: " + card.Amount(),
                  "Approval Status", wcsMB_OK, wcsICON_INFORMATION, this);
    return;
  }
  // Not sent (a transport failure has been shown by the gateway already).
  const std::string reason = gateway.ResponseReasonText();
  if (!reason.empty()) {
    wcsMessageBox(reason, "Payment Processing Error", wcsMB_OK, wcsICON_ERROR, this);
  }
}

void App_AuthorizeDotNetSetupPanel::OpenSignUpPage() {
  const std::string url = wcsPaymentGatewayHelper::Endpoints().signUpUrl;
  if (!wcsOpenDocument(url)) Tell("The page " + url + " could not be opened");
}
