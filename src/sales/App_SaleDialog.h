// The sale screen: a cashier builds one order, picks its customer, adds
// products by SKU, by name, from the category buttons or the lookups, changes
// quantities, prices, discounts and the surcharge, and saves, holds, settles
// or voids the order. Nothing reaches the database until the order is saved;
// every save is the all-or-nothing order save.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"
#include "model/OrderSave.h"
#include "model/PeopleTables.h"
#include "sales/wcsRestaurantSalesReceipt.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsPaymentGatewayHelper;

// The business the program serves decides a few words and buttons.
enum class SaleVertical { kRestaurant, kWholesale, kCellphone, kOther };

// What the sale screen takes from the running program.
struct SaleContext {
  wcsDatabase* db = nullptr;
  // The logged-in employee's key ("0" for the administrator) and user name.
  std::string employeeId;
  std::string userName;
  SaleVertical vertical = SaleVertical::kOther;
  // Whether stock moves at fulfilment (see OrderSaveContext).
  bool fulfilmentFlag = false;
  // Writes a line to the application log.
  std::function<void(const std::string&)> log;
  // The card gateway; none: the program's own.
  wcsPaymentGatewayHelper* gateway = nullptr;
  // Lets the cashier choose the modifiers of the line of that name (the
  // restaurant's); false when nothing was chosen.
  std::function<bool(const std::string& lineName, std::vector<OrderDetailAddOn>& chosen,
                     wcsComponent* owner)>
      chooseModifiers;
};

// Told after every successful save (restaurant tables bind the order).
class App_SaleDialogListener {
 public:
  virtual ~App_SaleDialogListener() = default;
  virtual void OrderSaved(const std::string& key, const std::string& number) = 0;
};

class App_SaleDialog : public wcsDialog {
 public:
  // A new order of the type ("DineIn", "Pickup" or "Delivery"; anything else
  // is "Pickup") for the object that opened it.
  App_SaleDialog(SaleContext context, const std::string& orderType = {},
                 const std::string& referenceId = {}, const std::string& referenceType = {});

  // Loads a stored order into the screen after the close check; false (and
  // a message) when it cannot be read.
  bool LoadOrder(const std::string& key);
  // Starts a new empty order after the close check.
  bool StartNewOrder();

  // The order's key once saved (empty until then).
  const std::string& SavedKey() const { return order_.wcsuid; }
  const OrderHeader& Order() const { return order_; }
  bool IsEditable() const { return editable_; }
  bool IsPayable() const { return payable_; }
  // Unsaved changes: the cart's, or tenders taken and not saved yet.
  bool IsDirty() const;
  wcsRestaurantSalesReceipt& Receipt() { return *receipt_; }
  void SetListener(App_SaleDialogListener* listener) { listener_ = listener; }

  // The cashier's commands, as the buttons run them.
  bool AddBySku(const std::string& sku);
  bool AddByName(const std::string& name);
  bool AddProduct(const std::string& productId, int quantity = 1);
  void ReturnItem();
  void LookupProduct(bool services);
  void ChangePrice();
  void AddModifier();
  // The selected line's quantity on the number pad.
  void ChangeQuantity();
  void ApplyDiscount();
  void AddSurcharge();
  void ApplyPromotion();
  void SelectCustomer();
  void SelectWalkIn();
  // Starts the order for a customer chosen before the screen opened.
  void SetCustomer(const std::string& key, const std::string& name);
  void CustomerNote();
  void SellGiftCard();
  // The save shared by Pay, Hold and Close, Settle Order and the close
  // check; true when the order was saved.
  bool Save(bool settle);
  void Pay();
  void HoldAndClose();
  void SettleOrder();
  void Void();
  void Print();

 protected:
  // The close check: unsaved changes ask "Save changes?".
  bool CanClose() override;

 private:
  void Build();
  void BuildCategories(wcsPanel& strip);
  void ShowCategory(const std::string& categoryId);
  // Adds a product line; `returnPrice` set makes it a return at that price.
  bool AddLine(const Product& product, int quantity, const double* returnPrice = nullptr,
               const std::string& giftCertificateId = {});
  void SetFlagsFromStatus();
  void Refresh();
  // The selected cart line; -1 (after saying so) when none is selected.
  int SelectedLine();
  void ShowCustomer();
  double Balance() const;
  double NetPaid() const { return order_.NetPaid(); }
  wcsPaymentGatewayHelper& Gateway();
  // Voids the card payments charged for this order that were never saved.
  void VoidUnsavedCards();
  // Voids at the gateway the stored card payments of the order before the
  // order itself is voided; false (and a message) when one will not void.
  bool VoidStoredCards();
  // Splits an over-payment into a tip and change; false when the cashier
  // cancelled. The change goes into the order's refunds.
  bool AllocateOverPayment(OrderHeader& order, double& change);
  bool IsWalkIn() const { return order_.CustomerID == Customer::kWalkInKey; }
  // Shows a message under this screen's title.
  void Tell(const std::string& text, int icon = 0);
  // The typed figure of a number pad prompt, or false (with a message).
  bool AskFigure(const std::string& title, const std::string& caption, double& value,
                 const std::string& start = {});
  // Runs a saving command once: pressed again while it runs does nothing.
  bool RunOnce(const std::function<bool()>& command);
  void DeleteNewGiftCertificates();
  void FocusCode();
  // Fills the customer's service and product history (none for the walk-in
  // customer or without a customer).
  void ShowHistory();
  // A double click on a history row: asks, then adds the product.
  void AddFromHistory(bool services, int row);

  SaleContext context_;
  OrderHeader order_;
  std::string loadedStamp_;  // the stored order's change stamp when loaded
  std::string customerName_;
  // The store's tax rates, read when the order starts or is opened.
  StoreTaxRates rates_;
  bool editable_ = true;
  bool payable_ = true;
  bool busy_ = false;
  App_SaleDialogListener* listener_ = nullptr;

  wcsRestaurantSalesReceipt* receipt_ = nullptr;
  wcsTextField* code_ = nullptr;
  wcsTextField* name_ = nullptr;
  wcsTextField* newCustomerName_ = nullptr;
  wcsTextField* newCustomerAddress1_ = nullptr;
  wcsTextField* newCustomerAddress2_ = nullptr;
  wcsTextField* newCustomerTelephone_ = nullptr;
  wcsLabel* caption_ = nullptr;
  wcsLabel* customer_ = nullptr;
  wcsLabel* productCount_ = nullptr;
  wcsLabel* serviceCount_ = nullptr;
  wcsLabel* balanceCaption_ = nullptr;
  wcsLabel* balance_ = nullptr;
  wcsPanel* items_ = nullptr;
  wcsListView* serviceHistory_ = nullptr;
  wcsListView* productHistory_ = nullptr;
  std::vector<std::string> serviceHistoryProducts_, productHistoryProducts_;
  std::vector<wcsButton*> lineButtons_;  // the commands that follow the editable flag
};
