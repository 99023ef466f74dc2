/*
 * Runs the sale's commands over one OrderHeader and a SaleCart: starting or loading an order,
 * adding lines by SKU, name, lookup, history or return, editing prices, quantities, modifiers,
 * discounts, surcharges and promotions, and choosing the customer. Most commands check the
 * editable flag, ask the cashier through SaleQuestions, and answer with a SaleOutcome: Ok, Refused
 * after a message, or Cancelled with none. Every product line, whatever its source, passes through
 * AddLine, which handles gift certificates, serial-numbered units, rentals, add-ons and the
 * policy's per-line questions before the cart takes the row. StartNew and Load reset the shared
 * state (stamp, tax rates, customer, cart), bump version_ and set the flags from the order's
 * status.
 */
#include "sales/SaleController.h"

#include <algorithm>
#include <cmath>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/SettingsTables.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Clock.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "screens/Permissions.h"

namespace {

constexpr int kSelectorLimit = 5000;
constexpr int kHistoryLimit = 500;

constexpr const char* kWalkInName = "Walk-In Customer";
constexpr const char* kRentalToWalkIn =
    "Rental products cannot be rented to walk-in customers, you will not be able to save this "
    "order unless you select/enter a non-walkin customer";

// The customer's lines at this location, newest first, leaving out the lines
// of voided orders: date, name, quantity, unit price, type, product key and
// the product's service flag.
bool ReadCustomerHistory(wcsDatabase& db, const std::string& customerId,
                         std::vector<std::vector<std::string>>& rows) {
  // Joins each line to its product for the service flag and to its order header to drop voided
  // orders. Inactive lines are skipped, and the paging clause caps the read at kHistoryLimit rows.
  ReadOnlyCursor cursor(
      db,
      "SELECT d.lastupdatedate, d.Name, d.OrderQuantity, d.UnitPrice, d.ItemType, d.ProductID, "
      "p.IsServiceProduct FROM OrderDetail d JOIN Product p ON p.wcsuid=d.ProductID JOIN "
      "OrderHeader h ON h.wcsuid=d.OrderID WHERE d.CustomerID=" +
          sql::Quote(customerId) + " AND d.locationid=" + sql::Quote(db.GetLocationCode()) +
          " AND (d.isactive IS NULL OR d.isactive<>'N') AND (h.OrderStatus IS NULL OR "
          "UPPER(h.OrderStatus)<>'VOIDED') ORDER BY d.updatedatetime DESC, d.NativeID DESC" +
          db.Dialect().PagingClause(0, kHistoryLimit));
  if (!cursor.Open()) return false;
  while (cursor.Next()) {
    std::vector<std::string> row;
    // Seven columns in SELECT order. History reads them by position, so the query and History must
    // change together.
    for (size_t i = 0; i < 7; ++i) row.push_back(cursor.Get(i));
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

// Without a policy in the context, the counter-sale policy is used; without a cart, the
// controller's own cart holds the rows.
SaleController::SaleController(SaleContext context, SaleQuestions& questions, SaleCart* cart)
    : context_(std::move(context)),
      db_(*context_.db),
      questions_(questions),
      policy_(context_.policy ? context_.policy : &CounterSalePolicy()),
      cart_(cart ? cart : &ownCart_) {}

SaleOutcome SaleController::Refuse(const std::string& text, const std::string& title,
                                   SaleNotice kind) {
  // Every refusal is told to the cashier first. An empty title falls back to the order's title:
  // "New Order", or the order number once saved.
  questions_.Tell(text, title.empty() ? Title() : title, kind);
  return SaleOutcome::Refused();
}

void SaleController::Log(const std::string& line) const {
  if (context_.log) context_.log(line);
}

std::string SaleController::Today() const { return wcsClock::DateText(wcsClock::Now()); }

wcsPaymentGatewayHelper& SaleController::Gateway() {
  return context_.gateway ? *context_.gateway : wcsPaymentGatewayHelper::Instance();
}

OrderSaveContext SaleController::SaveContext() const {
  OrderSaveContext save;
  save.loggedInEmployeeId = context_.employeeId;
  save.fulfilmentFlag = context_.fulfilmentFlag;
  save.expectedStamp = loadedStamp_;
  // firstSave_ travels only while the order has no key, so it goes along with the first save
  // alone. expectedStamp carries the stamp read by Load, which is empty for a new order.
  if (order_.wcsuid.empty()) save.alongside = firstSave_;
  return save;
}

std::string SaleController::Title() const {
  return order_.wcsuid.empty() ? "New Order" : "Order Number: " + order_.NativeID;
}

std::string SaleController::Caption() const { return policy_->Caption(order_.OrderType); }

bool SaleController::IsWalkIn() const { return order_.CustomerID == Customer::kWalkInKey; }

bool SaleController::IsDirty() const {
  if (cart_->Changed()) return true;
  // A payment without a key, one taken but not yet saved, also counts as an unsaved change.
  return std::any_of(order_.Payments.begin(), order_.Payments.end(),
                     [](const OrderPayment& p) { return p.wcsuid.empty(); });
}

double SaleController::NetPaid() const { return order_.NetPaid(); }

// The cart's total less the net paid: a total of 25.00 with 10.00 paid gives 15.00.
double SaleController::Balance() const { return cart_->Totals().total - NetPaid(); }

// --- The order ----------------------------------------------------------------

void SaleController::StartNew(std::string orderType, std::string referenceId,
                              std::string referenceType) {
  // Taken by value: the caller may pass the fields of the order this clears.
  order_ = OrderHeader{};
  // Any other type, including an empty one, becomes "Pickup".
  order_.OrderType = orderType == "DineIn" || orderType == "Pickup" || orderType == "Delivery"
                         ? orderType
                         : "Pickup";
  order_.ReferenceID = std::move(referenceId);
  order_.ReferenceType = std::move(referenceType);
  order_.OrderDate = Today();
  order_.EmployeeID = context_.employeeId;
  loadedStamp_.clear();
  firstSave_ = nullptr;
  customerName_.clear();
  newCustomer_ = Customer{};
  // Tax rates are read once per order, so lines added later use the rates in force when the order
  // started.
  rates_ = CurrentStoreTaxRates(db_);
  cart_->Clear();
  lastChange_ = 0;
  ++version_;
  SetFlagsFromStatus();
}

SaleOutcome SaleController::StartFrom(const SaleStart& start) {
  // StartNew clears everything first. A failing line empties the cart again, while the customer
  // set above stays.
  StartNew(start.orderType, start.referenceId, start.referenceType);
  if (!start.customerId.empty()) {
    Customer customer;
    // The walk-in key takes the fixed name without a lookup.
    if (start.customerId == Customer::kWalkInKey) {
      SetCustomer(start.customerId, kWalkInName);
    } else if (record::LoadByWcsuid(db_, customer, start.customerId)) {
      SetCustomer(customer.wcsuid, customer.DisplayName());
    } else {
      return Refuse("Error loading record information for customer ID: " + start.customerId,
                    "Database Error", SaleNotice::kError);
    }
  }
  for (const SaleLineSpec& spec : start.lines) {
    Product product;
    if (!record::LoadByWcsuid(db_, product, spec.productId)) {
      cart_->Clear();
      return Refuse("Error retrieving the selected product information", "Database Error",
                    SaleNotice::kError);
    }
    // A negative price keeps the product's own price.
    if (spec.price >= 0) {
      // A price with VAT included holds the VAT of that price, not of the
      // product's price today.
      if (flag::IsYes(product.VATIncluded) && product.Price > money::kTolerance) {
        // The VAT is scaled with the price: a product at 10.00 holding 2.00 of VAT, sold at 5.00,
        // carries 1.00.
        product.VATAmount = money::RoundCents(product.VATAmount * spec.price / product.Price);
      }
      product.Price = spec.price;
    }
    const int before = cart_->Count();
    // A quantity below 1 becomes 1.
    const SaleOutcome added = AddLine(product, std::max(1, spec.quantity));
    if (!added.Done()) {
      cart_->Clear();
      return added;
    }
    // The rate goes on the new row only when AddLine really added one and the rate lies above 0
    // and at most 100.
    if (spec.discountRate > 0 && spec.discountRate <= 100 && cart_->Count() > before) {
      cart_->Row(before).line.DiscountRate = spec.discountRate;
    }
  }
  if (start.surcharge > money::kTolerance) cart_->SetSurcharge(money::RoundCents(start.surcharge));
  firstSave_ = start.firstSave;
  // Only a start with lines counts as dirty.
  cart_->SetChanged(!start.lines.empty());
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::Load(const std::string& key) {
  OrderHeader loaded;
  if (!OrderHeader::LoadByWcsuid(db_, loaded, key)) {
    return Refuse("Unable to retrieve sale number " + key,
                  "The sale number you have entered is invalid", SaleNotice::kError);
  }
  order_ = std::move(loaded);
  loadedStamp_ = order_.LoadedStamp;  // read with the lines, in one transaction
  firstSave_ = nullptr;
  rates_ = CurrentStoreTaxRates(db_);
  cart_->FromOrder(order_);
  // Each row's rental and service flags come from its product as it is now; a row whose product
  // cannot be loaded keeps neither.
  for (int i = 0; i < cart_->Count(); ++i) {
    CartRow& row = cart_->Row(i);
    Product product;
    if (!row.line.ProductID.empty() && record::LoadByWcsuid(db_, product, row.line.ProductID)) {
      row.isRental = flag::IsYes(product.IsRentalProduct);
      row.isService = flag::IsYes(product.IsServiceProduct);
    }
  }
  // Reading products changed no figures, so the loaded order starts clean.
  cart_->SetChanged(false);
  customerName_.clear();
  newCustomer_ = Customer{};
  Customer customer;
  if (IsWalkIn()) {
    customerName_ = kWalkInName;
  } else if (!order_.CustomerID.empty() && record::LoadByWcsuid(db_, customer, order_.CustomerID)) {
    customerName_ = customer.DisplayName();
  }
  ++version_;
  SetFlagsFromStatus();
  return SaleOutcome::Ok();
}

void SaleController::SetFlagsFromStatus() {
  // A new or open order is editable and payable, and a voided one is neither. A settled order is
  // payable only while its balance differs from zero by more than the tolerance.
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
}

// Turns a cart refusal (a locked row, or a quantity already at 1) into Cancelled, with no message.
SaleOutcome SaleController::Check(bool allowed) {
  return allowed ? SaleOutcome::Ok() : SaleOutcome::Cancelled();
}

bool SaleController::ReadFigure(const std::string& typed, const std::string& title,
                                const std::string& caption, double& value) {
  double read = 0;
  // Also refuses a number larger in size than kLargestTyped. The caption, with its trailing colon
  // and blanks removed, names the figure: "New price:" becomes "New price must be a number".
  if (!money::ReadTyped(typed, read) || std::abs(read) > money::kLargestTyped) {
    std::string name = caption;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    questions_.Tell(name + " must be a number", title, SaleNotice::kWarning);
    return false;
  }
  value = read;
  return true;
}

// --- Lines --------------------------------------------------------------------

SaleOutcome SaleController::AddLine(const Product& product, int quantity, const double* returnPrice,
                                    const std::string& giftCertificateId) {
  // A non-null returnPrice makes the line a return at that price. A giftCertificateId marks the
  // line of a certificate issued by SellGiftCard.
  if (!editable_) return SaleOutcome::Cancelled();
  // A gift certificate is sold with its certificate, never as a bare line.
  if (text::EqualsNoCase(product.Sku, kGiftCardSku) && giftCertificateId.empty()) {
    // Selling the gift-card SKU without a certificate goes to SellGiftCard, which comes back here
    // with one; returning it without a certificate is cancelled.
    if (!returnPrice) return SellGiftCard();
    return SaleOutcome::Cancelled();
  }
  // A serial-numbered product is sold unit by unit: only units in stock are
  // offered (a return takes back any unit).
  ProductPart unit;
  // A return offers every unit of the product; a sale offers only the units in stock.
  std::vector<ProductPart> units =
      returnPrice ? record::LoadAll<ProductPart>(db_, {{"ProductID", product.wcsuid}})
                  : InStockUnits(db_, product.wcsuid);
  if (!returnPrice) {
    // A unit already in the cart is not offered again.
    std::erase_if(units, [this](const ProductPart& part) {
      return std::any_of(cart_->Rows().begin(), cart_->Rows().end(), [&](const CartRow& row) {
        return !row.IsReturn() && row.line.SerialNumber == part.SerialNumber &&
               row.line.ProductID == part.ProductID;
      });
    });
    // A product with no units at all is sold without a serial number. The refusal comes only when
    // it has units but none is left to offer.
    if (units.empty() &&
        !record::LoadAll<ProductPart>(db_, {{"ProductID", product.wcsuid}}).empty()) {
      return Refuse("Every unit of " + product.Name + " has been sold.");
    }
  }
  // A single unit is taken without asking and several are offered for a choice. With none, the
  // unit stays empty and so does the line's SerialNumber.
  if (units.size() == 1) {
    unit = units.front();
  } else if (units.size() > 1) {
    std::string chosen;
    if (!questions_.ChooseSerialNumber(units, chosen)) return SaleOutcome::Cancelled();
    for (const ProductPart& part : units) {
      if (part.wcsuid == chosen) unit = part;
    }
  }
  const bool rental = flag::IsYes(product.IsRentalProduct);
  if (rental && !returnPrice) {
    if (IsWalkIn()) questions_.Tell(kRentalToWalkIn, "Warning", SaleNotice::kWarning);
    // The walk-in warning only informs. The un-returned question comes when the unit has a rental
    // start but no return date, and declining it cancels the line.
    if (!unit.RentalStartDateTime.empty() && unit.RentalLastReturnDateTime.empty() &&
        !questions_.Confirm("This rental product you are adding to this order appears to have "
                            "never been returned by the previous renter, are you sure you want "
                            "to add it anyway?",
                            "Warning: Attempting to rent out an un-returned rental")) {
      return SaleOutcome::Cancelled();
    }
  }
  // The product's add-ons, when it offers a set of them.
  std::vector<ProductAddOn> addOns;
  if (!product.ProductAddOn.empty()) {
    std::vector<ProductAddOn> offered = record::LoadAll<ProductAddOn>(
        db_, {{"ProductAddOnName", product.ProductAddOn}}, "GroupName");
    // An empty set asks nothing; cancelling the chooser cancels the whole line.
    if (!offered.empty() && !questions_.ChooseAddOns(product.Name, offered, addOns)) {
      return SaleOutcome::Cancelled();
    }
  }
  CartRow row;
  row.line = LineForProduct(product, quantity, rates_, context_.employeeId);
  // The policy may ask its own questions for the order type; declining drops the line before its
  // add-ons are attached.
  if (!policy_->FillNewLine(row.line, order_.OrderType, questions_)) {
    return SaleOutcome::Cancelled();
  }
  for (const ProductAddOn& addOn : addOns) {
    OrderDetailAddOn chosen;
    chosen.Description = addOn.AddOnName;
    chosen.Price = addOn.AddOnPrice;
    row.line.AddOns.push_back(chosen);
  }
  row.line.SerialNumber = unit.SerialNumber;
  if (returnPrice) {
    row.line.ItemType = "RETURN";
    row.line.UnitPrice = *returnPrice;
  }
  // Overrides the tax that LineForProduct set, so the certificate line carries none, and the lock
  // keeps its quantity and price fixed.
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
    // The rental start is the date text followed by the time-stamp text of the same moment.
    row.line.RentalStartDateTime = wcsClock::DateText(now) + wcsClock::TimeStampText(now);
  }
  row.isNew = true;
  row.isRental = rental;
  row.isService = flag::IsYes(product.IsServiceProduct);
  // Add settles the line, which sums the add-on prices into AddOnsPricePerUnit.
  cart_->Add(std::move(row));
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::AddBySku(const std::string& typed) {
  const std::string sku = text::TrimBlanks(typed);
  if (sku.empty() || !editable_) return SaleOutcome::Cancelled();
  Product product;
  if (!Product::LoadBySku(db_, product, sku)) return Refuse("No matching SKU found");
  return AddLine(product, 1);
}

SaleOutcome SaleController::AddByName(const std::string& typed) {
  const std::string wanted = text::TrimBlanks(typed);
  if (wanted.empty() || !editable_) return SaleOutcome::Cancelled();
  std::vector<Product> found;
  std::string message;
  // Matches live products whose names contain the typed text, ignoring case, in name order and
  // capped at kSelectorLimit.
  record::SelectWhere(db_,
                      record::LiveRows(db_) + " AND UPPER(Name) LIKE " +
                          sql::LikeContaining(text::ToUpperAscii(wanted)),
                      "Name ASC, NativeID ASC" + db_.Dialect().PagingClause(0, kSelectorLimit),
                      found, message);
  // A name typed in full picks that product even when others contain it.
  for (const Product& product : found) {
    if (text::EqualsNoCase(product.Name, wanted)) found = {product};
  }
  if (found.empty()) return Refuse("No matching product found");
  std::string key = found.front().wcsuid;
  // Several matches ask the cashier to choose one; a single match is taken as it is.
  if (found.size() > 1 && !questions_.ChooseProduct("Select Product", found, key)) {
    return SaleOutcome::Cancelled();
  }
  return AddProduct(key);
}

SaleOutcome SaleController::AddProduct(const std::string& productId, int quantity) {
  Product product;
  if (!record::LoadByWcsuid(db_, product, productId)) {
    return Refuse("Error retrieving the selected product information", "Database Error",
                  SaleNotice::kError);
  }
  return AddLine(product, quantity);
}

std::vector<Product> SaleController::Lookup(bool services) {
  if (!editable_) return {};
  // Lists only products whose service flag is "Y" or only those whose flag is "N", by name;
  // nothing while the order is not editable.
  return record::LoadAll<Product>(db_, {{"IsServiceProduct", services ? "Y" : "N"}}, "Name");
}

SaleOutcome SaleController::AddFromLookup(bool services, const std::string& productId) {
  Product product;
  if (!record::LoadByWcsuid(db_, product, productId)) {
    return Refuse(services ? "Error retrieving the selected service information"
                           : "Error retrieving the selected product information",
                  "Database Error", SaleNotice::kError);
  }
  return AddLine(product, 1);
}

SaleOutcome SaleController::AddFromHistory(const SaleHistoryLine& line) {
  if (!editable_) return SaleOutcome::Cancelled();
  Product product;
  if (!record::LoadByWcsuid(db_, product, line.productId)) {
    return Refuse(line.service ? "Error retrieving the selected service information"
                               : "Error retrieving the selected product information",
                  "Database Error", SaleNotice::kError);
  }
  // A history line is added only after the cashier confirms, and always with a quantity of 1.
  if (!questions_.Confirm("Add the item [ " + product.Name + " ] to the cart?",
                          "Confirm adding of item")) {
    return SaleOutcome::Cancelled();
  }
  return AddLine(product, 1);
}

SaleOutcome SaleController::ReturnItem(const std::string& productId,
                                       const std::string& typedPrice) {
  if (!editable_) return SaleOutcome::Cancelled();
  Product product;
  if (!record::LoadByWcsuid(db_, product, productId)) {
    return Refuse("Error retrieving the selected product information", "Database Error",
                  SaleNotice::kError);
  }
  double price = 0;
  if (!ReadFigure(typedPrice, "Return Price...", "Enter the item price from the receipt:", price)) {
    return SaleOutcome::Refused();
  }
  // The typed receipt price is rounded to the cent. A price more than half the tolerance above the
  // current regular price needs confirming.
  price = money::RoundCents(price);
  if (price > product.Price + money::kTolerance / 2 &&
      !questions_.Confirm("The return price you specified is larger than the current regular "
                          "price of the returned product, are you sure you want to use the "
                          "price you have entered?",
                          "Confirm return price")) {
    return SaleOutcome::Cancelled();
  }
  return AddLine(product, 1, &price);
}

SaleOutcome SaleController::ChangePrice(int row, const std::string& typedPrice) {
  // An invalid row, or an order that is not editable, cancels silently; a gift-card row is refused
  // with its reason.
  if (!editable_ || row < 0 || row >= cart_->Count()) return SaleOutcome::Cancelled();
  if (cart_->Row(row).quantityLocked) {
    return Refuse("The price of a gift certificate is its value and cannot be changed");
  }
  double price = 0;
  if (!ReadFigure(typedPrice, "Item Price...", "New price:", price)) return SaleOutcome::Refused();
  cart_->SetPrice(row, money::RoundCents(price));
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::ChangeQuantity(int row, const std::string& typedQuantity) {
  if (!editable_ || row < 0 || row >= cart_->Count()) return SaleOutcome::Cancelled();
  double quantity = 0;
  // The quantity must be a whole number from 1 to 1,000,000, so "2.5" and "0" are refused.
  if (!money::ReadTyped(typedQuantity, quantity) || !money::IsWhole(quantity) || quantity < 1 ||
      quantity > 1000000) {
    return Refuse("The quantity must be a whole number of at least 1", "Quantity");
  }
  return Check(cart_->SetQuantity(row, static_cast<int>(quantity)));
}

SaleOutcome SaleController::AddModifier(int row) {
  if (!editable_) return SaleOutcome::Cancelled();
  // With no row selected, the cashier is told why.
  if (row < 0 || row >= cart_->Count()) {
    return Refuse("Please select a non-modifier item in order to add a modifier to it");
  }
  std::vector<OrderDetailAddOn> chosen;
  // The policy offers modifiers by the line's name. The cart then refuses a locked row or an empty
  // choice, which becomes Cancelled.
  if (!policy_->ChooseModifiers(cart_->Row(row).line.Name, chosen)) {
    return SaleOutcome::Cancelled();
  }
  return Check(cart_->AddModifiers(row, chosen));
}

void SaleController::LineRemoved(const CartRow& row) {
  // A certificate sold on this screen goes with its line; one stored with the
  // order goes with the order's next save.
  if (row.isNew && !row.line.GiftCertificateID.empty()) {
    GiftCertificate::DeleteWaiting(db_, row.line.GiftCertificateID);
  }
}

SaleOutcome SaleController::SellGiftCard() {
  if (!editable_) return SaleOutcome::Cancelled();
  Product card;
  // Without a gift-card product, one is made in the "System" category (created as STOCK when
  // missing) and read back by SKU for its stored key.
  if (!Product::LoadBySku(db_, card, kGiftCardSku)) {
    // The first certificate sold makes the product it is sold as.
    Category system;
    if (!Category::LoadByName(db_, system, "System")) {
      system = Category{};
      system.Name = "System";
      system.CategoryType = "STOCK";
      std::string message;
      if (!record::Save(db_, system, message)) return Refuse("Error loading system categories");
    }
    card = Product{};
    card.Name = "Gift Certificate";
    card.Sku = kGiftCardSku;
    card.CategoryID = system.wcsuid;
    card.IsTaxExempt = "Y";
    std::string message;
    if (!record::Save(db_, card, message) || !Product::LoadBySku(db_, card, kGiftCardSku)) {
      return Refuse("Unable to retrieve the product info for sku 'giftcard'.",
                    "Product with SKU 'giftcard' does not exist", SaleNotice::kError);
    }
  }
  GiftCertificate certificate;
  // Cancelling the certificate issue leaves nothing behind.
  if (!questions_.IssueGiftCertificate(order_.CustomerID, customerName_, certificate)) {
    return SaleOutcome::Cancelled();
  }
  // Sold as one line at the certificate's purchase value.
  Product sold = card;
  sold.Price = certificate.PurchaseValue;
  sold.Name = card.Name + " " + certificate.CertificateNumber;
  const SaleOutcome added = AddLine(sold, 1, nullptr, certificate.wcsuid);
  // When the line is not added, the waiting certificate is deleted.
  if (!added.Done()) GiftCertificate::DeleteWaiting(db_, certificate.wcsuid);
  return added;
}

// --- Order figures ----------------------------------------------------------

bool SaleController::MayDiscount() {
  // Both discounts and promotions go through this check, which tells the cashier why before
  // returning false.
  if (MayDo(db_, context_.login, &EmployeePermissions::DiscountOrders)) return true;
  questions_.Tell(
      "You do not have the \"Discount Orders\" permission, which discounts and promotions need.",
      "Access Denied", SaleNotice::kWarning);
  return false;
}

SaleOutcome SaleController::ApplyDiscount(const std::string& typedRate) {
  if (!editable_) return SaleOutcome::Cancelled();
  if (!MayDiscount()) return SaleOutcome::Refused();
  // The checks run in this order: editable, permission, non-empty cart, a readable rate, a rate
  // from 0 to 100, then confirmation.
  if (cart_->Empty()) return Refuse("Cart does not contain any items");
  double rate = 0;
  if (!ReadFigure(typedRate, "Please enter the discount rate...", "Discount Percent:", rate)) {
    return SaleOutcome::Refused();
  }
  if (rate > 100) {
    return Refuse("Discount percentage cannot exceed 100%!", "Invalid discount rate.");
  }
  if (rate < 0) return Refuse("Discount percentage cannot be negative!", "Invalid discount rate.");
  if (!questions_.Confirm("Are you sure you want to apply " + money::FormatPlain(rate) +
                              "% discount to all items in the cart?",
                          "Confirm Discount")) {
    return SaleOutcome::Cancelled();
  }
  cart_->DiscountAll(rate);
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::AddSurcharge(const std::string& typedAmount) {
  if (!editable_) return SaleOutcome::Cancelled();
  double amount = 0;
  if (!ReadFigure(typedAmount, "Add Surcharge", "Amount:", amount)) return SaleOutcome::Refused();
  if (amount < 0) return Refuse("A surcharge cannot be negative.", "Add Surcharge");
  // Replaces any earlier surcharge, rounded to the cent.
  cart_->SetSurcharge(money::RoundCents(amount));
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::ApplyPromotion(int row) {
  if (!editable_) return SaleOutcome::Cancelled();
  if (row < 0 || row >= cart_->Count()) {
    return Refuse("Please select the item you wish to apply the promotion to", "Nothing selected.");
  }
  if (!MayDiscount()) return SaleOutcome::Refused();
  if (cart_->Row(row).quantityLocked) return Refuse("A gift certificate takes no promotion");
  std::string key;
  if (!questions_.ChoosePromotion(record::LoadAll<Promotion>(db_, {}, "PromotionName"), key)) {
    return SaleOutcome::Cancelled();
  }
  Promotion promotion;
  if (!record::LoadByWcsuid(db_, promotion, key)) {
    return Refuse("Not found!", "Promotion Number not found", SaleNotice::kError);
  }
  // A rate under the tolerance counts as zero and is refused.
  if (promotion.DiscountRate < money::kTolerance) {
    return Refuse("The selected promotion's discount rate is set to zero");
  }
  const std::string today = Today();
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db_, settings);
  // Only 8-character dates are checked, compared as text with today's date; a date of any other
  // length leaves that bound open.
  if (promotion.EffectiveDate.size() == 8 && promotion.EffectiveDate > today) {
    return Refuse("The selected promotion activate on " +
                  settings.ShowDate(promotion.EffectiveDate));
  }
  if (promotion.ExpirationDate.size() == 8 && promotion.ExpirationDate < today) {
    return Refuse("The selected promotion expired on " +
                  settings.ShowDate(promotion.ExpirationDate));
  }
  CartRow& target = cart_->Row(row);
  // A promotion tied to a product applies only to that product; one with no product applies to any
  // line.
  if (!promotion.ProductID.empty() && promotion.ProductID != target.line.ProductID) {
    return Refuse("The promotion you have chosen is NOT applicable to the selected product");
  }
  Product product;
  if (!record::LoadByWcsuid(db_, product, target.line.ProductID)) {
    return Refuse("Error retrieving the cart item product information", "Database Error",
                  SaleNotice::kError);
  }
  // A percentage promotion restores the product's current price and sets the rate. Otherwise the
  // amount comes off the price, floored at 0: 12.00 less a 5.00 promotion gives 7.00.
  if (flag::IsYes(promotion.DiscountRateIsPercentagePoint)) {
    if (promotion.DiscountRate > 100) {
      return Refuse("The selected promotion's discount rate is above 100%");
    }
    cart_->SetPrice(row, product.Price);
    target.line.DiscountRate = promotion.DiscountRate;
  } else {
    const double price = std::max(0.0, product.Price - promotion.DiscountRate);
    if (!questions_.Confirm("Applying the selected promotion to the selected item, will result "
                            "in the item price of " +
                                money::Format(price) +
                                " , are you sure you want to apply this discount?",
                            "Confirm Discount")) {
      return SaleOutcome::Cancelled();
    }
    cart_->SetPrice(row, price);
  }
  // These direct edits to the line bypass the cart's methods, so the changed flag is set by hand.
  target.line.Name += " (Promotion " + promotion.PromotionNumber + ")";
  target.line.PromotionID = promotion.wcsuid;
  cart_->SetChanged(true);
  return SaleOutcome::Ok();
}

// --- Customer -----------------------------------------------------------------

std::vector<Customer> SaleController::Customers() {
  std::vector<Customer> customers;
  std::string message;
  // Every live customer except the walk-in, by last, first and display name, capped at
  // kSelectorLimit.
  record::SelectWhere(
      db_, record::LiveRows(db_) + " AND wcsuid<>" + sql::Quote(Customer::kWalkInKey),
      "LastName ASC, FirstName ASC, Name ASC" + db_.Dialect().PagingClause(0, kSelectorLimit),
      customers, message);
  return customers;
}

SaleOutcome SaleController::SelectCustomer(const std::string& key) {
  if (!editable_) return SaleOutcome::Cancelled();
  Customer customer;
  if (!record::LoadByWcsuid(db_, customer, key)) {
    return Refuse("Error loading record information for customer ID: " + key, "Database Error",
                  SaleNotice::kError);
  }
  order_.CustomerID = key;
  customerName_ = customer.DisplayName();
  // Changing the customer bumps version_ and marks the order as changed.
  ++version_;
  cart_->SetChanged(true);
  return SaleOutcome::Ok();
}

SaleOutcome SaleController::SelectWalkIn() {
  if (!editable_) return SaleOutcome::Cancelled();
  order_.CustomerID = Customer::kWalkInKey;
  customerName_ = kWalkInName;
  ++version_;
  cart_->SetChanged(true);
  // Rental rows with a walk-in customer only bring a warning; the change still goes through.
  if (std::any_of(cart_->Rows().begin(), cart_->Rows().end(),
                  [](const CartRow& row) { return row.isRental; })) {
    questions_.Tell(kRentalToWalkIn, "Warning", SaleNotice::kWarning);
  }
  return SaleOutcome::Ok();
}

void SaleController::SetCustomer(const std::string& key, const std::string& name) {
  // Unlike SelectCustomer, this leaves the changed flag alone.
  if (!editable_) return;
  order_.CustomerID = key;
  customerName_ = name;
  ++version_;
}

SaleOutcome SaleController::EditCustomerNote() {
  // Edits the note on the customer's record and saves it at once, whatever the editable flag says.
  if (order_.CustomerID.empty()) return Refuse("No customer is currently selected");
  if (IsWalkIn()) {
    return Refuse(
        "The selected customer is the system walk-in customer, notes are not applicable to this "
        "type of customer.");
  }
  Customer customer;
  if (!record::LoadByWcsuid(db_, customer, order_.CustomerID)) {
    return Refuse("Error loading record information for customer ID: " + order_.CustomerID,
                  "Database Error", SaleNotice::kError);
  }
  if (!questions_.EditNote("Note for " + customer.DisplayName(), customer.Note)) {
    return SaleOutcome::Cancelled();
  }
  std::string message;
  if (!Customer::Save(db_, customer, message)) {
    return Refuse(message, "Database Error", SaleNotice::kError);
  }
  return SaleOutcome::Ok();
}

std::vector<SaleHistoryLine> SaleController::History(bool& failed) {
  failed = false;
  std::vector<SaleHistoryLine> lines;
  // The walk-in customer's history would be every walk-in sale ever made.
  if (order_.CustomerID.empty() || IsWalkIn()) return lines;
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db_, settings);
  std::vector<std::vector<std::string>> rows;
  if (!ReadCustomerHistory(db_, order_.CustomerID, rows)) {
    // failed lets the caller tell a failed read from an empty history.
    failed = true;
    questions_.Tell("Error loading record information for customer ID: " + order_.CustomerID,
                    "Database Error", SaleNotice::kError);
    return lines;
  }
  for (const std::vector<std::string>& row : rows) {
    SaleHistoryLine line;
    // Dates are shown in the business settings' format, quantities as plain numbers and prices as
    // money.
    line.date = settings.ShowDate(row[0]);
    line.name = row[1];
    line.quantity = money::FormatPlain(text::ToDouble(row[2]));
    line.unitPrice = money::Format(text::ToDouble(row[3]));
    line.itemType = row[4];
    line.productId = row[5];
    line.service = flag::IsYes(row[6]);
    lines.push_back(std::move(line));
  }
  return lines;
}
