// "PRODUCT SEARCH": the SKU and description boxes, "Find", the matches
// under "Services", "Merchandise" and "Rental Products", and the button that
// takes the selected product (a double click takes it too). The quote and
// layaway screens share it; the search itself is their controller's.
#pragma once

#include <functional>
#include <string>

#include "orders/OpenOrders.h"
#include "ui/wcsListView.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsWidgets.h"

class ProductSearchPanel : public wcsPanel {
 public:
  using Finder = std::function<ProductMatches(const std::string& sku, const std::string& text)>;
  using Taker = std::function<void(const Product& product)>;
  ProductSearchPanel(Finder find, const std::string& takeLabel, Taker take);

  void Find();
  // The product selected on the tab showing; an empty one when none is.
  Product Selected() const;
  wcsButton& TakeButton() { return *take_; }

 private:
  void Show(const ProductMatches& matches);

  Finder find_;
  Taker onTake_;
  ProductMatches matches_;
  wcsTextField* sku_ = nullptr;
  wcsTextField* description_ = nullptr;
  wcsTabPanel* tabs_ = nullptr;
  wcsListView* services_ = nullptr;
  wcsListView* merchandise_ = nullptr;
  wcsListView* rentals_ = nullptr;
  wcsButton* take_ = nullptr;
};
