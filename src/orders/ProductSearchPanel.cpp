/*
 * Builds a product search panel from two injected callbacks: the finder runs the search and the
 * taker receives the chosen product. Enter in either box, or the Find button, calls Find, which
 * fills three tabbed lists from the finder's result. matches_ keeps the last result shown, so
 * Selected can map a list row back to its Product. A product is taken by the take button or by
 * activating a row, and both pass Selected() to the taker.
 */
#include "orders/ProductSearchPanel.h"

#include "platform/Money.h"

namespace {
const std::vector<std::string> kColumns{"SKU", "Name", "Price"};
}  // namespace

ProductSearchPanel::ProductSearchPanel(Finder find, const std::string& takeLabel, Taker take)
    : wcsPanel(wcsLayout::kVertical), find_(std::move(find)), onTake_(std::move(take)) {
  SetTitle("PRODUCT SEARCH");
  auto* boxes = Add<wcsPanel>(wcsLayout::kGrid);
  boxes->SetColumns(1);
  sku_ = boxes->Add<wcsTextField>("SKU");
  sku_->SetOnEnter([this] { Find(); });
  description_ = boxes->Add<wcsTextField>("Description");
  description_->SetOnEnter([this] { Find(); });
  Add<wcsButton>(
      "Find", [this] { Find(); }, "find.gif");
  tabs_ = Add<wcsTabPanel>("Products");
  tabs_->SetStretch(1);
  services_ = tabs_->AddPage("Services")->Add<wcsListView>(kColumns, "Services");
  merchandise_ = tabs_->AddPage("Merchandise")->Add<wcsListView>(kColumns, "Merchandise");
  rentals_ = tabs_->AddPage("Rental Products")->Add<wcsListView>(kColumns, "Rental Products");
  for (wcsListView* list : {services_, merchandise_, rentals_}) {
    list->SetStretch(1);
    // The lambda reads take_ only when a row is activated, so take_ being assigned after this loop
    // is harmless. Disabling the take button also blocks taking by activation.
    list->SetOnActivate([this](int) {
      if (take_->IsEnabled()) onTake_(Selected());
    });
  }
  take_ = Add<wcsButton>(
      takeLabel, [this] { onTake_(Selected()); }, "add.gif");
}

void ProductSearchPanel::Find() {
  const ProductMatches found = find_(sku_->Text(), description_->Text());
  // A refused search leaves the last results as they were.
  if (found.refusal.empty()) Show(found);
}

void ProductSearchPanel::Show(const ProductMatches& matches) {
  matches_ = matches;
  auto rows = [](const std::vector<Product>& products) {
    std::vector<std::vector<std::string>> shown;
    // Rows are built in the same order as the product vectors, which is what lets Selected use a
    // list row index directly into matches_.
    for (const Product& p : products) shown.push_back({p.Sku, p.Name, money::Format(p.Price)});
    return shown;
  };
  services_->SetRows(rows(matches_.services));
  merchandise_->SetRows(rows(matches_.merchandise));
  rentals_->SetRows(rows(matches_.rentals));
  // The first tab with something in it shows.
  if (!matches_.merchandise.empty()) {
    tabs_->ShowPage("Merchandise");
  } else if (!matches_.services.empty()) {
    tabs_->ShowPage("Services");
  } else if (!matches_.rentals.empty()) {
    tabs_->ShowPage("Rental Products");
  }
}

Product ProductSearchPanel::Selected() const {
  const std::string tab = tabs_->CurrentCaption();
  // Any caption other than "Services" or "Rental Products" falls through to merchandise, so the
  // vector and the list chosen here always agree.
  const std::vector<Product>& products = tab == "Services"          ? matches_.services
                                         : tab == "Rental Products" ? matches_.rentals
                                                                    : matches_.merchandise;
  const wcsListView* list = tab == "Services"          ? services_
                            : tab == "Rental Products" ? rentals_
                                                       : merchandise_;
  const int row = list->Selected();
  // A row of -1 (nothing selected) or one past the stored matches gives a default Product. Its
  // empty wcsuid is what QuoteController::AddToQuote refuses.
  if (row < 0 || row >= static_cast<int>(products.size())) return {};
  return products[row];
}
