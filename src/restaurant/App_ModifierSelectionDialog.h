// "Product Modifiers": the cashier picks the kitchen instructions of one
// order line from the modifier catalogue (by modifier category), or types a
// custom one.
#pragma once

#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsListView;

class App_ModifierSelectionDialog : public wcsDialog {
 public:
  App_ModifierSelectionDialog(wcsDatabase& db, const std::string& lineName);

  // Runs the dialog; true with the chosen modifiers (each a description and
  // a price) when the cashier pressed OK with at least one chosen.
  bool Choose(std::vector<OrderDetailAddOn>& chosen, wcsComponent* owner);

 private:
  struct Choice {
    std::string name;
    double price = 0;
  };
  void ShowCategory(int row);
  void Pick(int row);
  void Unpick(int row);
  void AddCustom();
  void ShowSelected();

  wcsDatabase& db_;
  std::vector<std::string> categoryKeys_;
  std::vector<Choice> available_, selected_;
  wcsListView* categories_ = nullptr;
  wcsListView* availableList_ = nullptr;
  wcsListView* selectedList_ = nullptr;
};
