#include "sales/App_SaleDialog.h"

#include <algorithm>
#include <cmath>

#include "cash/CashDrawer.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/SettingsTables.h"
#include "payments/App_GiftCertificate.h"
#include "payments/App_OrderPaymentsDialog.h"
#include "payments/App_OverPaymentAllocationDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Clock.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/SaleReceipt.h"
#include "sales/ProductAddOnsDialog.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsToolkit.h"

namespace {

constexpr int kSelectorLimit = 5000;

// A figure as people read it: "10", "12.5".
std::string Plain(double value) {
  std::string s = money::Format(value, 2);
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    const bool point = s.back() == '.';
    s.pop_back();
    if (point) break;
  }
  return s;
}

}  // namespace

App_SaleDialog::App_SaleDialog(SaleContext context, const std::string& orderType,
                               const std::string& referenceId, const std::string& referenceType)
    : wcsDialog("New Order"), context_(std::move(context)) {
  SetPreferredSize(1024, 740);
  order_.OrderType = orderType == "DineIn" || orderType == "Pickup" || orderType == "Delivery"
                         ? orderType
                         : "Pickup";
  order_.ReferenceID = referenceId;
  order_.ReferenceType = referenceType;
  Build();
  StartNewOrder();
}

void App_SaleDialog::Build() {
  const SaleVertical v = context_.vertical;
  const bool restaurant = v == SaleVertical::kRestaurant;
  const bool wholesale = v == SaleVertical::kWholesale;

  auto* top = Add<wcsPanel>(wcsLayout::kHorizontal);
  caption_ = top->Add<wcsLabel>("Order", wcsTextStyle::kHeading);
  customer_ = top->Add<wcsLabel>("No Customer Is Selected", wcsTextStyle::kHeading);
  customer_->SetStretch(1);
  productCount_ = top->Add<wcsLabel>("Product Count: 0");
  serviceCount_ = top->Add<wcsLabel>("Service Count: 0");
  balanceCaption_ = top->Add<wcsLabel>("Balance");
  balance_ = top->Add<wcsLabel>("0.00", wcsTextStyle::kHeading);

  auto* entry = Add<wcsPanel>(wcsLayout::kHorizontal);
  code_ = entry->Add<wcsTextField>(v == SaleVertical::kCellphone ? "CODE/IMEI: [Enter] "
                                                                 : "CODE (SKU): [Enter] ");
  code_->SetStretch(1);
  code_->SetOnEnter([this] { AddBySku(code_->Text()); });
  name_ = entry->Add<wcsTextField>(restaurant ? "ITEM NAME: [Enter] " : "PRODUCT NAME: [Enter] ");
  name_->SetStretch(1);
  name_->SetOnEnter([this] { AddByName(name_->Text()); });
  Add<wcsLabel>(restaurant ? "   *** Type a Sku or a Item Name, and the press ENTER to add the "
                             "item to the cart"
                           : "   *** Type a Sku or a Product Name, and the press ENTER to add the "
                             "product to the cart",
                wcsTextStyle::kSmall);

  auto* body = Add<wcsPanel>(wcsLayout::kHorizontal);
  body->SetStretch(1);
  auto* side = body->Add<wcsTabPanel>("Sale Tabs");
  side->SetStretch(2);
  auto* left = side->AddPage("Items");
  auto* history = side->AddPage("History");
  auto historyPane = [history](const std::string& title, const std::string& item) {
    auto* pane = history->Add<wcsPanel>(wcsLayout::kVertical);
    pane->SetTitle(title);
    pane->SetStretch(1);
    auto* list = pane->Add<wcsListView>(
        std::vector<std::string>{"Date", item, "Qty", "Unit Price", "Type"}, title);
    list->SetStretch(1);
    return list;
  };
  serviceHistory_ = historyPane("CUSTOMER SERVICE HISTORY", "Service");
  serviceHistory_->SetOnActivate([this](int row) { AddFromHistory(true, row); });
  productHistory_ = historyPane("CUSTOMER PRODUCT HISTORY", "Product");
  productHistory_->SetOnActivate([this](int row) { AddFromHistory(false, row); });
  auto* strip = left->Add<wcsPanel>(wcsLayout::kGrid, "Categories");
  strip->SetTitle("CATEGORY");
  strip->SetColumns(2);
  items_ = left->Add<wcsPanel>(wcsLayout::kGrid, "Items");
  items_->SetTitle("MENU ITEMS");
  items_->SetColumns(2);
  items_->SetScrollable(true);
  items_->SetStretch(1);
  BuildCategories(*strip);

  receipt_ = static_cast<wcsRestaurantSalesReceipt*>(
      body->Adopt(std::make_unique<wcsRestaurantSalesReceipt>()));
  receipt_->SetStretch(3);
  receipt_->SetOnChange([this] {
    Refresh();
    FocusCode();
  });
  // A gift certificate sold on this screen goes with its line.
  receipt_->SetOnRemove([this](const CartRow& row) {
    if (row.isNew && !row.line.GiftCertificateID.empty()) {
      GiftCertificate::DeleteWaiting(*context_.db, row.line.GiftCertificateID);
    }
  });

  // The new customer's details, typed when the customer is not on file.
  auto* customer = side->AddPage("New Customer");
  customer->SetTitle("NEW CUSTOMER");
  newCustomerName_ = customer->Add<wcsTextField>("Customer Name");
  newCustomerTelephone_ = customer->Add<wcsTextField>("Telephone");
  newCustomerAddress1_ = customer->Add<wcsTextField>("Address Line 1");
  newCustomerAddress2_ = customer->Add<wcsTextField>("Address Line 2");

  auto* commands = body->Add<wcsPanel>(wcsLayout::kVertical, "Commands");
  commands->SetScrollable(true);
  commands->SetStretch(1);
  auto command = [&](const std::string& caption, std::function<void()> run, bool line) {
    auto* button = commands->Add<wcsButton>(caption, std::move(run));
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
  if (restaurant) {
    command(
        "Add Item Modifier", [this] { AddModifier(); }, true);
  } else {
    command(
        "Return Item", [this] { ReturnItem(); }, true);
  }

  auto* bottom = Add<wcsPanel>(wcsLayout::kHorizontal);
  bottom->Add<wcsButton>(
      wholesale ? "Pay/Save" : "Pay and Finalize", [this] { Pay(); }, "payment.gif");
  if (v != SaleVertical::kWholesale) {
    bottom->Add<wcsButton>(
        "Hold and Close", [this] { HoldAndClose(); }, "processed.gif");
  } else {
    bottom->Add<wcsButton>(
        "Settle Order", [this] { SettleOrder(); }, "processed.gif");
  }
  bottom->Add<wcsButton>(
      restaurant ? "Void Ticket" : "Void Sale", [this] { Void(); }, "unprocessed.gif");
  bottom->Add<wcsButton>(
      "Print", [this] { Print(); }, "order.gif");
  bottom->Add<wcsButton>(
      "Exit", [this] { RequestClose(); }, "logout.gif");
}

void App_SaleDialog::BuildCategories(wcsPanel& strip) {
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
  items_->RemoveChildren();
  for (const Product& product :
       record::LoadAll<Product>(*context_.db, {{"CategoryID", categoryId}}, "SortOrder")) {
    const std::string key = product.wcsuid;
    auto* button = items_->Add<wcsButton>(
        product.Name, [this, key] { AddProduct(key); }, "Product_" + key + ".gif");
    button->SetEnabled(editable_);
  }
}

void App_SaleDialog::Tell(const std::string& text, int icon) {
  wcsMessageBox(text, Title(), wcsMB_OK, icon ? icon : wcsICON_EXCLAMATION, this);
}

void App_SaleDialog::FocusCode() {
  code_->SetText("");
  code_->SetFocus();
}

bool App_SaleDialog::AskFigure(const std::string& title, const std::string& caption, double& value,
                               const std::string& start) {
  std::string typed = start;
  if (!wcsAskNumber(title, caption, typed, this)) return false;
  double read = 0;
  if (!money::ReadTyped(typed, read) || std::abs(read) > money::kLargestTyped) {
    std::string name = caption;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    wcsMessageBox(name + " must be a number", title, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  value = read;
  return true;
}

bool App_SaleDialog::StartNewOrder() {
  if (!CanClose()) return false;
  const std::string type = order_.OrderType;
  const std::string referenceId = order_.ReferenceID;
  const std::string referenceType = order_.ReferenceType;
  order_ = OrderHeader{};
  order_.OrderType = type;
  order_.ReferenceID = referenceId;
  order_.ReferenceType = referenceType;
  order_.OrderDate = wcsClock::DateText(wcsClock::Now());
  order_.EmployeeID = context_.employeeId;
  loadedStamp_.clear();
  customerName_.clear();
  rates_ = CurrentStoreTaxRates(*context_.db);
  receipt_->Cart().Clear();
  receipt_->SetLastChange(0);
  receipt_->SetPaid(0);
  for (wcsTextField* field :
       {newCustomerName_, newCustomerTelephone_, newCustomerAddress1_, newCustomerAddress2_}) {
    field->SetText("");
  }
  SetTitle("New Order");
  caption_->SetText(context_.vertical == SaleVertical::kRestaurant ? order_.OrderType + " Order"
                                                                   : "Order");
  SetFlagsFromStatus();
  ShowCustomer();
  Refresh();
  FocusCode();
  return true;
}

bool App_SaleDialog::LoadOrder(const std::string& key) {
  if (!CanClose()) return false;
  OrderHeader loaded;
  if (!OrderHeader::LoadByWcsuid(*context_.db, loaded, key)) {
    wcsMessageBox("Unable to retrieve sale number " + key,
                  "The sale number you have entered is invalid", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  order_ = std::move(loaded);
  loadedStamp_ = OrderHeader::ChangeStamp(*context_.db, order_.wcsuid);
  rates_ = CurrentStoreTaxRates(*context_.db);
  SaleCart& cart = receipt_->Cart();
  cart.FromOrder(order_);
  for (int i = 0; i < cart.Count(); ++i) {
    CartRow& row = cart.Row(i);
    Product product;
    if (!row.line.ProductID.empty() &&
        record::LoadByWcsuid(*context_.db, product, row.line.ProductID)) {
      row.isRental = flag::IsYes(product.IsRentalProduct);
      row.isService = flag::IsYes(product.IsServiceProduct);
    }
  }
  cart.SetChanged(false);
  customerName_.clear();
  Customer customer;
  if (IsWalkIn()) {
    customerName_ = "Walk-In Customer";
  } else if (!order_.CustomerID.empty() &&
             record::LoadByWcsuid(*context_.db, customer, order_.CustomerID)) {
    customerName_ = customer.DisplayName();
  }
  receipt_->SetPaid(NetPaid());
  SetTitle("Order Number: " + order_.NativeID);
  SetFlagsFromStatus();
  ShowCustomer();
  Refresh();
  FocusCode();
  return true;
}

bool App_SaleDialog::IsDirty() const {
  if (receipt_->Cart().Changed()) return true;
  for (const OrderPayment& payment : order_.Payments) {
    if (payment.wcsuid.empty()) return true;
  }
  return false;
}

double App_SaleDialog::Balance() const { return receipt_->Cart().Totals().total - NetPaid(); }

wcsPaymentGatewayHelper& App_SaleDialog::Gateway() {
  return context_.gateway ? *context_.gateway : wcsPaymentGatewayHelper::Instance();
}

void App_SaleDialog::VoidUnsavedCards() {
  VoidNewCardPayments(Gateway(), order_.Payments, context_.log, this);
  receipt_->SetPaid(NetPaid());
}

bool App_SaleDialog::VoidStoredCards() {
  for (const OrderPayment& payment : order_.Payments) {
    if (payment.wcsuid.empty() || !text::EqualsNoCase(payment.PaymentType, kCreditCardType) ||
        payment.GatewayTransactionID.empty() || !payment.GatewayCancelAuthorizationCode.empty()) {
      continue;
    }
    wcsPaymentGatewayHelper& gateway = Gateway();
    if (!gateway.CancelTransaction(payment.GatewayAuthorizationCode, payment.GatewayTransactionID,
                                   payment.GatewayAuthorizationType) ||
        !gateway.IsApproved()) {
      wcsMessageBox("This sale could not be voided: the card payment of " +
                        money::Format(payment.PaymentAmount) + " (authorization code " +
                        payment.GatewayAuthorizationCode +
                        ") could not be voided at the card gateway.\n" +
                        gateway.ResponseReasonText(),
                    "Void Sale", wcsMB_OK, wcsICON_ERROR, this);
      return false;
    }
    // Noted at once, so that a void tried again does not void the card twice.
    std::string message;
    OrderPayment::RecordCancel(*context_.db, payment.wcsuid,
                               gateway.ResponseCodeText() + " " + gateway.ResponseReasonText(),
                               message);
    if (context_.log) {
      context_.log("Card payment of " + money::Format(payment.PaymentAmount) + " on order " +
                   order_.NativeID + " voided at the card gateway");
    }
  }
  return true;
}

bool App_SaleDialog::AllocateOverPayment(OrderHeader& order, double& change) {
  change = 0;
  const double paid = order.NetPaid();
  const double total = money::RoundCents(order.OrderTotal);
  if (paid - total <= money::kTolerance) return true;
  App_OverPaymentAllocationDialog dialog(*context_.db, total, paid);
  OverPaymentSplit split;
  if (!dialog.Allocate(split, this)) return false;
  SaleCart& cart = receipt_->Cart();
  if (split.tip > money::kTolerance) {
    cart.SetTip(money::Round(cart.Totals().tip + split.tip), false, split.tipEmployeeId);
    cart.ToOrder(order);
    for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
    ComputeOrderTotals(order);
  }
  if (split.refund > money::kTolerance) {
    Refund refund;
    refund.PaymentType = kCashType;
    refund.Note = kChangeRefundNote;
    refund.RefundAmount = split.refund;
    refund.EmployeeID = context_.employeeId;
    order.Refunds.push_back(refund);
    change = split.refund;
  }
  return true;
}

void App_SaleDialog::SetFlagsFromStatus() {
  if (order_.wcsuid.empty()) {
    editable_ = payable_ = true;
  } else if (text::EqualsNoCase(order_.OrderStatus, "Voided")) {
    editable_ = payable_ = false;
  } else if (text::EqualsNoCase(order_.OrderStatus, "Settled")) {
    editable_ = false;
    payable_ = std::abs(Balance()) > money::kTolerance;
  } else {
    editable_ = payable_ = true;
  }
  receipt_->SetEditable(editable_);
  for (wcsButton* button : lineButtons_) button->SetEnabled(editable_);
  // The item buttons of the category showing (they change with the category).
  for (const auto& button : items_->Children()) button->SetEnabled(editable_);
  code_->SetEnabled(editable_);
  name_->SetEnabled(editable_);
}

void App_SaleDialog::ShowCustomer() {
  customer_->SetText(customerName_.empty() ? "No Customer Is Selected"
                                           : "Customer: " + customerName_);
  ShowHistory();
}

void App_SaleDialog::ShowHistory() {
  serviceHistoryProducts_.clear();
  productHistoryProducts_.clear();
  std::vector<std::vector<std::string>> services, products;
  wcsDatabase& db = *context_.db;
  // The walk-in customer's history would be every walk-in sale ever made.
  if (!order_.CustomerID.empty() && !IsWalkIn()) {
    BusinessSettings settings;
    BusinessSettings::LoadFirst(db, settings);
    ReadOnlyCursor cursor(
        db,
        "SELECT d.lastupdatedate, d.Name, d.OrderQuantity, d.UnitPrice, d.ItemType, d.ProductID, "
        "p.IsServiceProduct FROM OrderDetail d JOIN Product p ON p.wcsuid=d.ProductID WHERE "
        "d.CustomerID=" +
            sql::Quote(order_.CustomerID) +
            " AND d.locationid=" + sql::Quote(db.GetLocationCode()) +
            " AND (d.isactive IS NULL OR d.isactive<>'N') ORDER BY d.updatedatetime DESC LIMIT "
            "500");
    if (!cursor.Open()) {
      wcsMessageBox("Error loading record information for customer ID: " + order_.CustomerID,
                    "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    } else {
      while (cursor.Next()) {
        const bool service = flag::IsYes(cursor.Get(6));
        std::vector<std::string> row{settings.ShowDate(cursor.Get(0)), cursor.Get(1),
                                     Plain(text::ToDouble(cursor.Get(2))),
                                     money::Format(text::ToDouble(cursor.Get(3))), cursor.Get(4)};
        (service ? services : products).push_back(std::move(row));
        (service ? serviceHistoryProducts_ : productHistoryProducts_).push_back(cursor.Get(5));
      }
    }
  }
  serviceHistory_->SetRows(std::move(services));
  productHistory_->SetRows(std::move(products));
}

void App_SaleDialog::AddFromHistory(bool services, int row) {
  if (!editable_) return;
  const auto& keys = services ? serviceHistoryProducts_ : productHistoryProducts_;
  if (row < 0 || row >= static_cast<int>(keys.size())) return;
  Product product;
  if (!record::LoadByWcsuid(*context_.db, product, keys[static_cast<size_t>(row)])) {
    wcsMessageBox(services ? "Error retrieving the selected service information"
                           : "Error retrieving the selected product information",
                  "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return;
  }
  if (wcsMessageBox("Add the item [ " + product.Name + " ] to the cart?", "Confirm adding of item",
                    wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return;
  }
  AddLine(product, 1);
}

void App_SaleDialog::Refresh() {
  receipt_->Refresh();
  int products = 0, services = 0;
  for (const CartRow& row : receipt_->Cart().Rows()) (row.isService ? services : products) += 1;
  productCount_->SetText("Product Count: " + std::to_string(products));
  serviceCount_->SetText("Service Count: " + std::to_string(services));
  const double balance = Balance();
  balanceCaption_->SetText(
      balance <= money::kTolerance && !receipt_->Cart().Empty() ? "Refund Amount" : "Balance");
  balance_->SetText(money::Format(balance));
}

bool App_SaleDialog::AddLine(const Product& product, int quantity, const double* returnPrice,
                             const std::string& giftCertificateId) {
  if (!editable_) return false;
  // A gift certificate is sold with its certificate, never as a bare line.
  if (text::EqualsNoCase(product.Sku, kGiftCardSku) && giftCertificateId.empty()) {
    if (!returnPrice) SellGiftCard();
    return false;
  }
  wcsDatabase& db = *context_.db;
  std::string serial;
  ProductPart unit;
  std::vector<ProductPart> units =
      record::LoadAll<ProductPart>(db, {{"ProductID", product.wcsuid}});
  if (units.size() == 1) {
    unit = units.front();
  } else if (units.size() > 1) {
    wcsRecordSelector selector("Select Serial Number", {"Serial Number", "In Stock"});
    for (const ProductPart& part : units) {
      selector.AddRow(part.wcsuid, {part.SerialNumber, flag::IsYes(part.IsInStock) ? "Yes" : "No"});
    }
    std::string chosen;
    if (!selector.Choose(chosen, this)) return false;
    for (const ProductPart& part : units) {
      if (part.wcsuid == chosen) unit = part;
    }
  }
  serial = unit.SerialNumber;
  const bool rental = flag::IsYes(product.IsRentalProduct);
  if (rental && !returnPrice) {
    if (IsWalkIn()) {
      wcsMessageBox(
          "Rental products cannot be rented to walk-in customers, you will not be able to save "
          "this order unless you select/enter a non-walkin customer",
          "Warning", wcsMB_OK, wcsICON_EXCLAMATION, this);
    }
    if (!unit.RentalStartDateTime.empty() && unit.RentalLastReturnDateTime.empty() &&
        wcsMessageBox("This rental product you are adding to this order appears to have never "
                      "been returned by the previous renter, are you sure you want to add it "
                      "anyway?",
                      "Warning: Attempting to rent out an un-returned rental", wcsMB_YESNO,
                      wcsICON_QUESTION, this) != wcsIDYES) {
      return false;
    }
  }
  // The product's add-ons, when it offers a set of them.
  std::vector<ProductAddOn> addOns;
  if (!product.ProductAddOn.empty()) {
    std::vector<ProductAddOn> offered = record::LoadAll<ProductAddOn>(
        db, {{"ProductAddOnName", product.ProductAddOn}}, "GroupName");
    if (!offered.empty()) {
      ProductAddOnsDialog dialog(product.Name, std::move(offered));
      if (!dialog.Choose(addOns, this)) return false;
    }
  }
  // A restaurant line belongs to a seat (dine-in) or a ticket (pick-up).
  std::string seat;
  if (context_.vertical == SaleVertical::kRestaurant &&
      (order_.OrderType == "DineIn" || order_.OrderType == "Pickup")) {
    const bool dineIn = order_.OrderType == "DineIn";
    const int highest = dineIn ? 12 : 100;
    for (;;) {
      std::string typed = "1";
      if (!wcsAskNumber(dineIn ? "Seat Selection" : "Ticket Selection", dineIn ? "Seat" : "Ticket",
                        typed, this)) {
        return false;
      }
      double number = 0;
      if (money::ReadTyped(typed, number) && money::IsWhole(number) && number >= 1 &&
          number <= highest) {
        seat = std::to_string(static_cast<int>(number));
        break;
      }
      wcsMessageBox(std::string(dineIn ? "Seat" : "Ticket") + " must be a number from 1 to " +
                        std::to_string(highest),
                    dineIn ? "Seat Selection" : "Ticket Selection", wcsMB_OK, wcsICON_EXCLAMATION,
                    this);
    }
  }
  CartRow row;
  row.line = LineForProduct(product, quantity, rates_, context_.employeeId);
  row.line.SeatOrCheckNo = seat;
  for (const ProductAddOn& addOn : addOns) {
    OrderDetailAddOn chosen;
    chosen.Description = addOn.AddOnName;
    chosen.Price = addOn.AddOnPrice;
    row.line.AddOns.push_back(chosen);
  }
  row.line.SerialNumber = serial;
  if (returnPrice) {
    row.line.ItemType = "RETURN";
    row.line.UnitPrice = *returnPrice;
  }
  if (text::EqualsNoCase(product.Sku, kGiftCardSku)) {
    // A gift certificate is sold at its value: no tax, no discount.
    row.quantityLocked = true;
    row.line.GiftCertificateID = giftCertificateId;
    row.line.IsTaxExempt = "Y";
    row.line.Tax1Rate = row.line.Tax2Rate = row.line.Tax3Rate = 0;
    row.line.VATAmountPerUnit = 0;
  }
  if (rental) {
    const wcsDateTime now = wcsClock::Now();
    row.line.RentalStartDateTime = wcsClock::DateText(now) + wcsClock::TimeStampText(now);
  }
  row.isNew = true;
  row.isRental = rental;
  row.isService = flag::IsYes(product.IsServiceProduct);
  SaleCart& cart = receipt_->Cart();
  cart.Add(std::move(row));
  Refresh();
  receipt_->SelectRow(cart.Count() - 1);
  FocusCode();
  return true;
}

bool App_SaleDialog::AddBySku(const std::string& typed) {
  const std::string sku = text::TrimBlanks(typed);
  if (sku.empty() || !editable_) return false;
  Product product;
  if (!Product::LoadBySku(*context_.db, product, sku)) {
    Tell("No matching SKU found");
    FocusCode();
    return false;
  }
  return AddLine(product, 1);
}

bool App_SaleDialog::AddByName(const std::string& typed) {
  const std::string wanted = text::TrimBlanks(typed);
  if (wanted.empty() || !editable_) return false;
  wcsDatabase& db = *context_.db;
  std::vector<Product> found;
  std::string message;
  record::SelectWhere(db,
                      record::LiveRows(db) + " AND UPPER(Name) LIKE " +
                          sql::LikeContaining(text::ToUpperAscii(wanted)),
                      "Name ASC, NativeID ASC LIMIT " + std::to_string(kSelectorLimit), found,
                      message);
  // A name typed in full picks that product even when others contain it.
  for (const Product& product : found) {
    if (text::EqualsNoCase(product.Name, wanted)) found = {product};
  }
  if (found.empty()) {
    Tell("No matching product found");
    return false;
  }
  std::string key = found.front().wcsuid;
  if (found.size() > 1) {
    wcsRecordSelector selector("Select Product", {"SKU", "Name", "Price"});
    for (const Product& p : found)
      selector.AddRow(p.wcsuid, {p.Sku, p.Name, money::Format(p.Price)});
    if (!selector.Choose(key, this)) return false;
  }
  name_->SetText("");
  return AddProduct(key);
}

bool App_SaleDialog::AddProduct(const std::string& productId, int quantity) {
  Product product;
  if (!record::LoadByWcsuid(*context_.db, product, productId)) {
    wcsMessageBox("Error retrieving the selected product information", "Database Error", wcsMB_OK,
                  wcsICON_ERROR, this);
    return false;
  }
  return AddLine(product, quantity);
}

void App_SaleDialog::LookupProduct(bool services) {
  if (!editable_) return;
  wcsRecordSelector selector(services ? "Lookup Service" : "Lookup Product",
                             {"SKU", "Name", "Price"});
  for (const Product& p : record::LoadAll<Product>(
           *context_.db, {{"IsServiceProduct", services ? "Y" : "N"}}, "Name")) {
    selector.AddRow(p.wcsuid, {p.Sku, p.Name, money::Format(p.Price)});
  }
  std::string key;
  if (!selector.Choose(key, this)) return;
  Product product;
  if (!record::LoadByWcsuid(*context_.db, product, key)) {
    wcsMessageBox(services ? "Error retrieving the selected service information"
                           : "Error retrieving the selected product information",
                  "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return;
  }
  AddLine(product, 1);
}

void App_SaleDialog::ReturnItem() {
  if (!editable_) return;
  wcsRecordSelector selector("Return Item", {"SKU", "Name", "Price"});
  for (const Product& p : record::LoadAll<Product>(*context_.db, {}, "Name")) {
    selector.AddRow(p.wcsuid, {p.Sku, p.Name, money::Format(p.Price)});
  }
  std::string key;
  if (!selector.Choose(key, this)) return;
  Product product;
  if (!record::LoadByWcsuid(*context_.db, product, key)) {
    wcsMessageBox("Error retrieving the selected product information", "Database Error", wcsMB_OK,
                  wcsICON_ERROR, this);
    return;
  }
  double price = 0;
  if (!AskFigure("Return Price...", "Enter the item price from the receipt:", price,
                 money::Format(product.Price))) {
    return;
  }
  if (price > product.Price + money::kTolerance / 2 &&
      wcsMessageBox("The return price you specified is larger than the current regular price of "
                    "the returned product, are you sure you want to use the price you have "
                    "entered?",
                    "Confirm return price", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return;
  }
  AddLine(product, 1, &price);
}

int App_SaleDialog::SelectedLine() {
  const int row = receipt_->SelectedRow();
  if (row < 0) {
    wcsMessageBox("Please select an item first!", "Nothing selected.", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
  }
  return row;
}

void App_SaleDialog::AddModifier() {
  if (!editable_) return;
  const int row = receipt_->SelectedRow();
  if (row < 0) {
    Tell("Please select a non-modifier item in order to add a modifier to it");
    return;
  }
  if (!context_.chooseModifiers) return;
  std::vector<OrderDetailAddOn> chosen;
  if (!context_.chooseModifiers(receipt_->Cart().Row(row).line.Name, chosen, this)) return;
  if (receipt_->Cart().AddModifiers(row, chosen)) Refresh();
}

void App_SaleDialog::ChangePrice() {
  if (!editable_) return;
  const int row = SelectedLine();
  if (row < 0) return;
  SaleCart& cart = receipt_->Cart();
  if (cart.Rows()[static_cast<size_t>(row)].quantityLocked) {
    Tell("The price of a gift certificate is its value and cannot be changed");
    return;
  }
  double price = 0;
  if (!AskFigure("Item Price...", "New price:", price,
                 money::Format(cart.Rows()[static_cast<size_t>(row)].line.UnitPrice))) {
    return;
  }
  cart.SetPrice(row, money::RoundCents(price));
  Refresh();
}

void App_SaleDialog::ChangeQuantity() {
  if (!editable_) return;
  const int row = SelectedLine();
  if (row < 0) return;
  std::string typed = std::to_string(receipt_->Cart().Rows()[static_cast<size_t>(row)].Quantity());
  if (!wcsAskNumber("Quantity", "Quantity:", typed, this)) return;
  if (receipt_->TypeQuantity(row, typed)) Refresh();
}

void App_SaleDialog::ApplyDiscount() {
  if (!editable_) return;
  SaleCart& cart = receipt_->Cart();
  if (cart.Empty()) {
    Tell("Cart does not contain any items");
    return;
  }
  double rate = 0;
  if (!AskFigure("Please enter the discount rate...", "Discount Percent:", rate)) return;
  if (rate > 100) {
    wcsMessageBox("Discount percentage cannot exceed 100%!", "Invalid discount rate.", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  if (rate < 0) {
    wcsMessageBox("Discount percentage cannot be negative!", "Invalid discount rate.", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  if (wcsMessageBox(
          "Are you sure you want to apply " + Plain(rate) + "% discount to all items in the cart?",
          "Confirm Discount", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return;
  }
  cart.DiscountAll(rate);
  Refresh();
}

void App_SaleDialog::AddSurcharge() {
  if (!editable_) return;
  SaleCart& cart = receipt_->Cart();
  double amount = 0;
  if (!AskFigure("Add Surcharge", "Amount:", amount, money::Format(cart.Surcharge()))) return;
  cart.SetSurcharge(money::RoundCents(amount));
  Refresh();
}

void App_SaleDialog::ApplyPromotion() {
  if (!editable_) return;
  const int row = receipt_->SelectedRow();
  if (row < 0) {
    wcsMessageBox("Please select the item you wish to apply the promotion to", "Nothing selected.",
                  wcsMB_OK, wcsICON_EXCLAMATION, this);
    return;
  }
  SaleCart& cart = receipt_->Cart();
  if (cart.Rows()[static_cast<size_t>(row)].quantityLocked) {
    Tell("A gift certificate takes no promotion");
    return;
  }
  wcsDatabase& db = *context_.db;
  wcsRecordSelector selector("Apply Promotion", {"Number", "Name", "Rate"});
  for (const Promotion& p : record::LoadAll<Promotion>(db, {}, "PromotionName")) {
    selector.AddRow(p.wcsuid, {p.PromotionNumber, p.PromotionName, Plain(p.DiscountRate)});
  }
  std::string key;
  if (!selector.Choose(key, this)) return;
  Promotion promotion;
  if (!record::LoadByWcsuid(db, promotion, key)) {
    wcsMessageBox("Not found!", "Promotion Number not found", wcsMB_OK, wcsICON_ERROR, this);
    return;
  }
  if (promotion.DiscountRate < money::kTolerance) {
    Tell("The selected promotion's discount rate is set to zero");
    return;
  }
  const std::string today = wcsClock::DateText(wcsClock::Now());
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db, settings);
  if (promotion.EffectiveDate.size() == 8 && promotion.EffectiveDate > today) {
    Tell("The selected promotion activate on " + settings.ShowDate(promotion.EffectiveDate));
    return;
  }
  if (promotion.ExpirationDate.size() == 8 && promotion.ExpirationDate < today) {
    Tell("The selected promotion expired on " + settings.ShowDate(promotion.ExpirationDate));
    return;
  }
  CartRow& target = cart.Row(row);
  if (!promotion.ProductID.empty() && promotion.ProductID != target.line.ProductID) {
    Tell("The promotion you have chosen is NOT applicable to the selected product");
    return;
  }
  Product product;
  if (!record::LoadByWcsuid(db, product, target.line.ProductID)) {
    wcsMessageBox("Error retrieving the cart item product information", "Database Error", wcsMB_OK,
                  wcsICON_ERROR, this);
    return;
  }
  if (flag::IsYes(promotion.DiscountRateIsPercentagePoint)) {
    if (promotion.DiscountRate > 100) {
      Tell("The selected promotion's discount rate is above 100%");
      return;
    }
    cart.SetPrice(row, product.Price);
    target.line.DiscountRate = promotion.DiscountRate;
  } else {
    const double price = std::max(0.0, product.Price - promotion.DiscountRate);
    if (wcsMessageBox("Applying the selected promotion to the selected item, will result in the "
                      "item price of " +
                          money::Format(price) + " , are you sure you want to apply this discount?",
                      "Confirm Discount", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
      return;
    }
    cart.SetPrice(row, price);
  }
  target.line.Name += " (Promotion " + promotion.PromotionNumber + ")";
  target.line.PromotionID = promotion.wcsuid;
  cart.SetChanged(true);
  Refresh();
}

void App_SaleDialog::SelectCustomer() {
  if (!editable_) return;
  wcsDatabase& db = *context_.db;
  std::vector<Customer> customers;
  std::string message;
  record::SelectWhere(
      db, record::LiveRows(db) + " AND wcsuid<>" + sql::Quote(Customer::kWalkInKey),
      "LastName ASC, FirstName ASC, Name ASC LIMIT " + std::to_string(kSelectorLimit), customers,
      message);
  wcsRecordSelector selector("Select Customer", {"Name", "Telephone"});
  for (const Customer& c : customers) selector.AddRow(c.wcsuid, {c.DisplayName(), c.Telephone});
  std::string key;
  if (!selector.Choose(key, this)) return;
  for (const Customer& c : customers) {
    if (c.wcsuid == key) customerName_ = c.DisplayName();
  }
  order_.CustomerID = key;
  receipt_->Cart().SetChanged(true);
  ShowCustomer();
  FocusCode();
}

void App_SaleDialog::SelectWalkIn() {
  if (!editable_) return;
  order_.CustomerID = Customer::kWalkInKey;
  customerName_ = "Walk-In Customer";
  receipt_->Cart().SetChanged(true);
  for (const CartRow& row : receipt_->Cart().Rows()) {
    if (row.isRental) {
      wcsMessageBox(
          "Rental products cannot be rented to walk-in customers, you will not be able to save "
          "this order unless you select/enter a non-walkin customer",
          "Warning", wcsMB_OK, wcsICON_EXCLAMATION, this);
      break;
    }
  }
  ShowCustomer();
  FocusCode();
}

void App_SaleDialog::SetCustomer(const std::string& key, const std::string& name) {
  if (!editable_) return;
  order_.CustomerID = key;
  customerName_ = name;
  ShowCustomer();
}

void App_SaleDialog::CustomerNote() {
  if (order_.CustomerID.empty()) {
    Tell("No customer is currently selected");
    return;
  }
  if (IsWalkIn()) {
    Tell(
        "The selected customer is the system walk-in customer, notes are not applicable to this "
        "type of customer.");
    return;
  }
  Customer customer;
  if (!record::LoadByWcsuid(*context_.db, customer, order_.CustomerID)) {
    wcsMessageBox("Error loading record information for customer ID: " + order_.CustomerID,
                  "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return;
  }
  std::vector<wcsPromptField> fields{{"Customer Note:", customer.Note}};
  if (!wcsPrompt("Note for " + customer.DisplayName(), fields, this)) return;
  customer.Note = fields[0].value;
  std::string message;
  if (!Customer::Save(*context_.db, customer, message)) {
    wcsMessageBox(message, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
  }
}

void App_SaleDialog::SellGiftCard() {
  if (!editable_) return;
  wcsDatabase& db = *context_.db;
  Product card;
  if (!Product::LoadBySku(db, card, kGiftCardSku)) {
    // The first certificate sold makes the product it is sold as.
    Category system;
    if (!Category::LoadByName(db, system, "System")) {
      system = Category{};
      system.Name = "System";
      system.CategoryType = "STOCK";
      std::string message;
      if (!record::Save(db, system, message)) {
        Tell("Error loading system categories");
        return;
      }
    }
    card = Product{};
    card.Name = "Gift Certificate";
    card.Sku = kGiftCardSku;
    card.CategoryID = system.wcsuid;
    card.IsTaxExempt = "Y";
    std::string message;
    if (!record::Save(db, card, message) || !Product::LoadBySku(db, card, kGiftCardSku)) {
      wcsMessageBox("Unable to retrieve the product info for sku 'giftcard'.",
                    "Product with SKU 'giftcard' does not exist", wcsMB_OK, wcsICON_ERROR, this);
      return;
    }
  }
  App_GiftCertificate entry(db, order_.CustomerID, customerName_, context_.employeeId);
  if (!entry.Issue(this)) return;
  const GiftCertificate& certificate = entry.Issued();
  // Sold as one line at the certificate's purchase value.
  Product sold = card;
  sold.Price = certificate.PurchaseValue;
  sold.Name = card.Name + " " + certificate.CertificateNumber;
  if (!AddLine(sold, 1, nullptr, certificate.wcsuid)) {
    GiftCertificate::DeleteWaiting(db, certificate.wcsuid);
  }
}

bool App_SaleDialog::RunOnce(const std::function<bool()>& command) {
  if (busy_) return false;
  busy_ = true;
  const bool done = command();
  busy_ = false;
  return done;
}

bool App_SaleDialog::Save(bool settle) {
  wcsDatabase& db = *context_.db;
  if (!editable_ && !payable_) {
    wcsMessageBox("This sale is read-only, you cannot make or save any changes to it",
                  "Cannot modify an existing sale", wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  SaleCart& cart = receipt_->Cart();
  if (cart.Empty()) {
    Tell("Cart must contain at least one item");
    return false;
  }
  if (order_.CustomerID.empty()) {
    const std::string name = text::TrimBlanks(newCustomerName_->Text());
    if (name.empty()) {
      Tell("Please select or enter a new customer information in order to save this sale");
      return false;
    }
    std::vector<Customer> same = record::LoadAll<Customer>(db, {{"Name", name}});
    std::string chosen;
    if (!same.empty()) {
      wcsMessageBox(std::to_string(same.size()) +
                        " customer(s) with a matching customer name is already in the database, "
                        "please select an existing customer record if it belongs to this same "
                        "customer, or click Cancel in the next popup to go ahead and save this as "
                        "a new customer",
                    "Duplicate customer name found", wcsMB_OK, wcsICON_INFORMATION, this);
      wcsRecordSelector selector("Select Customer", {"Name", "Address", "Telephone"});
      for (const Customer& c : same)
        selector.AddRow(c.wcsuid, {c.Name, c.AddressLine1, c.Telephone});
      if (!selector.Choose(chosen, this)) chosen.clear();
    }
    if (!chosen.empty()) {
      order_.CustomerID = chosen;
    } else {
      Customer fresh;
      fresh.Name = name;
      fresh.AddressLine1 = newCustomerAddress1_->Text();
      fresh.AddressLine2 = newCustomerAddress2_->Text();
      fresh.Telephone = newCustomerTelephone_->Text();
      std::string message;
      if (!Customer::Save(db, fresh, message)) {
        Tell("Error saving the entered customer information");
        return false;
      }
      order_.CustomerID = fresh.wcsuid;
    }
    customerName_ = name;
    ShowCustomer();
  }
  OrderHeader order = order_;
  cart.ToOrder(order);
  for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
  if (!ComputeOrderTotals(order)) {
    Tell("Error calculating this cart total");
    return false;
  }
  if (IsWalkIn()) {
    for (const CartRow& row : cart.Rows()) {
      if (row.isRental) {
        wcsMessageBox(
            "This sale cannot be saved because you have added rental product(s) which requires "
            "a non-walkin customer in order to rent them",
            "Cart not saved", wcsMB_OK, wcsICON_EXCLAMATION, this);
        return false;
      }
    }
  }
  // Tenders beyond the total are a tip or change (part payments of a
  // wholesale order are settled later).
  double change = 0;
  const double tipBefore = cart.TipValue();
  const bool tipPercentBefore = cart.TipIsPercent();
  const std::string tipEmployeeBefore = cart.TipEmployee();
  const bool changedBefore = cart.Changed();
  auto undoTip = [&] {
    if (cart.TipValue() == tipBefore && cart.TipIsPercent() == tipPercentBefore &&
        cart.TipEmployee() == tipEmployeeBefore) {
      return;
    }
    cart.SetTip(tipBefore, tipPercentBefore, tipEmployeeBefore);
    cart.SetChanged(changedBefore);
  };
  if (context_.vertical != SaleVertical::kWholesale && !AllocateOverPayment(order, change)) {
    undoTip();
    return false;
  }
  const double balance = money::RoundCents(order.OrderTotal) - order.NetPaid();
  const bool paidInFull = balance <= money::kTolerance;
  if (settle && !paidInFull) {
    undoTip();
    Tell("You must pay the balance of " + money::Format(balance) +
         " before you may settle this order");
    return false;
  }
  OrderSaveContext saveContext;
  saveContext.loggedInEmployeeId = context_.employeeId;
  saveContext.fulfilmentFlag = context_.fulfilmentFlag;
  saveContext.expectedStamp = loadedStamp_;
  // Cash taken by this save (tenders not stored yet).
  const bool takesCash =
      std::any_of(order.Payments.begin(), order.Payments.end(), [](const OrderPayment& p) {
        return p.wcsuid.empty() && text::EqualsNoCase(p.PaymentType, kCashType);
      });
  std::string message;
  if (!OrderHeader::Save(db, order, true, message, saveContext)) {
    if (message.empty()) db.GetLastError(message);
    if (context_.log) context_.log("Could not save order " + order.NativeID + ": " + message);
    undoTip();
    wcsMessageBox(message, "Error Saving the Cart", wcsMB_OK, wcsICON_ERROR, this);
    // A card charged for an order that was not saved is not left charged.
    VoidUnsavedCards();
    return false;
  }
  if (settle && paidInFull && !text::EqualsNoCase(order.OrderStatus, "Settled")) {
    if (!OrderHeader::SetStatus(db, order.wcsuid, "Settled", saveContext)) {
      std::string error;
      db.GetLastError(error);
      wcsMessageBox("The order was saved but could not be settled: " + error,
                    "Error Saving the Cart", wcsMB_OK, wcsICON_ERROR, this);
    }
  }
  if (context_.log) {
    context_.log("Order " + order.NativeID + " saved, total " + money::Format(order.OrderTotal));
  }
  // The kitchen gets what it has not been sent yet, with the order's number;
  // the lines count as sent once the ticket printed.
  if (context_.vertical == SaleVertical::kRestaurant) PrintKitchenTicket(db, order, this);
  const bool settledNow = settle && paidInFull && !text::EqualsNoCase(order.OrderStatus, "Settled");
  cart.SetChanged(false);
  const std::string key = order.wcsuid;
  order_ = order;  // as stored: the close check inside LoadOrder finds nothing to ask
  LoadOrder(key);
  if (change > money::kTolerance) {
    receipt_->SetLastChange(change);
    wcsMessageBox("Change amount = " + money::Format(change), "Amount to refund to customer",
                  wcsMB_OK, wcsICON_INFORMATION, this);
  }
  // A drawer set up to open when an invoice is paid opens for the cash.
  CashDrawerSettings drawer;
  if (paidInFull && takesCash && ReadCashDrawerSettings(drawer) && drawer.openWhenPaid) {
    OpenCashDrawer("", "", {context_.userName, context_.employeeId}, this);
  }
  if (settledNow && wcsMessageBox("Print receipt now?", "Confirm printing", wcsMB_YESNO,
                                  wcsICON_QUESTION, this) == wcsIDYES) {
    PrintSaleReceipt(db, order_.NativeID, context_.vertical == SaleVertical::kRestaurant, this);
  }
  if (listener_) listener_->OrderSaved(order_.wcsuid, order_.NativeID);
  return true;
}

void App_SaleDialog::Pay() {
  RunOnce([this] {
    if (order_.CustomerID.empty()) {
      wcsMessageBox("You must select a customer first!", "Nothing Saved", wcsMB_OK,
                    wcsICON_EXCLAMATION, this);
      return false;
    }
    const bool wholesale = context_.vertical == SaleVertical::kWholesale;
    if (!IsDirty() && !order_.wcsuid.empty() && !payable_) {
      // Nothing changed and nothing is left to pay: the order stays as stored.
      if (!wholesale) EndModal(wcsIDOK);
      return true;
    }
    // Anything left to pay is taken on the payments screen first.
    OrderHeader order = order_;
    receipt_->Cart().ToOrder(order);
    for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
    if (!receipt_->Cart().Empty() && ComputeOrderTotals(order) &&
        money::RoundCents(order.OrderTotal) - NetPaid() >= money::kTolerance) {
      PaymentsRequest request;
      request.totalDue = money::RoundCents(order.OrderTotal);
      request.payments = order_.Payments;
      for (const Refund& refund : order_.Refunds) request.refunded += refund.RefundAmount;
      request.fullPayment = !wholesale;
      request.employeeId = context_.employeeId;
      request.invoiceNumber = order_.NativeID;
      // A new order is saved (held) before a card is charged for it, so the
      // charge carries its number and the sale is on file whatever follows.
      request.numberOrder = [this] {
        if (order_.wcsuid.empty() && !Save(false)) return std::string();
        return order_.NativeID;
      };
      request.log = context_.log;
      App_OrderPaymentsDialog payments(*context_.db, Gateway(), std::move(request));
      std::vector<OrderPayment> taken;
      if (!payments.Collect(taken, this)) return false;
      order_.Payments = std::move(taken);
      receipt_->SetPaid(NetPaid());
    }
    if (!Save(!wholesale)) return false;
    if (!wholesale) EndModal(wcsIDOK);
    return true;
  });
}

void App_SaleDialog::HoldAndClose() {
  RunOnce([this] {
    if (!IsDirty() && !order_.wcsuid.empty()) {
      EndModal(wcsIDOK);  // held already: nothing to write again
      return true;
    }
    if (!Save(false)) return false;
    EndModal(wcsIDOK);
    return true;
  });
}

void App_SaleDialog::SettleOrder() {
  RunOnce([this] {
    if (wcsMessageBox("After Paying and finalizing an order, you will no longer be able to make "
                      "any changes to it, are you sure you want to settle this order?",
                      "Settle order?", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
      return false;
    }
    return Save(true);
  });
}

void App_SaleDialog::Void() {
  RunOnce([this] {
    if (text::EqualsNoCase(order_.OrderStatus, "Voided")) {
      Tell("This sale has been voided already");
      return false;
    }
    if (wcsMessageBox("Are you sure you want to void this sale?", "Confirm Void", wcsMB_YESNO,
                      wcsICON_QUESTION, this) != wcsIDYES) {
      return false;
    }
    wcsDatabase& db = *context_.db;
    if (!order_.wcsuid.empty()) {
      // The cards are voided at the gateway first: an order whose card
      // cannot be voided stays as it is.
      if (!VoidStoredCards()) return false;
      VoidUnsavedCards();
      OrderSaveContext saveContext;
      saveContext.loggedInEmployeeId = context_.employeeId;
      saveContext.fulfilmentFlag = context_.fulfilmentFlag;
      if (!OrderHeader::SetStatus(db, order_.wcsuid, "Voided", saveContext)) {
        std::string error;
        db.GetLastError(error);
        wcsMessageBox("This sale could not be voided: " + error, "Database Error", wcsMB_OK,
                      wcsICON_ERROR, this);
        return false;
      }
      if (context_.log) context_.log("Order " + order_.NativeID + " voided");
      // A restaurant table that held the order is free again.
      for (FloorLayoutItem table :
           record::LoadAll<FloorLayoutItem>(db, {{"OrderID", order_.wcsuid}})) {
        table.OrderID.clear();
        table.GuestName.clear();
        table.GuestCount = 0;
        table.Status = "Available";
        std::string message;
        record::Save(db, table, message);
      }
    } else {
      VoidUnsavedCards();
      DeleteNewGiftCertificates();
    }
    receipt_->Cart().SetChanged(false);
    StartNewOrder();
    return true;
  });
}

void App_SaleDialog::Print() {
  if (order_.wcsuid.empty()) {
    Tell("Please save the sale first");
    return;
  }
  if (IsDirty()) {
    Tell("Please save the changes to the sale first");
    return;
  }
  PrintSaleReceipt(*context_.db, order_.NativeID, context_.vertical == SaleVertical::kRestaurant,
                   this);
}

void App_SaleDialog::DeleteNewGiftCertificates() {
  for (const CartRow& row : receipt_->Cart().Rows()) {
    if (row.isNew && !row.line.GiftCertificateID.empty() &&
        text::EqualsNoCase(row.line.Sku, kGiftCardSku)) {
      GiftCertificate::DeleteWaiting(*context_.db, row.line.GiftCertificateID);
    }
  }
}

bool App_SaleDialog::CanClose() {
  if (!IsDirty() || (!editable_ && !payable_)) return true;
  switch (
      wcsMessageBox("Save changes?", "Confirm Save?", wcsMB_YESNOCANCEL, wcsICON_QUESTION, this)) {
    case wcsIDYES:
      return Save(context_.vertical != SaleVertical::kWholesale);
    case wcsIDNO:
      VoidUnsavedCards();
      DeleteNewGiftCertificates();
      receipt_->Cart().SetChanged(false);
      return true;
    default:
      return false;
  }
}
