// Payments and what surrounds them: payments received against orders and
// layaway items, the payment methods and card gateway accounts, returns and
// refunds, layaway items, gift certificates and order fulfilment.
#pragma once

#include <string>

#include "model/Record.h"

// The stored words of the payment types the program itself tells apart.
inline constexpr const char* kCashType = "Cash";
inline constexpr const char* kGiftCardType = "GiftCard";
inline constexpr const char* kCreditCardType = "CreditCard";
// The card gateway's reply code (GatewayStatusCode) of a charge it holds for
// review: not money received until the gateway approves it.
inline constexpr const char* kHeldForReviewCode = "4";
// The card gateway's reply code of a charge it approved.
inline constexpr const char* kApprovedCode = "1";
// The refusal of an approval that is none (RecordApproval).
inline constexpr const char* kChargeNotApproved =
    "The card gateway has not approved this payment, so it still does not count as paid.";
// The refusal of a charge stored against an order that was voided meanwhile.
inline constexpr const char* kChargeOnVoidedOrder =
    "This order has been voided and cannot be changed";
// The notes of the refunds the order screens write.
inline constexpr const char* kChangeRefundNote = "Change Amount";
inline constexpr const char* kVoidRefundNote = "Order Voided";

// One payment received, against an order or (with an empty OrderID) a
// layaway item. The gateway columns keep a card gateway's answer.
struct OrderPayment {
  std::string wcsuid, NativeID;
  std::string OrderID;
  std::string LayawayItemID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string PaymentType;
  std::string PaymentMethodName;
  std::string PaymentReferenceNo;
  std::string PaymentDate;
  std::string GatewayTransactionID;
  std::string GatewayAuthorizationCode;
  std::string GatewayCancelAuthorizationCode;
  std::string GatewayStatusCode;
  std::string GatewayErrorText;
  std::string GatewayAuthorizationType;
  std::string GatewayID;
  double PaymentAmount = 0;

  static const TableDescriptor<OrderPayment>& Descriptor();
  // A card charge the gateway holds for review: it does not count as paid.
  bool IsHeldForReview() const;
  // What the payment counts for as money received: its amount to the cent,
  // or 0 while the gateway holds it for review. Balances and payments totals
  // count this (a held charge moves them once RecordApproval approves it).
  double AmountPaid() const;
  // The SQL condition that a payment row counts as money received (not a
  // card charge held for review); `alias` prefixes the columns ("p.").
  static std::string ReceivedCondition(const std::string& alias = "");

  // Saves the payment with its effects, all or nothing. The amount is taken
  // to the cent before anything is checked (a payment of at least 0.01
  // passes). The payment method name is filled from the method of the
  // payment type (kept as given when no method has that type). A new payment
  // lowers its customer's balance by AmountPaid(); an updated one first
  // raises the balance of the customer stored in the row by what the stored
  // row counted for, then lowers the record customer's balance. The
  // PaymentsTotal of its order (or layaway item) is summed anew and its
  // order's change stamp moves (OrderHeader::Touch), so that a screen that
  // holds the order is told at its save. A payment whose row is gone is not
  // written again (result 0, empty message). On failure the record is as it
  // was.
  static int Save(wcsDatabase& db, OrderPayment& r, std::string& message);
  // The row and its balance effect alone, inside the caller's transaction
  // (the order save sums and stamps the order itself); on failure the caller
  // rolls back. The amount is taken to the cent in `r` first.
  static int SaveInTransaction(wcsDatabase& db, OrderPayment& r, std::string& message);
  // Deletes the payment, all or nothing with its effects: the customer's
  // balance goes back up by what it counted for (nothing for a payment of a
  // voided order, whose void gave it back already, nor for a charge held for
  // review), the PaymentsTotal of its order or layaway item is summed anew,
  // a settled order it leaves short is open again and the order's change
  // stamp moves. 0 when the row is not there.
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);

  // Stores a card charge the gateway took, at once and in its own
  // transaction, so that it is never only in memory: the order
  // (payment.OrderID) must still carry `stamp` (when `stamp` is not empty;
  // otherwise the refusal is kOrderChangedElsewhere) and must not be voided
  // (kChargeOnVoidedOrder). The payment takes the order's customer (and
  // today's date when it has none) and is saved with its balance effect as
  // Save does; the order's PaymentsTotal is summed anew and its change
  // stamp moves. On success `payment` holds the stored row and `stamp` the
  // order's new stamp; on failure both are as they were and nothing is
  // written. A payment without an order (a layaway payment) is stored
  // without the order steps.
  static int StoreCharge(wcsDatabase& db, OrderPayment& payment, std::string& stamp,
                         std::string& message);
  // Deletes a stored payment (a card charge the cashier took back and the
  // gateway voided) with its effects, as Delete does, in one transaction and
  // with the same stamp check as StoreCharge; `stamp` takes the order's new
  // stamp. 0 with an empty message when the row is gone already.
  static int DropCharge(wcsDatabase& db, const std::string& key, std::string& stamp,
                        std::string& message);
  // Records the gateway's approval of a card charge it held for review:
  // GatewayStatusCode becomes `statusCode` (which must be kApprovedCode,
  // else kChargeNotApproved) and GatewayErrorText `reasonText`; from then on
  // the charge counts as paid: its customer's balance goes down by it
  // (unless its order is voided), its order's (or layaway item's)
  // PaymentsTotal is summed anew and the order's change stamp moves. All or
  // nothing. A payment that is not held (approved already, or never held)
  // is left as it is (result 1). 0 with an empty message when the row is
  // gone.
  static int RecordApproval(wcsDatabase& db, const std::string& key, const std::string& statusCode,
                            const std::string& reasonText, std::string& message);
  // Notes on a stored card payment that the card gateway voided it
  // (GatewayCancelAuthorizationCode), so that it is never voided twice.
  static int RecordCancel(wcsDatabase& db, const std::string& key, const std::string& code,
                          std::string& message);
};

