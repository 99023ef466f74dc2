/*
 * Builds the full-screen order window and hands every cashier action to a SaleController, which
 * holds the order, the cart and the sale rules. Each action asks for any input here, calls the
 * controller, and then goes through After or AfterSave. These redraw the screen from the
 * controller's state and report whether the step was done. The controller is made after the
 * widgets because it shares the receipt's cart. Saves and close checks first give the controller
 * the typed new-customer fields.
 */
#include "sales/App_SaleDialog.h"

#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "platform/Money.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsToolkit.h"

App_SaleDialog::App_SaleDialog(SaleContext context, const std::string& orderType,
                               const std::string& referenceId, const std::string& referenceType)
    : wcsDialog("New Order"), context_(std::move(context)), questions_(context_, *this) {
  // A touch till's screen is 1024 x 768: the window and its commands fit it.
  SetPreferredSize(1000, 700);
  SetFillsScreen(true);
  Build();
  // Made only after Build because it works on the receipt's cart; that is why the category buttons
  // built during Build check for a missing controller.
  sale_ = std::make_unique<SaleController>(context_, questions_, &receipt_->Cart());
  sale_->SetOnSaved([this] {
    // After each save, the listener, when set, gets the saved order's key and number.
    if (listener_) listener_->OrderSaved(sale_->Order().wcsuid, sale_->Order().NativeID);
  });
  sale_->StartNew(orderType, referenceId, referenceType);
  Refresh();
  FocusCode();
}

void App_SaleDialog::Build() {
  // Without a policy, the counter sale's words are used.
  const SaleScreenWords words = (context_.policy ? *context_.policy : CounterSalePolicy()).Words();
  BuildTop(words);
  auto* body = Add<wcsPanel>(wcsLayout::kHorizontal);
  body->SetStretch(1);
  auto* side = body->Add<wcsTabPanel>("Sale Tabs");
  side->SetStretch(2);
  BuildSide(*side);
  // The body owns the adopted receipt panel; receipt_ only points to it.
  receipt_ = static_cast<wcsRestaurantSalesReceipt*>(
      body->Adopt(std::make_unique<wcsRestaurantSalesReceipt>()));
  receipt_->SetStretch(3);
  receipt_->SetOnChange([this] {
    Refresh();
    FocusCode();
  });
  receipt_->SetOnRemove([this](const CartRow& row) { sale_->LineRemoved(row); });
  // A double click on a line changes its price.
  receipt_->SetOnActivate([this](int row) {
    receipt_->SelectRow(row);
    ChangePrice();
  });
  BuildCommands(words);
}

void App_SaleDialog::BuildTop(const SaleScreenWords& words) {
  auto* top = Add<wcsPanel>(wcsLayout::kHorizontal);
  caption_ = top->Add<wcsLabel>("Order", wcsTextStyle::kHeading);
  customer_ = top->Add<wcsLabel>("No Customer Is Selected", wcsTextStyle::kHeading);
  customer_->SetStretch(1);
  productCount_ = top->Add<wcsLabel>("Product Count: 0");
  serviceCount_ = top->Add<wcsLabel>("Service Count: 0");
  balanceCaption_ = top->Add<wcsLabel>("Balance");
  balance_ = top->Add<wcsLabel>("0.00", wcsTextStyle::kHeading);

  auto* entry = Add<wcsPanel>(wcsLayout::kHorizontal);
  code_ = entry->Add<wcsTextField>(words.codeLabel);
  code_->SetStretch(1);
  code_->SetOnEnter([this] { AddBySku(code_->Text()); });
  name_ = entry->Add<wcsTextField>(words.nameLabel);
  name_->SetStretch(1);
  name_->SetOnEnter([this] { AddByName(name_->Text()); });
  Add<wcsLabel>(words.hint, wcsTextStyle::kSmall);
}

