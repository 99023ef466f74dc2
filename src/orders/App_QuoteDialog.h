// The quote screen: the product search on the left, the quote's lines and
// figures on the right, the commands below. It lays them out and forwards
// every command to the quote controller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orders/ProductSearchPanel.h"
#include "orders/QuoteController.h"
#include "ui/wcsListView.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsWindow.h"

// What the quote screen asks of the program: the sale screen for a
// converted quote.
using QuoteSaleOpener = std::function<std::string(const SaleStart& start)>;

class App_QuotePanel : public wcsPanel, private QuoteQuestions {
 public:
  App_QuotePanel(QuoteContext context, QuoteSaleOpener openSale);

  QuoteController& Quote() { return quote_; }
  // Runs whenever the quote shown changes (the window's title follows it).
  void SetOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }

  // The commands, as the buttons run them.
  void AddToQuote(const Product& product);
  void Delete();
  void Run(bool (QuoteController::*command)());
  // Shows the quote as the controller holds it now.
  void Refresh();

 private:
  void Tell(const std::string& text, const std::string& title, SaleNotice kind) override;
  bool Confirm(const std::string& text, const std::string& title) override;
  SaleAnswer AskYesNoCancel(const std::string& text, const std::string& title) override;
  bool AskNumber(const std::string& title, const std::string& caption, std::string& typed) override;
  bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) override;
  bool ChooseQuote(const std::vector<QuoteListing>& quotes, std::string& key) override;
  std::string OpenSale(const SaleStart& start) override;
  bool OpenDocument(const std::string& path) override;
  void PrintDocument(const QuoteDocument& document) override;

  QuoteController quote_;
  QuoteSaleOpener openSale_;
  std::function<void()> onShown_;
  ProductSearchPanel* search_ = nullptr;
  wcsLabel* customer_ = nullptr;
  wcsLabel* state_ = nullptr;
  wcsListView* items_ = nullptr;
  wcsLabel* subtotal_ = nullptr;
  wcsLabel* discount_ = nullptr;
  wcsLabel* surcharge_ = nullptr;
  wcsLabel* total_ = nullptr;
  std::vector<wcsButton*> editing_;  // the commands a converted quote turns off
};

class App_QuoteDialog : public wcsDialog {
 public:
  App_QuoteDialog(QuoteContext context, QuoteSaleOpener openSale);
  App_QuotePanel& Panel() { return *panel_; }

 protected:
  // A changed quote asks "Confirm Save?" before the screen closes.
  bool CanClose() override;

 private:
  App_QuotePanel* panel_ = nullptr;
};
