// The main window: a stack of the "Login", "Main" and "Admin" panels, one of
// which shows at a time. The main panel holds the edition's dashboard, the
// commands of the day and the customer area.
#pragma once

#include <string>
#include <vector>

#include "app/Commands.h"
#include "ui/wcsListView.h"
#include "ui/wcsTimer.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class IDashboard;

class TessaroMainFrame : public wcsFrame {
 public:
  TessaroMainFrame();

  void OnStart() override;
  wcsStackPanel& Panels() { return *panels_; }

  // The login panel's confirm button: checks the pair and, on success,
  // records the login, sets the location and shows the main panel.
  bool Login(const std::string& userName, const std::string& password);
  void Logout();
  // Fills the search results with customers whose name or telephone holds
  // the text.
  void SearchCustomers(const std::string& text);
  // By value: the key may be the one selected now, which this clears first.
  void SelectCustomer(std::string key);
  const std::string& SelectedCustomer() const { return selectedCustomer_; }
  // A command of the main screen or of the dashboard, as its button runs it.
  void RunCommand(CommandId command);

 private:
  void BuildLoginPanel(wcsPanel& panel);
  void BuildMainPanel(wcsPanel& panel);
  wcsDatabase* Database() const;
  void OpenSettings();
  // Asks why, then opens the cash drawer and logs it.
  void OpenDrawerByHand();
  // Offers "Start Cashier Shift" and "Close Cashier Shift".
  void OpenShiftScreens();
  // The sale screen for the order (a new one when empty), starting with the
  // sale of a gift certificate when asked.
  void OpenSale(const std::string& orderKey, bool sellGiftCard = false);
  // Asks for an order number and opens that order.
  void EditOrder();
  void ChangePassword();
  // Opens the help page with the desktop's viewer.
  void OpenHelp();
  void RefreshCaption();
  // The line about the backups made behind the window, and their failures.
  void ShowBackupProgress();

  wcsStackPanel* panels_ = nullptr;
  wcsPanel* mainPanel_ = nullptr;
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