void App_SaleDialog::BuildSide(wcsTabPanel& side) {
  auto* left = side.AddPage("Items");
  auto* history = side.AddPage("History");
  auto historyPane = [history](const std::string& title, const std::string& item) {
    auto* pane = history->Add<wcsPanel>(wcsLayout::kVertical);
    pane->SetTitle(title);
    pane->SetStretch(1);
    auto* list = pane->Add<wcsListView>(
        std::vector<std::string>{"Date", item, "Qty", "Unit Price", "Type"}, title);
    list->SetStretch(1);
    return list;
  };
  serviceList_ = historyPane("CUSTOMER SERVICE HISTORY", "Service");
  serviceList_->SetOnActivate([this](int row) { AddFromHistory(true, row); });
  productList_ = historyPane("CUSTOMER PRODUCT HISTORY", "Product");
  productList_->SetOnActivate([this](int row) { AddFromHistory(false, row); });
  auto* strip = left->Add<wcsPanel>(wcsLayout::kGrid, "Categories");
  strip->SetTitle("CATEGORY");
  strip->SetColumns(2);
  items_ = left->Add<wcsPanel>(wcsLayout::kGrid, "Items");
  items_->SetTitle("MENU ITEMS");
  items_->SetColumns(2);
  items_->SetScrollable(true);
  items_->SetStretch(1);
  BuildCategories(*strip);
  // The new customer's details, typed when the customer is not on file.
  auto* customer = side.AddPage("New Customer");
  customer->SetTitle("NEW CUSTOMER");
  newCustomerName_ = customer->Add<wcsTextField>("Customer Name");
  newCustomerTelephone_ = customer->Add<wcsTextField>("Telephone");
  newCustomerAddress1_ = customer->Add<wcsTextField>("Address Line 1");
  newCustomerAddress2_ = customer->Add<wcsTextField>("Address Line 2");
}

void App_SaleDialog::BuildCommands(const SaleScreenWords& words) {
  // The commands in rows under the cart, every one in sight without
  // scrolling on a touch till's 1024 x 768 screen.
  auto* commands = Add<wcsPanel>(wcsLayout::kGrid, "Commands");
  commands->SetColumns(5);
  auto command = [&](const std::string& caption, std::function<void()> run, bool line) {
    auto* button = commands->Add<wcsButton>(caption, std::move(run));
    // Line commands are collected so that ShowFlags can turn them all off when the order cannot be
    // edited; Customer Note is not one of them.
    if (line) lineButtons_.push_back(button);
  };
  command(
      "Lookup Product", [this] { LookupProduct(false); }, true);
  command(
      "Lookup Service", [this] { LookupProduct(true); }, true);
  command(
      "Select Customer", [this] { SelectCustomer(); }, true);
  command(
      "Select Walk-In Customer", [this] { SelectWalkIn(); }, true);
  command(
      "Customer Note", [this] { CustomerNote(); }, false);
  command(
      "Change Quantity", [this] { ChangeQuantity(); }, true);
  command(
      "Change Price", [this] { ChangePrice(); }, true);
  command(
      "Apply Discount", [this] { ApplyDiscount(); }, true);
  command(
      "Apply Promotion", [this] { ApplyPromotion(); }, true);
  command(
      "Add Surcharge", [this] { AddSurcharge(); }, true);
  command(
      "Sell Gift Card", [this] { SellGiftCard(); }, true);
  // Modifier and return commands appear only when the words allow them.
  if (words.modifiers)
    command(
        "Add Item Modifier", [this] { AddModifier(); }, true);
  if (words.returns)
    command(
        "Return Item", [this] { ReturnItem(); }, true);

  auto* bottom = Add<wcsPanel>(wcsLayout::kHorizontal);
  bottom->Add<wcsButton>(
      words.payCaption, [this] { Pay(); }, "payment.gif");
  // Only one of Hold and Close or Settle Order is built.
  if (words.holdAndClose) {
    bottom->Add<wcsButton>(
        "Hold and Close", [this] { HoldAndClose(); }, "processed.gif");
  } else {
    bottom->Add<wcsButton>(
        "Settle Order", [this] { SettleOrder(); }, "processed.gif");
  }
  bottom->Add<wcsButton>(
      words.voidCaption, [this] { Void(); }, "unprocessed.gif");
  bottom->Add<wcsButton>(
      "Print", [this] { Print(); }, "order.gif");
  bottom->Add<wcsButton>(
      "Exit", [this] { RequestClose(); }, "logout.gif");
}

