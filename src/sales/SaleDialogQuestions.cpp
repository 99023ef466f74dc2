/*
 * SaleDialogQuestions answers the sale's questions with the program's own dialogs and message
 * boxes, each shown over `owner_`. `context_` supplies the database, the logged-in employee, the
 * log, the policy and the card gateway that those dialogs need. Each Choose method fills a record
 * selector with rows keyed by the record's wcsuid and hands back the chosen key. The message-box
 * helpers are free functions taking an owner, so they can be called without a SaleDialogQuestions.
 */
#include "sales/SaleDialogQuestions.h"

#include "cash/CashDrawer.h"
#include "payments/App_GiftCertificate.h"
#include "payments/App_OrderPaymentsDialog.h"
#include "payments/App_OverPaymentAllocationDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "printing/SaleReceipt.h"
#include "sales/ProductAddOnsDialog.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsToolkit.h"

namespace {

// Any kind other than error or information, kWarning included, gets the exclamation icon.
int IconOf(SaleNotice kind) {
  switch (kind) {
    case SaleNotice::kError:
      return wcsICON_ERROR;
    case SaleNotice::kInformation:
      return wcsICON_INFORMATION;
    default:
      return wcsICON_EXCLAMATION;
  }
}

}  // namespace

// The context's gateway when one was given, otherwise the program-wide instance; TakePayments and
// VoidUnsavedCards both go through it, so charges and voids reach the same gateway.
wcsPaymentGatewayHelper& SaleDialogQuestions::Gateway() {
  return context_.gateway ? *context_.gateway : wcsPaymentGatewayHelper::Instance();
}

void TellInBox(const std::string& text, const std::string& title, SaleNotice kind,
               wcsComponent* owner) {
  wcsMessageBox(text, title, wcsMB_OK, IconOf(kind), owner);
}

// Only Yes gives true; No, or any other answer the box returns, counts as a refusal.
bool ConfirmInBox(const std::string& text, const std::string& title, wcsComponent* owner) {
  return wcsMessageBox(text, title, wcsMB_YESNO, wcsICON_QUESTION, owner) == wcsIDYES;
}

// Anything but Yes or No, closing the box included, is treated as Cancel.
SaleAnswer AskInBox(const std::string& text, const std::string& title, wcsComponent* owner) {
  switch (wcsMessageBox(text, title, wcsMB_YESNOCANCEL, wcsICON_QUESTION, owner)) {
    case wcsIDYES:
      return SaleAnswer::kYes;
    case wcsIDNO:
      return SaleAnswer::kNo;
    default:
      return SaleAnswer::kCancel;
  }
}

void SaleDialogQuestions::Tell(const std::string& text, const std::string& title, SaleNotice kind) {
  TellInBox(text, title, kind, &owner_);
}

bool SaleDialogQuestions::Confirm(const std::string& text, const std::string& title) {
  return ConfirmInBox(text, title, &owner_);
}

SaleAnswer SaleDialogQuestions::AskYesNoCancel(const std::string& text, const std::string& title) {
  return AskInBox(text, title, &owner_);
}

bool SaleDialogQuestions::AskNumber(const std::string& title, const std::string& caption,
                                    std::string& typed) {
  return wcsAskNumber(title, caption, typed, &owner_);
}

// Rows are keyed by the unit's wcsuid, so `key` receives that record key, not the serial number
// shown in the first column.
bool SaleDialogQuestions::ChooseSerialNumber(const std::vector<ProductPart>& units,
                                             std::string& key) {
  wcsRecordSelector selector("Select Serial Number", {"Serial Number", "In Stock"});
  for (const ProductPart& part : units) {
    selector.AddRow(part.wcsuid, {part.SerialNumber, flag::IsYes(part.IsInStock) ? "Yes" : "No"});
  }
  return selector.Choose(key, &owner_);
}

bool SaleDialogQuestions::ChooseAddOns(const std::string& productName,
                                       const std::vector<ProductAddOn>& offered,
                                       std::vector<ProductAddOn>& chosen) {
  ProductAddOnsDialog dialog(productName, offered);
  return dialog.Choose(chosen, &owner_);
}

// `key` receives the product's wcsuid; the title is the caller's, so the same selector serves both
// product and service lookups.
bool SaleDialogQuestions::ChooseProduct(const std::string& title,
                                        const std::vector<Product>& products, std::string& key) {
  wcsRecordSelector selector(title, {"SKU", "Name", "Price"});
  for (const Product& p : products) {
    selector.AddRow(p.wcsuid, {p.Sku, p.Name, money::Format(p.Price)});
  }
  return selector.Choose(key, &owner_);
}