// A payment method of the payment screen; at most one per payment type.
struct PaymentMethod {
  std::string wcsuid, NativeID;
  std::string Code;
  std::string Name;
  std::string PaymentType;

  static const TableDescriptor<PaymentMethod>& Descriptor();
  // The first live method (oldest change first) of the payment type; the
  // type is a stored word and compares ignoring case.
  static int LoadByPaymentType(wcsDatabase& db, PaymentMethod& r, const std::string& paymentType);
};

// An online card gateway account.
struct PaymentGateway {
  std::string wcsuid, NativeID;
  std::string Code;
  std::string AccessTokenId;
  std::string AccessPassword;
  std::string IsDefault;
  std::string IsTestAccount;

  static const TableDescriptor<PaymentGateway>& Descriptor();
};

// One item taken back outside an order; the rows of one return share a
// ReturnsBatchID.
struct Returns {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string ProductID;
  std::string SerialNumber;
  std::string InvoiceItemID;
  std::string ReturnsBatchID;
  double Quantity = 0;
  double UnitPrice = 0;
  double AddOnsPricePerUnit = 0;
  double VATAmountPerUnit = 0;
  double Tax1Rate = 0;
  double Tax2Rate = 0;
  double Tax3Rate = 0;
  double DiscountRate = 0;
  std::string IsTaxExempt;
  std::string VATIncluded;

  static const TableDescriptor<Returns>& Descriptor();
  // Saves the return with its effects, all or nothing: its quantity (a whole
  // number) comes back into stock and its amount (ComputeReturnAmount) comes
  // off the customer's balance; an update first takes the stored effects
  // back. Deleting gives both back in the same transaction.
  static int Save(wcsDatabase& db, Returns& r, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);
};

// Money paid back to a customer.
struct Refund {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string OrderID;
  std::string ReturnsBatchID;
  std::string Note;
  std::string RefundDate;
  std::string PaymentType;
  double RefundAmount = 0;

  static const TableDescriptor<Refund>& Descriptor();

  // Saves the refund with its balance effect, all or nothing. The amount is
  // taken to the cent before anything is checked. A new refund raises its
  // customer's balance by RefundAmount; an updated one first
  // lowers the balance of the customer stored in the row by the stored
  // amount, then raises the record customer's balance by the new amount.
  static int Save(wcsDatabase& db, Refund& r, std::string& message);
  static int SaveInTransaction(wcsDatabase& db, Refund& r, std::string& message);
  // Deletes the refund and lowers its customer's balance by its amount
  // again, all or nothing.
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);
};

