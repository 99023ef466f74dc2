// The sale behind every screen that sells: the order being sold, its cart,
// the tenders not stored yet and the change stamp the order was loaded with.
// Each operation returns what became of it; questions to the cashier go
// through SaleQuestions, what differs between businesses through SalePolicy.
// Nothing here knows about windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"
#include "model/OrderSave.h"
#include "model/PeopleTables.h"
#include "sales/SaleCart.h"
#include "sales/SalePolicy.h"
#include "sales/SaleQuestions.h"
#include "screens/Login.h"

class wcsDatabase;
class wcsPaymentGatewayHelper;

// What the sale takes from the running program.
struct SaleContext {
  wcsDatabase* db = nullptr;
  // The logged-in employee's key ("0" for the administrator) and user name.
  std::string employeeId;
  std::string userName;
  // Who is logged in, for the permissions a command needs.
  CurrentLogin login;
  // What differs in this shop's business; none: the counter sale.
  const SalePolicy* policy = nullptr;
  // Whether stock moves at fulfilment (see OrderSaveContext).
  bool fulfilmentFlag = StockLeavesAtFulfilment();
  // Writes a line to the application log.
  std::function<void(const std::string&)> log;
  // The card gateway; none: the program's own.
  wcsPaymentGatewayHelper* gateway = nullptr;
};

// What became of a command.
struct SaleOutcome {
  enum Kind { kDone, kRefused, kCancelled };
  Kind kind = kDone;
  bool Done() const { return kind == kDone; }
  static SaleOutcome Ok() { return {}; }
  static SaleOutcome Cancelled() { return {kCancelled}; }
  // Refused; the cashier was told why.
  static SaleOutcome Refused() { return {kRefused}; }
};

// One line of a sale started from elsewhere (a quote, a layaway, an
// appointment, a table).
struct SaleLineSpec {
  std::string productId;
  int quantity = 1;
  // The unit price; negative: the product's own.
  double price = -1;
  double discountRate = 0;
};

// A sale started from given lines.
struct SaleStart {
  std::vector<SaleLineSpec> lines;
  std::string orderType;
  std::string referenceId, referenceType;
  std::string customerId;
  double surcharge = 0;
  // Written with the order's first save, in its transaction (the quote the
  // order is made from marked as converted); false refuses that save.
  std::function<bool(wcsDatabase& db, const OrderHeader& saved, std::string& message)> firstSave;
};

// A line of the customer's history on the sale screen.
struct SaleHistoryLine {
  std::string date;  // as the shop shows dates
  std::string name;
  std::string quantity;
  std::string unitPrice;
  std::string itemType;
  std::string productId;
  bool service = false;
};

class SaleController {
 public:
  // `cart` is the cart the screen shows (the controller's own when null).
  SaleController(SaleContext context, SaleQuestions& questions, SaleCart* cart = nullptr);

  // --- The order ------------------------------------------------------------
  // A new empty order of the type and for the object that opened it.
  void StartNew(std::string orderType, std::string referenceId, std::string referenceType);
  // A new order filled from the given lines, as a cashier would ring them.
  SaleOutcome StartFrom(const SaleStart& start);
  // Loads a stored order with its lines, payments and change stamp.
  SaleOutcome Load(const std::string& key);
  const OrderHeader& Order() const { return order_; }
  SaleCart& Cart() { return *cart_; }
  const SaleCart& Cart() const { return *cart_; }
  const std::string& CustomerName() const { return customerName_; }
  bool IsEditable() const { return editable_; }
  bool IsPayable() const { return payable_; }
  bool IsWalkIn() const;
  // Unsaved changes: the cart's, or tenders taken and not stored yet.
  bool IsDirty() const;
  // What is left to pay (negative: owed back).
  double Balance() const;
  double NetPaid() const;
  // The window's title and the caption over the cart.
  std::string Title() const;
  std::string Caption() const;
  const SalePolicy& Policy() const { return *policy_; }
  // The change handed back by the last save (0 when none).
  double LastChange() const { return lastChange_; }
  // Moves on whenever another order is shown or the customer changes.
  int Version() const { return version_; }
  // Runs after every successful save.
  void SetOnSaved(std::function<void()> onSaved) { onSaved_ = std::move(onSaved); }