void App_SaleDialog::BuildCategories(wcsPanel& strip) {
  // One button per stock category, in sort order; the first category is shown at the start.
  std::vector<Category> categories =
      record::LoadAll<Category>(*context_.db, {{"CategoryType", "STOCK"}}, "SortOrder");
  for (const Category& category : categories) {
    const std::string key = category.wcsuid;
    strip.Add<wcsButton>(
        category.Name, [this, key] { ShowCategory(key); }, "Category_" + key + ".gif");
  }
  if (!categories.empty()) ShowCategory(categories.front().wcsuid);
}

void App_SaleDialog::ShowCategory(const std::string& categoryId) {
  // The old item buttons are removed so the grid holds only the category now shown.
  items_->RemoveChildren();
  for (const Product& product :
       record::LoadAll<Product>(*context_.db, {{"CategoryID", categoryId}}, "SortOrder")) {
    const std::string key = product.wcsuid;
    auto* button = items_->Add<wcsButton>(
        product.Name, [this, key] { AddProduct(key); }, "Product_" + key + ".gif");
    // During Build there is no controller yet, so the buttons start enabled; after that they
    // follow whether the order can be edited.
    button->SetEnabled(!sale_ || sale_->IsEditable());
  }
}

void App_SaleDialog::FocusCode() {
  code_->SetText("");
  code_->SetFocus();
}

// Redraws the screen and clears the code field whatever the outcome, then reports whether the step
// was done.
bool App_SaleDialog::After(const SaleOutcome& outcome) {
  Refresh();
  FocusCode();
  return outcome.Done();
}

bool App_SaleDialog::AfterSave(const SaleOutcome& outcome) {
  // A failed save keeps the new-customer fields so the cashier can correct them.
  if (!outcome.Done()) {
    Refresh();
    return false;
  }
  for (wcsTextField* field :
       {newCustomerName_, newCustomerTelephone_, newCustomerAddress1_, newCustomerAddress2_}) {
    field->SetText("");
  }
  Refresh();
  return true;
}

void App_SaleDialog::Refresh() {
  SetTitle(sale_->Title());
  caption_->SetText(sale_->Caption());
  receipt_->SetPaid(sale_->NetPaid());
  receipt_->SetLastChange(sale_->LastChange());
  receipt_->Refresh();
  int products = 0, services = 0;
  // Counts cart rows, not quantities: two product rows give "Product Count: 2" whatever their
  // quantities.
  for (const CartRow& row : sale_->Cart().Rows()) (row.isService ? services : products) += 1;
  productCount_->SetText("Product Count: " + std::to_string(products));
  serviceCount_->SetText("Service Count: " + std::to_string(services));
  const double balance = sale_->Balance();
  // At or below the tolerance with items in the cart, the amount is captioned as a refund; an
  // empty cart always shows Balance.
  balanceCaption_->SetText(balance <= money::kTolerance && !sale_->Cart().Empty() ? "Refund Amount"
                                                                                  : "Balance");
  balance_->SetText(money::Format(balance));
  ShowFlags();
  ShowCustomer();
}

void App_SaleDialog::ShowFlags() {
  const bool editable = sale_->IsEditable();
  receipt_->SetEditable(editable);
  for (wcsButton* button : lineButtons_) button->SetEnabled(editable);
  // The item buttons of the category showing (they change with the category).
  for (const auto& button : items_->Children()) button->SetEnabled(editable);
  code_->SetEnabled(editable);
  name_->SetEnabled(editable);
}

void App_SaleDialog::ShowCustomer() {
  const std::string& name = sale_->CustomerName();
  customer_->SetText(name.empty() ? "No Customer Is Selected" : "Customer: " + name);
  // The history is read again only when the order or its customer changed.
  if (historyVersion_ == sale_->Version()) return;
  historyVersion_ = sale_->Version();
  ShowHistory();
}

void App_SaleDialog::ShowHistory() {
  bool failed = false;
  serviceHistory_.clear();
  productHistory_.clear();
  // The history is split by its service flag and kept in two vectors, so AddFromHistory finds the
  // activated row by index.
  for (SaleHistoryLine& line : sale_->History(failed)) {
    (line.service ? serviceHistory_ : productHistory_).push_back(std::move(line));
  }
  auto rows = [](const std::vector<SaleHistoryLine>& lines) {
    std::vector<std::vector<std::string>> shown;
    for (const SaleHistoryLine& l : lines) {
      shown.push_back({l.date, l.name, l.quantity, l.unitPrice, l.itemType});
    }
    return shown;
  };
  serviceList_->SetRows(rows(serviceHistory_));
  productList_->SetRows(rows(productHistory_));
}