// One item put on layaway; its payments are OrderPayment rows whose
// LayawayItemID names it.
struct Layaway {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string ProductID;
  std::string Sku;
  std::string CategoryID;
  std::string Name;
  double OrderQuantity = 0;
  double UnitPrice = 0;
  double DiscountRate = 0;
  double VATAmountPerUnit = 0;
  double Tax1Amount = 0;
  double Tax1Rate = 0;
  double Tax2Amount = 0;
  double Tax2Rate = 0;
  double Tax3Amount = 0;
  double Tax3Rate = 0;
  std::string IsTaxExempt;
  std::string VATIncluded;
  double PaymentsTotal = 0;
  double ItemTotal = 0;

  static const TableDescriptor<Layaway>& Descriptor();
  // What is still owed on the item, to the cent.
  double Remaining() const;

  // Saves the item with its figures: its taxes by the line routine (the
  // current pricing rule) and ItemTotal = quantity x price + the tax added
  // on top - the discount (a price with VAT included holds its VAT), to the
  // cent. PaymentsTotal is never written from the record: a new item has
  // none, a stored one keeps what its payments sum to, and a change that
  // would leave it owing less than is paid is refused. All or nothing.
  static int Save(wcsDatabase& db, Layaway& item, std::string& message);
  // Deletes the item; refused (kLayawayHasPayments) while a payment stands
  // on it, decided under the item's lock.
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
};

inline constexpr const char* kLayawayHasPayments =
    "Payments have already been made on this layway item, you must delete the payments first "
    "before you may delete this item";
inline constexpr const char* kLayawayGone =
    "This layaway item could not be found; it may have been removed at another till.";
// A layaway payment refused: it would pay more than the `remaining` owed.
std::string LayawayOverpaidMessage(double remaining);

struct GiftCertificate {
  std::string wcsuid, NativeID;
  std::string CertificateNumber;
  std::string CustomerID;
  std::string IssuedToName;
  std::string ExpirationDate;
  std::string IssuedDate;
  std::string IssuedByEmployeeID;
  double PurchaseValue = 0;
  double Value = 0;

  static const TableDescriptor<GiftCertificate>& Descriptor();
  static int LoadByNativeID(wcsDatabase& db, GiftCertificate& r, const std::string& value) {
    return record::LoadBy(db, r, "NativeID", value);
  }
  static int LoadByCertificateNumber(wcsDatabase& db, GiftCertificate& r,
                                     const std::string& value) {
    return record::LoadBy(db, r, "CertificateNumber", value);
  }
  // Issues a certificate sold on an order that is not settled yet: it is
  // stored waiting (isactive 'N': not found by number, not redeemable) until
  // the order's settling activates it. Refused: an existing certificate
  // (kExisting), an empty number (kNoNumber), a number already in use, waiting
  // or not (kDuplicate), and the record's own rules (their message).
  enum class Issue { kIssued, kExisting, kNoNumber, kDuplicate, kRefused };
  static Issue IssueWaiting(wcsDatabase& db, GiftCertificate& r, std::string& message);
  // Makes a waiting certificate redeemable; inside the caller's transaction.
  static int Activate(wcsDatabase& db, const std::string& key, std::string& message);
  // Deletes a certificate that is still waiting (a gift-card line dropped
  // before its order was settled).
  static int DeleteWaiting(wcsDatabase& db, const std::string& key);
  // Deletes the certificate by key (hard), unless a gift-card payment used
  // its number: a used certificate stays and the result is 0.
  static int Delete(wcsDatabase& db, const std::string& key);
  // The same inside the caller's transaction. `deleted` tells whether the
  // row went (not when it was used or is not there); the result is 0 only
  // when a statement failed.
  static int DeleteIfUnused(wcsDatabase& db, const std::string& key, bool& deleted,
                            std::string& message);
};

// A quantity delivered against an order line.
struct OrderFullfilment {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string OrderID;
  std::string ProductID;
  std::string SerialNumber;
  double Quantity = 0;

  static const TableDescriptor<OrderFullfilment>& Descriptor();

  // Saves the row with its stock effect, all or nothing: a new row takes
  // Quantity (as a whole number) out of the product's stock, with the row's
  // serial number; an updated row first gives the stored quantity back to
  // the stored product and serial number, then takes the new quantity out.
  static int Save(wcsDatabase& db, OrderFullfilment& r, std::string& message);
  static int SaveInTransaction(wcsDatabase& db, OrderFullfilment& r, std::string& message);
};
