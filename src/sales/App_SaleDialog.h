// The sale screen: lays out the code and name fields, the category and item
// buttons, the customer's history, the cart and the commands, and forwards
// every command to the sale controller, which does the work.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sales/SaleController.h"
#include "sales/SaleDialogQuestions.h"
#include "sales/wcsRestaurantSalesReceipt.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class wcsTabPanel;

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
  // Starts a new order from given lines (a quote, a layaway, a table).
  bool StartFrom(const SaleStart& start);

  // The order's key once saved (empty until then).
  const std::string& SavedKey() const { return sale_->Order().wcsuid; }
  const OrderHeader& Order() const { return sale_->Order(); }
  bool IsEditable() const { return sale_->IsEditable(); }
  bool IsPayable() const { return sale_->IsPayable(); }
  bool IsDirty() const { return sale_->IsDirty(); }
  SaleController& Sale() { return *sale_; }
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
  // The save shared by the saving commands; true when the order was saved.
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
  void BuildTop(const SaleScreenWords& words);
  void BuildSide(wcsTabPanel& side);
  void BuildCommands(const SaleScreenWords& words);
  void BuildCategories(wcsPanel& strip);
  void ShowCategory(const std::string& categoryId);
  // Shows the order as the controller holds it now.
  void Refresh();
  void ShowFlags();
  void ShowCustomer();
  void ShowHistory();
  void AddFromHistory(bool services, int row);
  // The selected cart line; -1 (after saying so) when none is selected.
  int SelectedLine();
  // Takes the new customer's fields into the sale.
  void TakeNewCustomer();
  // After a command: the screen follows, the code field takes the focus.
  bool After(const SaleOutcome& outcome);
  // After a save: the listener hears of it.
  bool AfterSave(const SaleOutcome& outcome);
  void FocusCode();

  SaleContext context_;
  SaleDialogQuestions questions_;
  std::unique_ptr<SaleController> sale_;
  App_SaleDialogListener* listener_ = nullptr;
  std::vector<SaleHistoryLine> serviceHistory_, productHistory_;
  int historyVersion_ = -1;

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
  wcsListView* serviceList_ = nullptr;
  wcsListView* productList_ = nullptr;
  std::vector<wcsButton*> lineButtons_;  // the commands that follow the editable flag
};
