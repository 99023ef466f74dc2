/*
 * Carries out the layaway screen's work against the database: it holds the chosen customer and
 * their layaway items, and every change, whether choosing a customer, placing, deleting or handing
 * over an item, or adding or removing a payment, ends with Reload so that items_ mirrors the
 * stored rows. Each refusal goes through Refuse, which tells the cashier through LayawayQuestions
 * and returns false, so a method can return its outcome in one expression. An item's payments are
 * read from the database by item key each time rather than kept. Card charges are stored and
 * dropped through callbacks that the payments screen calls while the gateway works.
 */
#include "orders/LayawayController.h"

#include <utility>

#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/LayawayHandOver.h"
#include "model/OrderHeaderTables.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "platform/ValueText.h"
#include "sales/SaleCart.h"

namespace {
constexpr const char* kTitle = "Layaway";
}  // namespace

// db_ is bound to context_.db after context_ has been moved in; this depends on context_ being
// declared before db_ in the class.
LayawayController::LayawayController(LayawayContext context, LayawayQuestions& questions)
    : context_(std::move(context)), db_(*context_.db), questions_(questions) {}

bool LayawayController::Refuse(const std::string& text, const std::string& title, SaleNotice kind) {
  questions_.Tell(text, title, kind);
  return false;
}

// --- The customer ---------------------------------------------------------------

bool LayawayController::SetCustomer(const std::string& key) {
  Customer customer;
  // An empty key, the walk-in customer's key, or a key with no stored row leaves the current
  // customer and items as they are and returns false without telling the cashier.
  if (key.empty() || key == Customer::kWalkInKey || !record::LoadByWcsuid(db_, customer, key)) {
    return false;
  }
  customer_ = std::move(customer);
  return Reload();
}

bool LayawayController::SelectCustomer() {
  const record::RowList<Customer> customers = record::LoadAll<Customer>(db_, {}, "LastName");
  if (customers.Failed()) {
    return Refuse("The customers could not be read: " + customers.Failure(), "Select Customer",
                  SaleNotice::kError);
  }
  std::string key;
  // Cancelling the chooser, or picking a row with no key, ends here without a message.
  if (!questions_.ChooseCustomer(customers, key) || key.empty()) return false;
  return SetCustomer(key);
}

bool LayawayController::SaveNote(const std::string& note) {
  if (!HasCustomer()) return Refuse("Please select a customer first", kTitle);
  // The stored row is read again and only its Note is changed, so other fields saved elsewhere
  // since the customer was chosen are not overwritten by the copy held here.
  Customer stored;
  if (!record::LoadByWcsuid(db_, stored, customer_.wcsuid)) {
    return Refuse("Error loading record information for customer ID: " + customer_.wcsuid,
                  "Database Error", SaleNotice::kError);
  }
  stored.Note = note;
  std::string message;
  if (!Customer::Save(db_, stored, message))
    return Refuse(message, "Database Error", SaleNotice::kError);
  customer_ = std::move(stored);
  questions_.Tell("The customer's note is saved.", "Save Note", SaleNotice::kInformation);
  return true;
}

std::string LayawayController::CityLine() const {
  // Customers keep their town and post code on the second address line.
  return customer_.AddressLine2;
}

// --- Items --------------------------------------------------------------------

bool LayawayController::Reload() {
  // items_ is emptied first, so a failed read shows an empty list rather than the previous
  // customer's items; having no customer counts as success.
  items_.clear();
  if (!HasCustomer()) return true;
  record::RowList<Layaway> items =
      record::LoadAll<Layaway>(db_, {{"CustomerID", customer_.wcsuid}});
  if (items.Failed()) {
    return Refuse("The layaway items could not be read: " + items.Failure(), kTitle,
                  SaleNotice::kError);
  }
  items_ = std::move(items);
  return true;
}

std::vector<std::vector<std::string>> LayawayController::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (const Layaway& item : items_) {
    rows.push_back({item.Name, money::Format(item.UnitPrice),
                    std::to_string(WholeQuantity(item.OrderQuantity)),
                    money::Format(item.ItemTotal), money::Format(item.PaymentsTotal)});
  }
  return rows;
}

ProductMatches LayawayController::Find(const std::string& sku, const std::string& description) {
  return SearchProductsFor(db_, sku, description,
                           [this](const std::string& text, const std::string& title,
                                  SaleNotice kind) { questions_.Tell(text, title, kind); });
}

