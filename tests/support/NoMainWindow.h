// The main window as a command run by itself needs it: no customer
// selected, and nothing happens when the command asks for the settings,
// the admin page, the password, the logout or the help.
#pragma once

#include <string>

#include "screens/ScreenRegistry.h"

class NoMainWindow : public IAppController {
 public:
  const std::string& SelectedCustomer() const override { return none_; }
  void SelectCustomer(std::string) override {}
  void ShowSettings() override {}
  void ShowAdmin() override {}
  void ChangePassword() override {}
  void Logout() override {}
  void OpenHelp() override {}

 private:
  std::string none_;
};
