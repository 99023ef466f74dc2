// The Authorize.Net page of the gateway account setup: the account's login
// id and transaction key, its test flag, a connection test and the way to
// the provider's sign-up page.
#pragma once

#include <string>

#include "ui/wcsWidgets.h"

class wcsDatabase;

class App_AuthorizeDotNetSetupPanel : public wcsPanel {
 public:
  // Shows the account of the active PaymentGateway row, when there is one.
  explicit App_AuthorizeDotNetSetupPanel(wcsDatabase& db);
  // Writes the page into the active PaymentGateway row (a new row when there
  // is none); false after telling the user why not.
  bool Save();
  // Authorizes a card the user confirms through a facade of its own, with
  // the account as typed, and shows the gateway's answer.
  void TestConnection();
  // Opens the provider's sign-up page in the browser.
  void OpenSignUpPage();
  // Why the stored account could not be shown (its key cannot be opened);
  // empty when it was, or when there is none.
  const std::string& Problem() const { return problem_; }

 private:
  void Tell(const std::string& text);

  wcsDatabase& db_;
  wcsTextField* loginId_ = nullptr;
  wcsTextField* transactionKey_ = nullptr;
  wcsCheckBox* testAccount_ = nullptr;
  std::string problem_;
};