bool LayawayController::PlaceOnLayaway(const Product& product) {
  if (!HasCustomer()) return Refuse("Please select a customer first", kTitle);
  if (product.wcsuid.empty()) {
    return Refuse("Please select the product you wish to place on layaway", kTitle);
  }
  // The number pad starts at "1", and ReadWholeInRange accepts 1 to 999999, so "12" gives 12 while
  // "0" and "1000000" are refused; that range also keeps std::stoi within int.
  std::string typed = "1";
  if (!questions_.AskNumber("Enter quantity to layaway", "Quantity", typed)) return false;
  std::string whole;
  if (!values::ReadWholeInRange(typed, 1, 999999, whole)) {
    return Refuse("The quantity must be a whole number from 1 to 999999", "Quantity");
  }
  // Priced as a sale of the product today: the store's rates, or its VAT.
  const OrderDetail line = LineForProduct(product, std::stoi(whole), CurrentStoreTaxRates(db_),
                                          context_.login.employeeKey);
  // The row copies the priced line's product, price, VAT and tax fields as values, so it keeps
  // today's price and rates even if the product changes later.
  Layaway item;
  item.CustomerID = customer_.wcsuid;
  item.EmployeeID = context_.login.employeeKey;
  item.ProductID = line.ProductID;
  item.Sku = line.Sku;
  item.CategoryID = line.CategoryID;
  item.Name = line.Name;
  item.OrderQuantity = line.OrderQuantity;
  item.UnitPrice = line.UnitPrice;
  item.VATAmountPerUnit = line.VATAmountPerUnit;
  item.Tax1Rate = line.Tax1Rate;
  item.Tax2Rate = line.Tax2Rate;
  item.Tax3Rate = line.Tax3Rate;
  item.IsTaxExempt = line.IsTaxExempt;
  item.VATIncluded = line.VATIncluded;
  std::string message;
  if (!Layaway::Save(db_, item, message)) {
    return Refuse("Error saving the layaway item: " + message, "Database Error",
                  SaleNotice::kError);
  }
  return Reload();
}

bool LayawayController::DeleteItem(int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) {
    return Refuse("Please select the layaway item you wish to delete", kTitle);
  }
  const Layaway& item = items_[row];
  // An item carrying any payment above the money tolerance is refused before the cashier is asked
  // to confirm.
  if (item.PaymentsTotal > money::kTolerance) return Refuse(kLayawayHasPayments, kTitle);
  if (!questions_.Confirm("Are you sure you want to delete the selected layaway item?",
                          "Confirm Deletion")) {
    return false;
  }
  std::string message;
  // The list is reloaded whether or not the delete succeeded; a failure is reported with the
  // database's message, otherwise true is returned.
  const bool deleted = Layaway::Delete(db_, item.wcsuid, message);
  Reload();
  return deleted || Refuse(message, kTitle, SaleNotice::kError);
}

std::string LayawayController::HandOver(int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) {
    Refuse("Please select the layaway item you wish to hand over", kTitle);
    return {};
  }
  const Layaway item = items_[row];
  // Handing over needs the remaining balance to be within half the money tolerance; anything more
  // is refused with the amount still owed.
  if (item.Remaining() > money::kTolerance / 2) {
    Refuse(LayawayNotPaidMessage(item.Remaining()), kTitle);
    return {};
  }
  if (!questions_.Confirm("Hand " + item.Name + " over to " + customer_.DisplayName() +
                              "? It becomes a settled sale.",
                          "Hand Over")) {
    return {};
  }
  OrderSaveContext save;
  save.loggedInEmployeeId = context_.login.employeeKey;
  std::string orderKey, message;
  // The stored item becomes a settled order whose key comes back in orderKey; the list is reloaded
  // before the result is checked, so it matches the database on either outcome.
  const bool ok = HandOverLayaway(db_, item.wcsuid, save, orderKey, message);
  Reload();
  if (!ok) {
    Refuse("Error handing over the layaway item: " + message, "Database Error", SaleNotice::kError);
    return {};
  }
  OrderHeader order;
  // The receipt is printed by sale number, so the new order is read back for its NativeID; if that
  // read fails, nothing is printed and an empty number is returned.
  if (!OrderHeader::LoadByWcsuid(db_, order, orderKey)) return {};
  questions_.PrintReceipt(order.NativeID);
  return order.NativeID;
}

// --- One item's payments ------------------------------------------------------

bool LayawayController::ReadItem(const std::string& key, Layaway& item) {
  // A missing item also reloads the list, so the screen stops showing a row that is no longer
  // stored.
  if (key.empty() || !record::LoadByWcsuid(db_, item, key)) {
    Reload();
    return Refuse("Invalid Layaway Item ID", kTitle, SaleNotice::kError);
  }
  return true;
}

std::vector<OrderPayment> LayawayController::Payments(const std::string& itemKey) {
  record::RowList<OrderPayment> payments =
      record::LoadAll<OrderPayment>(db_, {{"LayawayItemID", itemKey}});
  if (payments.Failed()) {
    Refuse("The payments could not be read: " + payments.Failure(), "Layaway Payments",
           SaleNotice::kError);
  }
  // After a failed read the cashier is told, and the caller still receives whatever the row list
  // holds.
  return payments;
}

