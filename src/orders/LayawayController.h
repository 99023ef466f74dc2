// The layaway behind the layaway screen: the selected customer with their
// note, their items on layaway, each item's payments, and the hand-over of
// an item paid in full. The cashier is asked and told through
// LayawayQuestions; nothing here knows about windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "orders/OpenOrders.h"
#include "sales/SaleQuestions.h"
#include "screens/Login.h"

class wcsDatabase;
class wcsPaymentGatewayHelper;

class LayawayQuestions {
 public:
  virtual ~LayawayQuestions() = default;
  virtual void Tell(const std::string& text, const std::string& title, SaleNotice kind) = 0;
  virtual bool Confirm(const std::string& text, const std::string& title) = 0;
  virtual bool AskNumber(const std::string& title, const std::string& caption,
                         std::string& typed) = 0;
  virtual bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) = 0;
  // The payments screen for `due` of the item: the tenders taken (a card
  // charge already stored through `storeCharge`, which sets its key).
  virtual bool TakePayments(
      double due, const std::string& invoice,
      const std::function<bool(OrderPayment&, std::string&)>& storeCharge,
      const std::function<bool(const OrderPayment&, std::string&)>& dropCharge,
      std::vector<OrderPayment>& taken) = 0;
  // Prints the receipt of the sale with this number.
  virtual void PrintReceipt(const std::string& orderNumber) = 0;
};

struct LayawayContext {
  wcsDatabase* db = nullptr;
  CurrentLogin login;
  // The card gateway; none: the program's own.
  wcsPaymentGatewayHelper* gateway = nullptr;
};

inline constexpr const char* kLayawayItems = "LAYAWAY ITEMS";
inline constexpr const char* kItemPayments = "SELECTED LAYAWAY ITEM PAYMENTS";

class LayawayController {
 public:
  LayawayController(LayawayContext context, LayawayQuestions& questions);

  // --- The customer ---------------------------------------------------------
  const Customer& SelectedCustomer() const { return customer_; }
  bool HasCustomer() const { return !customer_.wcsuid.empty(); }
  // Shows this customer and their items; false when they cannot be read.
  bool SetCustomer(const std::string& key);
  bool SelectCustomer();
  bool SaveNote(const std::string& note);
  // "City/State/Zip:" as the panel shows it.
  std::string CityLine() const;

  // --- Items ----------------------------------------------------------------
  const std::vector<Layaway>& Items() const { return items_; }
  // The rows of "LAYAWAY ITEMS": name, unit price, quantity, total, payments.
  std::vector<std::vector<std::string>> Rows() const;
  ProductMatches Find(const std::string& sku, const std::string& description);
  bool PlaceOnLayaway(const Product& product);
  bool DeleteItem(int row);
  // Hands the item over when it is paid in full: a settled sale of it, its
  // receipt printed. The number of the sale, empty when refused.
  std::string HandOver(int row);

  // --- One item's payments --------------------------------------------------
  std::vector<OrderPayment> Payments(const std::string& itemKey);
  // "[paid] Payments / Remaining Balance = [remaining]".
  std::string PaymentsCaption(const std::string& itemKey);
  bool AddPayment(const std::string& itemKey);
  bool DeletePayment(const std::string& itemKey, int row);

 private:
  bool Refuse(const std::string& text, const std::string& title,
              SaleNotice kind = SaleNotice::kWarning);
  bool Reload();
  // The stored item, read again; false (after saying so) when it is gone.
  bool ReadItem(const std::string& key, Layaway& item);

  LayawayContext context_;
  wcsDatabase& db_;
  LayawayQuestions& questions_;
  Customer customer_;
  std::vector<Layaway> items_;
};
