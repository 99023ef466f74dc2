// What the sale controller asks the cashier and the devices of the till: the
// sale screen answers it with its dialogs, tests answer it from a script. Each
// question returns false when the cashier cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/OrderHeaderTables.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "printing/CustomerReceipt.h"

// How a message looks: a warning, an error, or plain information.
enum class SaleNotice { kWarning, kError, kInformation };
// The answer to a yes/no/cancel question.
enum class SaleAnswer { kYes, kNo, kCancel };

// The tenders the payments screen is asked to take for an order.
struct SalePaymentsAsk {
  double totalDue = 0;
  // The order's tenders so far (stored ones carry their key).
  std::vector<OrderPayment> payments;
  // Money already handed back against the order (its change).
  double refunded = 0;
  // Whether the screen may only close with the whole amount paid.
  bool fullPayment = true;
  std::string invoiceNumber;
  // Stores the order (held) when it has no number yet; its number, or empty
  // when it could not be stored.
  std::function<std::string()> numberOrder;
  // Stores a card charge with the held order the moment the gateway approved
  // it, and takes a stored one back out when the card was voided.
  std::function<bool(OrderPayment& payment, std::string& message)> storeCharge;
  std::function<bool(const OrderPayment& payment, std::string& message)> dropCharge;
};

// How the cashier split tenders beyond the total.
struct OverPaymentAnswer {
  double tip = 0;
  std::string tipEmployeeId;
  double refund = 0;
};

class SaleQuestions {
 public:
  virtual ~SaleQuestions() = default;

  // A message with an OK button.
  virtual void Tell(const std::string& text, const std::string& title, SaleNotice kind) = 0;
  // A yes/no question; true for yes.
  virtual bool Confirm(const std::string& text, const std::string& title) = 0;
  virtual SaleAnswer AskYesNoCancel(const std::string& text, const std::string& title) = 0;
  // A figure typed on the number pad, as typed.
  virtual bool AskNumber(const std::string& title, const std::string& caption,
                         std::string& typed) = 0;
  // Picks one serial-numbered unit of a product (its ProductPart key).
  virtual bool ChooseSerialNumber(const std::vector<ProductPart>& units, std::string& key) = 0;
  // Picks the add-ons of a product among those it offers.
  virtual bool ChooseAddOns(const std::string& productName,
                            const std::vector<ProductAddOn>& offered,
                            std::vector<ProductAddOn>& chosen) = 0;
  // Picks a product among several that match (its key).
  virtual bool ChooseProduct(const std::string& title, const std::vector<Product>& products,
                             std::string& key) = 0;
  // Picks one of the customers whose name matches the typed one; false (or an
  // empty key) saves the typed customer as a new one.
  virtual bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) = 0;
  // Picks a promotion (its key).
  virtual bool ChoosePromotion(const std::vector<Promotion>& promotions, std::string& key) = 0;
  // Edits a customer's note.
  virtual bool EditNote(const std::string& title, std::string& note) = 0;
  // Takes the tenders of an order on the payments screen.
  virtual bool TakePayments(const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) = 0;
  // Splits tenders beyond the total into a tip and change.
  virtual bool AllocateOverPayment(double total, double paid, OverPaymentAnswer& answer) = 0;
  // Issues a gift certificate for the customer.
  virtual bool IssueGiftCertificate(const std::string& customerId, const std::string& customerName,
                                    GiftCertificate& issued) = 0;
  // Voids at the gateway the card charges of the list that are not stored;
  // those voided leave the list, the others are named to the cashier.
  virtual void VoidUnsavedCards(std::vector<OrderPayment>& payments) = 0;

  // The till's devices.
  virtual void PrintReceipt(const std::string& orderNumber) = 0;
  // True when the ticket printed.
  virtual bool PrintKitchenTicket(const KitchenTicket& ticket) = 0;
  virtual void OpenCashDrawer() = 0;
};