std::string LayawayController::PaymentsCaption(const std::string& itemKey) {
  Layaway item;
  // An item that cannot be read gives an empty caption, and nothing is told.
  if (!record::LoadByWcsuid(db_, item, itemKey)) return {};
  return "[" + money::Format(item.PaymentsTotal) + "] Payments / Remaining Balance = [" +
         money::Format(item.Remaining()) + "]";
}

bool LayawayController::AddPayment(const std::string& itemKey) {
  Layaway item;
  if (!ReadItem(itemKey, item)) return false;
  // No payment is taken once the remaining balance is within the money tolerance.
  if (item.Remaining() <= money::kTolerance) {
    return Refuse("This layway item has already been paid in full", "No balance is due");
  }
  // fill stamps the item and customer keys on every payment, and sets the employee and the date
  // only where the payments screen left them empty.
  auto fill = [this, &item](OrderPayment& payment) {
    payment.LayawayItemID = item.wcsuid;
    payment.CustomerID = item.CustomerID;
    if (payment.EmployeeID.empty()) payment.EmployeeID = context_.login.employeeKey;
    if (payment.PaymentDate.empty()) payment.PaymentDate = wcsClock::DateText(wcsClock::Now());
  };
  // A card charge is stored the moment the gateway takes it.
  auto storeCharge = [this, &fill](OrderPayment& payment, std::string& message) {
    fill(payment);
    std::string stamp;
    // A charge counts as stored only when StoreCharge reports exactly 1.
    return OrderPayment::StoreCharge(db_, payment, stamp, message) == 1;
  };
  auto dropCharge = [this](const OrderPayment& payment, std::string& message) {
    std::string stamp;
    // Dropping counts as done when DropCharge reports 1, or when it fails but leaves no message.
    return OrderPayment::DropCharge(db_, payment.wcsuid, stamp, message) == 1 || message.empty();
  };
  std::vector<OrderPayment> taken;
  if (!questions_.TakePayments(item.Remaining(), item.NativeID, storeCharge, dropCharge, taken)) {
    return false;
  }
  // The other tenders, all or nothing.
  std::string message;
  // Card payments already carry a key and are skipped; the remaining tenders are saved in one unit
  // of work, so a single failed save stores none of them, while the stored card charges remain.
  const int ok = UnitOfWork::Run(db_, message, [&] {
    for (OrderPayment& payment : taken) {
      if (!payment.wcsuid.empty()) continue;  // a card, stored already
      fill(payment);
      if (!OrderPayment::Save(db_, payment, message)) return false;
    }
    return true;
  });
  // Reloaded whatever the result, so the item's paid and remaining figures reflect what was
  // actually stored.
  Reload();
  if (!ok) {
    return Refuse("Error saving the new layway payment: " + message, "Database Error",
                  SaleNotice::kError);
  }
  return true;
}

bool LayawayController::DeletePayment(const std::string& itemKey, int row) {
  const std::vector<OrderPayment> payments = Payments(itemKey);
  if (row < 0 || row >= static_cast<int>(payments.size())) {
    return Refuse("Please select the payment yopu wish to delete", "Layaway Payments");
  }
  const OrderPayment& payment = payments[row];
  if (payment.wcsuid.empty()) {
    return Refuse("Error retrieving the selected payment id", "Layaway Payments",
                  SaleNotice::kError);
  }
  if (!questions_.Confirm("Are you sure you want to delete the selected payment?",
                          "Confirm Deletion")) {
    return false;
  }
  // A card payment goes only once the gateway gave its money back.
  wcsPaymentGatewayHelper& gateway =
      context_.gateway ? *context_.gateway : wcsPaymentGatewayHelper::Instance();
  std::string note, why;
  // If the gateway refuses to take the money back, the payment row stays and the gateway's reason
  // is shown.
  if (!gateway.TakeBack(payment, note, why)) {
    return Refuse(why, "Payment Processing Error", SaleNotice::kError);
  }
  if (!note.empty()) {
    // Noted at once: should the deletion fail, the card is not taken back
    // a second time.
    std::string noted;
    OrderPayment::RecordCancel(db_, payment.wcsuid, note, noted);
  }
  std::string message;
  // The list is reloaded whether or not the delete went through; a failure is reported with a
  // fixed message, not the database's.
  const bool deleted = OrderPayment::Delete(db_, payment.wcsuid, message);
  Reload();
  return deleted ||
         Refuse("Error deleting selected payment", "Layaway Payments", SaleNotice::kError);
}
