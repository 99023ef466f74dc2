// The main window: a stack of the "Login", "Main" and "Admin" panels, one of
// which shows at a time. The main panel holds the edition's dashboard, the
// commands of the day and the customer area; the admin panel the back-office
// screens. Every command runs through the program's screen registry.
#pragma once

#include <string>
#include <vector>

#include "screens/Commands.h"
#include "screens/ScreenRegistry.h"
#include "ui/wcsListView.h"
#include "ui/wcsTimer.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class IDashboard;

class TessaroMainFrame : public wcsFrame, public IAppController {
 public:
  TessaroMainFrame();

  void OnStart() override;
  wcsStackPanel& Panels() { return *panels_; }

  // The login panel's confirm button: checks the pair and, on success,
  // records the login, sets the location and shows the main panel.
  bool Login(const std::string& userName, const std::string& password);
  void Logout() override;
  // Fills the search results with customers whose name or telephone holds
  // the text.
  void SearchCustomers(const std::string& text);
  // By value: the key may be the one selected now, which this clears first.
  void SelectCustomer(std::string key) override;
  const std::string& SelectedCustomer() const override { return selectedCustomer_; }
  // A command of the main screen or of the dashboard, as its button runs it.
  void RunCommand(CommandId command);
  // The "Settings" window: the set-up screens this login may use.
  void ShowSettings() override;
  // The "Admin" page: the back-office screens this login may use, and
  // "Back" to the main panel.
  void ShowAdmin() override;
  void ChangePassword() override;
  // Opens the help page with the desktop's viewer.
  void OpenHelp() override;

 private:
  void BuildLoginPanel(wcsPanel& panel);
  void BuildMainPanel(wcsPanel& panel);
  wcsDatabase* Database() const;
  // Adds a button for each screen of the group this login may use; a press
  // checks the permission again and opens the screen over `owner`.
  void AddScreenButtons(wcsPanel& grid, ScreenGroup group, wcsComponent* owner);
  void RefreshCaption();
  // The line about the backups made behind the window, and their failures.
  void ShowBackupProgress();

  wcsStackPanel* panels_ = nullptr;
  wcsPanel* mainPanel_ = nullptr;
  wcsPanel* adminPanel_ = nullptr;
  bool mainBuilt_ = false;
  wcsTextField* userName_ = nullptr;
  wcsTextField* password_ = nullptr;
  wcsTextField* customerSearch_ = nullptr;
  wcsListView* results_ = nullptr;
  std::vector<std::string> resultKeys_;
  wcsLabel* selectedLabel_ = nullptr;
  std::string selectedCustomer_;
  IDashboard* dashboard_ = nullptr;
  wcsLabel* backupProgress_ = nullptr;
  wcsTimer backupWatch_;
};