  // --- Lines ----------------------------------------------------------------
  SaleOutcome AddBySku(const std::string& typed);
  SaleOutcome AddByName(const std::string& typed);
  // Adds one of a product by its key.
  SaleOutcome AddProduct(const std::string& productId, int quantity = 1);
  // Adds a product already read; with `returnPrice` a return at that price.
  SaleOutcome AddLine(const Product& product, int quantity, const double* returnPrice = nullptr,
                      const std::string& giftCertificateId = {});
  // Every product or service, for a lookup.
  std::vector<Product> Lookup(bool services);
  SaleOutcome AddFromLookup(bool services, const std::string& productId);
  // A line of the customer's history added again, after asking.
  SaleOutcome AddFromHistory(const SaleHistoryLine& line);
  SaleOutcome ReturnItem(const std::string& productId, const std::string& typedPrice);
  SaleOutcome ChangePrice(int row, const std::string& typedPrice);
  SaleOutcome ChangeQuantity(int row, const std::string& typedQuantity);
  SaleOutcome AddModifier(int row);
  // A line the cashier deleted from the cart: its new certificate goes too.
  void LineRemoved(const CartRow& row);
  SaleOutcome SellGiftCard();

  // --- Order figures ------------------------------------------------------
  SaleOutcome ApplyDiscount(const std::string& typedRate);
  SaleOutcome ApplyPromotion(int row);
  SaleOutcome AddSurcharge(const std::string& typedAmount);

  // --- Customer -----------------------------------------------------------
  std::vector<Customer> Customers();
  SaleOutcome SelectCustomer(const std::string& key);
  SaleOutcome SelectWalkIn();
  // A customer chosen before the sale opened.
  void SetCustomer(const std::string& key, const std::string& name);
  // The customer typed under "NEW CUSTOMER", saved with the order.
  void SetNewCustomer(const Customer& typed) { newCustomer_ = typed; }
  SaleOutcome EditCustomerNote();
  // The customer's past lines at this location, newest first.
  std::vector<SaleHistoryLine> History(bool& failed);

  // --- Saving -------------------------------------------------------------
  // The save shared by Pay, Hold and Close, Settle Order and the close check.
  SaleOutcome Save(bool settle);
  // Takes what is left to pay, then saves (and settles unless the business
  // allows part payments). `closes` tells whether the screen should close.
  SaleOutcome Pay(bool& closes);
  // Saves as "New"; tells the cashier the order's number.
  SaleOutcome Hold();
  SaleOutcome Settle();
  SaleOutcome Void();
  SaleOutcome Print();
  // The close check: unsaved changes ask "Save changes?" (yes saves, no
  // drops what was not stored). True when the screen may close.
  bool CloseCheck();

 private:
  SaleOutcome Refuse(const std::string& text, const std::string& title = {},
                     SaleNotice kind = SaleNotice::kWarning);
  SaleOutcome Check(bool allowed);
  bool MayDiscount();
  void SetFlagsFromStatus();
  SaleOutcome ResolveCustomer();
  bool AllocateOverPayment(OrderHeader& order, double& change);
  bool TakeBackStoredCards();
  void DropUnsavedCards();
  void DeleteNewGiftCertificates();
  SaleOutcome AfterSave(OrderHeader& order, bool settled, bool paidInFull, double change,
                        bool takesCash);
  bool ReadFigure(const std::string& typed, const std::string& title, const std::string& caption,
                  double& value);
  OrderSaveContext SaveContext() const;
  std::string Today() const;
  void Log(const std::string& line) const;
  wcsPaymentGatewayHelper& Gateway();
  bool StoreCharge(OrderPayment& payment, std::string& message);
  bool DropCharge(const OrderPayment& payment, std::string& message);

  SaleContext context_;
  // What the order's first save writes besides it (see SaleStart).
  std::function<bool(wcsDatabase&, const OrderHeader&, std::string&)> firstSave_;
  wcsDatabase& db_;
  SaleQuestions& questions_;
  const SalePolicy* policy_;
  SaleCart ownCart_;
  SaleCart* cart_;
  OrderHeader order_;
  std::string loadedStamp_;  // the stored order's change stamp when loaded
  std::string customerName_;
  Customer newCustomer_;
  StoreTaxRates rates_;
  bool editable_ = true;
  bool payable_ = true;
  bool busy_ = false;
  double lastChange_ = 0;
  int version_ = 0;
  std::function<void()> onSaved_;
};