void App_SaleDialog::AddFromHistory(bool services, int row) {
  const auto& lines = services ? serviceHistory_ : productHistory_;
  // A row outside the list is ignored.
  if (row < 0 || row >= static_cast<int>(lines.size())) return;
  After(sale_->AddFromHistory(lines[static_cast<size_t>(row)]));
}

int App_SaleDialog::SelectedLine() {
  const int row = receipt_->SelectedRow();
  // With no line selected, a message is shown and -1 is returned, and the callers stop on it.
  if (row < 0) {
    wcsMessageBox("Please select an item first!", "Nothing selected.", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
  }
  return row;
}

void App_SaleDialog::TakeNewCustomer() {
  Customer typed;
  typed.Name = newCustomerName_->Text();
  typed.Telephone = newCustomerTelephone_->Text();
  typed.AddressLine1 = newCustomerAddress1_->Text();
  typed.AddressLine2 = newCustomerAddress2_->Text();
  sale_->SetNewCustomer(typed);
}

bool App_SaleDialog::StartNewOrder() {
  // The current order must pass the close check first; the new order keeps the old one's type and
  // reference.
  if (!CanClose()) return false;
  const OrderHeader& order = sale_->Order();
  sale_->StartNew(order.OrderType, order.ReferenceID, order.ReferenceType);
  for (wcsTextField* field :
       {newCustomerName_, newCustomerTelephone_, newCustomerAddress1_, newCustomerAddress2_}) {
    field->SetText("");
  }
  return After(SaleOutcome::Ok());
}

bool App_SaleDialog::StartFrom(const SaleStart& start) {
  if (!CanClose()) return false;
  return After(sale_->StartFrom(start));
}

bool App_SaleDialog::LoadOrder(const std::string& key) {
  if (!CanClose()) return false;
  return After(sale_->Load(key));
}

bool App_SaleDialog::AddBySku(const std::string& sku) {
  const bool added = After(sale_->AddBySku(sku));
  // The last row is selected, so a following price or quantity change applies to the line just
  // added.
  if (added) receipt_->SelectRow(sale_->Cart().Count() - 1);
  return added;
}

bool App_SaleDialog::AddByName(const std::string& typed) {
  const bool added = After(sale_->AddByName(typed));
  if (added) {
    // The name field is cleared only after a successful add, so a name that found nothing can be
    // corrected.
    name_->SetText("");
    receipt_->SelectRow(sale_->Cart().Count() - 1);
  }
  return added;
}

bool App_SaleDialog::AddProduct(const std::string& productId, int quantity) {
  const bool added = After(sale_->AddProduct(productId, quantity));
  if (added) receipt_->SelectRow(sale_->Cart().Count() - 1);
  return added;
}

void App_SaleDialog::LookupProduct(bool services) {
  if (!sale_->IsEditable()) return;
  std::string key;
  if (!questions_.ChooseProduct(services ? "Lookup Service" : "Lookup Product",
                                sale_->Lookup(services), key)) {
    return;
  }
  After(sale_->AddFromLookup(services, key));
}

void App_SaleDialog::ReturnItem() {
  if (!sale_->IsEditable()) return;
  std::vector<Product> products = record::LoadAll<Product>(*context_.db, {}, "Name");
  std::string key;
  if (!questions_.ChooseProduct("Return Item", products, key)) return;
  std::string typed;
  for (const Product& p : products) {
    // The price prompt starts from the chosen product's catalogue price.
    if (p.wcsuid == key) typed = money::Format(p.Price);
  }
  if (!wcsAskNumber("Return Price...", "Enter the item price from the receipt:", typed, this)) {
    return;
  }
  After(sale_->ReturnItem(key, typed));
}

void App_SaleDialog::ChangePrice() {
  if (!sale_->IsEditable()) return;
  const int row = SelectedLine();
  if (row < 0) return;
  std::string typed = money::Format(sale_->Cart().Rows()[static_cast<size_t>(row)].line.UnitPrice);
  // For a row with a locked quantity, no price is asked for and the controller gets an empty text.
  if (sale_->Cart().Rows()[static_cast<size_t>(row)].quantityLocked) typed.clear();
  if (!typed.empty() && !wcsAskNumber("Item Price...", "New price:", typed, this)) return;
  After(sale_->ChangePrice(row, typed));
}

void App_SaleDialog::ChangeQuantity() {
  if (!sale_->IsEditable()) return;
  const int row = SelectedLine();
  if (row < 0) return;
  std::string typed = std::to_string(sale_->Cart().Rows()[static_cast<size_t>(row)].Quantity());
  if (!wcsAskNumber("Quantity", "Quantity:", typed, this)) return;
  After(sale_->ChangeQuantity(row, typed));
}

// The receipt's selection goes to the controller as it is, -1 included, without the "select an
// item" message.
void App_SaleDialog::AddModifier() { After(sale_->AddModifier(receipt_->SelectedRow())); }

void App_SaleDialog::ApplyDiscount() {
  if (!sale_->IsEditable()) return;
  // With an empty cart, the controller gets an empty rate without any question.
  if (sale_->Cart().Empty()) {
    After(sale_->ApplyDiscount(""));
    return;
  }
  std::string typed;
  if (!wcsAskNumber("Please enter the discount rate...", "Discount Percent:", typed, this)) return;
  After(sale_->ApplyDiscount(typed));
}

void App_SaleDialog::AddSurcharge() {
  if (!sale_->IsEditable()) return;
  // The prompt starts from the cart's present surcharge.
  std::string typed = money::Format(sale_->Cart().Surcharge());
  if (!wcsAskNumber("Add Surcharge", "Amount:", typed, this)) return;
  After(sale_->AddSurcharge(typed));
}

void App_SaleDialog::ApplyPromotion() { After(sale_->ApplyPromotion(receipt_->SelectedRow())); }

void App_SaleDialog::SelectCustomer() {
  if (!sale_->IsEditable()) return;
  wcsRecordSelector selector("Select Customer", {"Name", "Telephone"});
  for (const Customer& c : sale_->Customers()) {
    selector.AddRow(c.wcsuid, {c.DisplayName(), c.Telephone});
  }
  std::string key;
  if (!selector.Choose(key, this)) return;
  After(sale_->SelectCustomer(key));
}

void App_SaleDialog::SelectWalkIn() { After(sale_->SelectWalkIn()); }

// Redraws the screen without clearing or focusing the code field, unlike After.
void App_SaleDialog::SetCustomer(const std::string& key, const std::string& name) {
  sale_->SetCustomer(key, name);
  Refresh();
}

void App_SaleDialog::CustomerNote() { After(sale_->EditCustomerNote()); }

void App_SaleDialog::SellGiftCard() { After(sale_->SellGiftCard()); }

bool App_SaleDialog::Save(bool settle) {
  // The typed new-customer details go to the controller before every save.
  TakeNewCustomer();
  return AfterSave(sale_->Save(settle));
}

void App_SaleDialog::Pay() {
  TakeNewCustomer();
  bool closes = false;
  // The dialog closes only when the payment was done and the controller reports that the order
  // closes.
  if (AfterSave(sale_->Pay(closes)) && closes) EndModal(wcsIDOK);
}

void App_SaleDialog::HoldAndClose() {
  TakeNewCustomer();
  // The dialog closes once the order is held.
  if (AfterSave(sale_->Hold())) EndModal(wcsIDOK);
}

void App_SaleDialog::SettleOrder() {
  TakeNewCustomer();
  AfterSave(sale_->Settle());
}

void App_SaleDialog::Void() {
  // The fields are cleared only when the void was done; the screen is redrawn either way.
  if (sale_->Void().Done()) {
    for (wcsTextField* field :
         {newCustomerName_, newCustomerTelephone_, newCustomerAddress1_, newCustomerAddress2_}) {
      field->SetText("");
    }
  }
  After(SaleOutcome::Ok());
}

void App_SaleDialog::Print() { sale_->Print(); }

bool App_SaleDialog::CanClose() {
  // The close check sees the typed new customer, and the screen is redrawn whatever it decides.
  TakeNewCustomer();
  const bool closes = sale_->CloseCheck();
  Refresh();
  return closes;
}
