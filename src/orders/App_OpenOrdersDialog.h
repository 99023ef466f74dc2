// The orders still open at this location, the oldest first, to pick one and
// carry on with it in the sale screen.
#pragma once

#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class wcsDatabase;

inline constexpr const char* kUnsettledOrders = "U N - S E T T L L E D    O R D E R S";

// The list and its two commands; `onChosen` gets the chosen order's key
// ("Select"), or nothing ("Cancel").
class App_OpenOrdersPanel : public wcsPanel {
 public:
  App_OpenOrdersPanel(wcsDatabase& db, std::function<void(const std::string& key)> onChosen,
                      std::function<void()> onCancel);
  // Reads the list again; false (after saying so) when it could not be read.
  bool Load();
  void Select();

 private:
  wcsDatabase& db_;
  std::function<void(const std::string&)> onChosen_;
  std::function<void()> onCancel_;
  std::vector<OrderHeader> orders_;
  wcsListView* list_ = nullptr;
};

class App_OpenOrdersDialog : public wcsDialog {
 public:
  explicit App_OpenOrdersDialog(wcsDatabase& db);
  // Shows the list; true with the chosen order's key, false for Cancel.
  bool Choose(std::string& key, wcsComponent* owner = nullptr);

 private:
  App_OpenOrdersPanel* panel_ = nullptr;
  std::string chosen_;
};
