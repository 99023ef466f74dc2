// The add-ons offered with a product (its add-on set): one box per group,
// a drop-down where one choice is made and check boxes where several may be,
// the default choices picked at first.
#pragma once

#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "ui/wcsWindow.h"

class wcsCheckBox;
class wcsComboBox;

class ProductAddOnsDialog : public wcsDialog {
 public:
  // `addOns` are the live rows of the product's add-on set.
  ProductAddOnsDialog(const std::string& productName, std::vector<ProductAddOn> addOns);
  // Shows the dialog; true on OK with `chosen` holding the picked add-ons in
  // the order they are offered.
  bool Choose(std::vector<ProductAddOn>& chosen, wcsComponent* owner = nullptr);

  // How a choice reads: "Initials (+5.00)".
  static std::string ChoiceText(const ProductAddOn& addOn);

 private:
  struct Group {
    std::string name;
    bool multiple = false;
    std::vector<ProductAddOn> addOns;
    wcsComboBox* combo = nullptr;      // one choice
    std::vector<wcsCheckBox*> checks;  // several
  };
  std::vector<Group> groups_;
};
