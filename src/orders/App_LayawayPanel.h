// The layaway screen: the selected customer with their note, the product
// search, the customer's "LAYAWAY ITEMS" with a payments button on each row,
// and the item commands. It lays them out and forwards every command to the
// layaway controller. App_LayawayPanelPaymentsDialog shows one item's
// payments.
#pragma once

#include <string>

#include "orders/LayawayController.h"
#include "orders/ProductSearchPanel.h"
#include "ui/wcsGrid.h"
#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class App_LayawayPanel : public wcsPanel, private LayawayQuestions {
 public:
  explicit App_LayawayPanel(LayawayContext context);

  LayawayController& Layaway() { return layaway_; }
  // The commands, as the buttons run them.
  void PlaceOnLayaway(const Product& product);
  void ShowItemPayments(int row);
  void DeleteItem();
  void HandOver();
  void SelectCustomer();
  void SaveNote();
  // Shows the customer and the items as the controller holds them now.
  void Refresh();

 private:
  void Tell(const std::string& text, const std::string& title, SaleNotice kind) override;
  bool Confirm(const std::string& text, const std::string& title) override;
  bool AskNumber(const std::string& title, const std::string& caption, std::string& typed) override;
  bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) override;
  bool TakePayments(double due, const std::string& invoice,
                    const std::function<bool(OrderPayment&, std::string&)>& storeCharge,
                    const std::function<bool(const OrderPayment&, std::string&)>& dropCharge,
                    std::vector<OrderPayment>& taken) override;
  void PrintReceipt(const std::string& orderNumber) override;

  LayawayContext context_;
  LayawayController layaway_;
  wcsLabel* name_ = nullptr;
  wcsLabel* address_ = nullptr;
  wcsLabel* city_ = nullptr;
  wcsLabel* telephone_ = nullptr;
  wcsLabel* email_ = nullptr;
  wcsTextField* note_ = nullptr;
  wcsGrid* items_ = nullptr;
};

class App_LayawayPanelPaymentsDialog : public wcsDialog {
 public:
  App_LayawayPanelPaymentsDialog(LayawayController& layaway, std::string itemKey);
  void Refresh();

 private:
  LayawayController& layaway_;
  std::string itemKey_;
  wcsLabel* caption_ = nullptr;
  wcsListView* payments_ = nullptr;
};

class App_LayawayDialog : public wcsDialog {
 public:
  explicit App_LayawayDialog(LayawayContext context);
  App_LayawayPanel& Panel() { return *panel_; }

 private:
  App_LayawayPanel* panel_ = nullptr;
};