bool SaleDialogQuestions::ChooseCustomer(const std::vector<Customer>& customers, std::string& key) {
  wcsRecordSelector selector("Select Customer", {"Name", "Address", "Telephone"});
  for (const Customer& c : customers)
    selector.AddRow(c.wcsuid, {c.Name, c.AddressLine1, c.Telephone});
  return selector.Choose(key, &owner_);
}

// The rate is shown with FormatPlain, while product prices above use money::Format.
bool SaleDialogQuestions::ChoosePromotion(const std::vector<Promotion>& promotions,
                                          std::string& key) {
  wcsRecordSelector selector("Apply Promotion", {"Number", "Name", "Rate"});
  for (const Promotion& p : promotions) {
    selector.AddRow(p.wcsuid,
                    {p.PromotionNumber, p.PromotionName, money::FormatPlain(p.DiscountRate)});
  }
  return selector.Choose(key, &owner_);
}

// `note` is overwritten only when the prompt is accepted; on cancel it keeps what was passed in.
bool SaleDialogQuestions::EditNote(const std::string& title, std::string& note) {
  std::vector<wcsPromptField> fields{{"Customer Note:", note}};
  if (!wcsPrompt(title, fields, &owner_)) return false;
  note = fields[0].value;
  return true;
}

// The request is the ask plus the employee and log from the context; storeCharge and dropCharge
// are passed through so the dialog stores and drops card charges through the caller's callbacks.
bool SaleDialogQuestions::TakePayments(const SalePaymentsAsk& ask,
                                       std::vector<OrderPayment>& taken) {
  PaymentsRequest request;
  request.totalDue = ask.totalDue;
  request.payments = ask.payments;
  request.refunded = ask.refunded;
  request.fullPayment = ask.fullPayment;
  request.employeeId = context_.employeeId;
  request.invoiceNumber = ask.invoiceNumber;
  request.numberOrder = ask.numberOrder;
  request.storeCharge = ask.storeCharge;
  request.dropCharge = ask.dropCharge;
  request.log = context_.log;
  App_OrderPaymentsDialog payments(*context_.db, Gateway(), std::move(request));
  return payments.Collect(taken, &owner_);
}

// `answer` is written only when the dialog is accepted; on false it is left exactly as passed.
bool SaleDialogQuestions::AllocateOverPayment(double total, double paid,
                                              OverPaymentAnswer& answer) {
  App_OverPaymentAllocationDialog dialog(*context_.db, total, paid);
  OverPaymentSplit split;
  if (!dialog.Allocate(split, &owner_)) return false;
  answer.tip = split.tip;
  answer.tipEmployeeId = split.tipEmployeeId;
  answer.refund = split.refund;
  return true;
}

// `issued` is replaced only when Issue succeeds.
bool SaleDialogQuestions::IssueGiftCertificate(const std::string& customerId,
                                               const std::string& customerName,
                                               GiftCertificate& issued) {
  App_GiftCertificate entry(*context_.db, customerId, customerName, context_.employeeId);
  if (!entry.Issue(&owner_)) return false;
  issued = entry.Issued();
  return true;
}

void SaleDialogQuestions::VoidUnsavedCards(std::vector<OrderPayment>& payments) {
  VoidNewCardPayments(Gateway(), payments, context_.log, &owner_);
}

// The restaurant layout is used only when a policy exists and asks for it; with no policy the
// counter receipt prints.
void SaleDialogQuestions::PrintReceipt(const std::string& orderNumber) {
  const bool restaurant = context_.policy && context_.policy->RestaurantReceipt();
  PrintSaleReceipt(*context_.db, orderNumber, restaurant, &owner_);
}

bool SaleDialogQuestions::PrintKitchenTicket(const KitchenTicket& ticket) {
  // The leading :: calls the free function of the same name instead of recursing into this member.
  return ::PrintKitchenTicket(ticket, &owner_);
}

void SaleDialogQuestions::OpenCashDrawer() {
  // A drawer set up to open when an invoice is paid opens for the cash.
  CashDrawerSettings drawer;
  // When the settings cannot be read the drawer stays shut, as it does when it is not set to open
  // on payment.
  if (ReadCashDrawerSettings(drawer) && drawer.openWhenPaid) {
    ::OpenCashDrawer("", "", {context_.userName, context_.employeeId}, &owner_);
  }
}
