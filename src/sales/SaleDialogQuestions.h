// The sale screen's answers to what the sale controller asks: message boxes,
// the number pad, pickers, the payments, over-payment and gift-certificate
// screens, the printers and the cash drawer.
#pragma once

#include "sales/SaleController.h"

class wcsComponent;

// The message boxes of a screen that sells (the sale screen, the quote
// screen): a message of its kind, a yes/no and a yes/no/cancel question.
void TellInBox(const std::string& text, const std::string& title, SaleNotice kind,
               wcsComponent* owner);
bool ConfirmInBox(const std::string& text, const std::string& title, wcsComponent* owner);
SaleAnswer AskInBox(const std::string& text, const std::string& title, wcsComponent* owner);

class SaleDialogQuestions : public SaleQuestions {
 public:
  SaleDialogQuestions(const SaleContext& context, wcsComponent& owner)
      : context_(context), owner_(owner) {}

  void Tell(const std::string& text, const std::string& title, SaleNotice kind) override;
  bool Confirm(const std::string& text, const std::string& title) override;
  SaleAnswer AskYesNoCancel(const std::string& text, const std::string& title) override;
  bool AskNumber(const std::string& title, const std::string& caption, std::string& typed) override;
  bool ChooseSerialNumber(const std::vector<ProductPart>& units, std::string& key) override;
  bool ChooseAddOns(const std::string& productName, const std::vector<ProductAddOn>& offered,
                    std::vector<ProductAddOn>& chosen) override;
  bool ChooseProduct(const std::string& title, const std::vector<Product>& products,
                     std::string& key) override;
  bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) override;
  bool ChoosePromotion(const std::vector<Promotion>& promotions, std::string& key) override;
  bool EditNote(const std::string& title, std::string& note) override;
  bool TakePayments(const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) override;
  bool AllocateOverPayment(double total, double paid, OverPaymentAnswer& answer) override;
  bool IssueGiftCertificate(const std::string& customerId, const std::string& customerName,
                            GiftCertificate& issued) override;
  void VoidUnsavedCards(std::vector<OrderPayment>& payments) override;
  void PrintReceipt(const std::string& orderNumber) override;
  bool PrintKitchenTicket(const KitchenTicket& ticket) override;
  void OpenCashDrawer() override;

 private:
  wcsPaymentGatewayHelper& Gateway();

  const SaleContext& context_;
  wcsComponent& owner_;
};
