// Orders and quotes: the headers, their lines and the add-ons of the lines.
// A header holds its lines (each with its add-ons) in memory; an order also
// holds its payments.
#pragma once

#include <string>
#include <vector>

#include "model/OrderSave.h"
#include "model/PaymentTables.h"
#include "model/Record.h"

// An add-on chosen for an order line; Description and Price are copied from
// the product's add-on.
struct OrderDetailAddOn {
  std::string wcsuid, NativeID;
  std::string OrderID;
  std::string OrderDetailID;
  std::string Description;
  double Price = 0;

  static const TableDescriptor<OrderDetailAddOn>& Descriptor();
};

// One order line. ItemType is "SALE" or "RETURN".
struct OrderDetail {
  std::string wcsuid, NativeID;
  std::string ItemType;
  std::string CustomerID;
  std::string EmployeeID;
  std::string OrderID;
  std::string ProductID;
  std::string Sku;
  std::string SerialNumber;
  std::string CategoryID;
  std::string Name;
  double OrderQuantity = 0;
  double ShippedQuantity = 0;
  double FullfilledQuantity = 0;
  double OrderQuantityPrintedToKitchen = 0;
  double UnitPrice = 0;
  double AddOnsPricePerUnit = 0;
  double VATAmountPerUnit = 0;
  double Tax1Amount = 0;
  double Tax1Rate = 0;
  double Tax2Amount = 0;
  double Tax2Rate = 0;
  double Tax3Amount = 0;
  double Tax3Rate = 0;
  double DiscountRate = 0;
  std::string SeatOrCheckNo;
  std::string IsTaxExempt;
  std::string VATIncluded;
  double ProductCost = 0;
  double CommissionRate = 0;
  std::string RentalStartDateTime;
  std::string GiftCertificateID;
  std::string PromotionID;

  // The line's add-ons, in order (not a column).
  std::vector<OrderDetailAddOn> AddOns;

  static const TableDescriptor<OrderDetail>& Descriptor();
  // Rounds the line's figures and its add-ons' prices to the places their
  // columns are written with.
  static void RoundToStored(OrderDetail& line);
  // How CommissionRate is written: 6 decimals when it is above 0.01, "0"
  // otherwise.
  static std::string CommissionRateText(double rate);
};

// One order. The order number users see is NativeID.
struct OrderHeader {
  std::string wcsuid, NativeID;
  std::string OrderDate;
  std::string CustomerID;
  std::string EmployeeID;
  std::string ShipToName;
  std::string ShipToAddressLine1;
  std::string ShipToAddressLine2;
  std::string ShipToTelephone;
  std::string ShippingMethod;
  std::string OrderStatus;
  std::string OrderType;
  std::string OrderNote;
  double GratuityAmount = 0;
  double SurchargeAmount = 0;
  double GratuityPercent = 0;
  std::string GratuityPaidToEmployeeNo;
  double OrderTotal = 0;
  double PaymentsTotal = 0;
  std::string ReferenceID;
  std::string ReferenceType;

  // The order's lines and its payments, in order (not columns).
  std::vector<OrderDetail> Lines;
  std::vector<OrderPayment> Payments;
  // Money handed back against the order (the change of an over-payment, the
  // tenders given back when it was voided). The save writes the new ones
  // (without a key) once, in its transaction.
  std::vector<Refund> Refunds;
  // Set once the lines and payments were read (or saved): the save of a
  // stored order refuses a record without them rather than delete its lines.
  bool LinesLoaded = false;
  // The order's change stamp (updatedatetime) as it was when the record was
  // loaded (read in the same transaction as the lines) or last saved (not a
  // column). A screen passes it as OrderSaveContext::expectedStamp, so that
  // its next save or status change is refused when another till wrote the
  // order since.
  std::string LoadedStamp;

  static const TableDescriptor<OrderHeader>& Descriptor();
  // What the order's tenders came to, less the money handed back against it
  // (its change), to the cent. A card charge the gateway holds for review is
  // not money received and is left out.
  double NetPaid() const;
  // Loads the order with this number (NativeID) with its lines, add-ons
  // and payments, and its LoadedStamp, as LoadByWcsuid does.
  static int LoadByNativeID(wcsDatabase& db, OrderHeader& r, const std::string& number);

  // Saves the order with its lines, their add-ons and, when `savePayments`
  // is set, its payments, in one transaction: nothing is written unless
  // every step succeeds. Refused: an order without lines, a voided order
  // (stored or in memory), a stored order whose lines were not loaded, a
  // fractional quantity on a product line, a stored order that no longer
  // carries `context.expectedStamp` (kOrderChangedElsewhere), a sale line
  // whose serial number names a unit that is no longer in stock (unless
  // this order already holds that unit). Type and status default to
  // "DineIn" and "New";
  // OrderTotal is computed by the order-totals rule and PaymentsTotal is the
  // sum of the payment sequence. The stored lines' stock and balance effects
  // (and, with `savePayments`, the stored payments' balance effects) are
  // taken back, then the lines (and payments) are written anew with new keys
  // and their effects applied. A gift certificate whose stored gift-card
  // line is no longer in the order is deleted with the save while it is
  // still waiting (never a certificate that paid for something). The order's
  // change stamp moves. On success the record holds what was stored
  // (keys, defaults, totals, filled line fields, LoadedStamp); on failure it
  // is unchanged and `message` holds the reason.
  static int Save(wcsDatabase& db, OrderHeader& order, bool savePayments, std::string& message,
                  const OrderSaveContext& context);
  // Rounds every figure of the order, its lines, their add-ons and its
  // payments to the places its column is written with, so that the totals
  // computed from the record are those of the stored rows. The save does it
  // first; the sale screen's cart does it to show the same total.
  static void RoundToStored(OrderHeader& order);
  // When the stored order last changed (its updatedatetime); empty when it
  // cannot be read.
  static std::string ChangeStamp(wcsDatabase& db, const std::string& key);
  // Moves the stored order's change stamp, inside the caller's transaction:
  // every write that touches an order (its payments, its kitchen marks, its
  // status) calls it, so a screen that loaded the order before is refused.
  static bool Touch(wcsDatabase& db, const std::string& key, std::string& message);
  // Loads the order, then its lines (each with its add-ons) and its
  // payments, in the order they were saved, and its LoadedStamp: all in one
  // transaction, the order's row locked first, so that the stamp is that of
  // the lines read (a till saving the order meanwhile is waited for). 0 when
  // the order is not found or a read fails (the record is then cleared).
  static int LoadByWcsuid(wcsDatabase& db, OrderHeader& order, const std::string& key);
  // Reads the lines (with add-ons) and payments of a loaded header.
  static int LoadLines(wcsDatabase& db, OrderHeader& order);
  // Changes OrderStatus in one transaction that locks the order's row first
  // and reads the order (lines, payments, refunds) after the lock, so that
  // two tills never both void one order and a void gives back what is stored
  // at that moment. The status it already has succeeds without writing.
  // Refused (0, the reason in `message`, also left as the database's last
  // error): an order that is not found (kOrderNotFound), a "Voided" order
  // (kOrderVoided; nothing leaves "Voided"), an order that no longer
  // carries `context.expectedStamp` (kOrderChangedElsewhere), settling while
  // a card payment is held for review (HeldPaymentMessage) or while the
  // stored payments less the change handed back leave a balance above 0.01
  // (BalanceDueMessage), voiding a sale whose gift certificate already paid
  // for something (CertificateSpentMessage), and any failed statement (the
  // database's reason). Every status change moves the order's change stamp.
  // Settling makes the certificates sold on the order redeemable. Voiding
  // empties ReferenceID and ReferenceType and gives back the stock of the
  // lines (unless stock moves at fulfilment), takes the order's total off
  // the customer's balance, hands back the tenders taken less the change
  // already handed back (cash first, then the other handed-back tenders; what
  // is left of the change is taken off the balance), and deletes the gift
  // certificates sold on the order.
  static int SetStatus(wcsDatabase& db, const std::string& key, const std::string& status,
                       const OrderSaveContext& context, std::string& message);
  // The same without the reason (it is left as the database's last error).
  static int SetStatus(wcsDatabase& db, const std::string& key, const std::string& status,
                       const OrderSaveContext& context = {});
  // Whether the stored order may be voided now, as SetStatus would decide
  // (not voided already, no certificate sold on it spent): asked before the
  // cards of a sale are taken back at the gateway. 0 with the reason.
  static int CheckVoidable(wcsDatabase& db, const std::string& key, std::string& message);
  // Writes into PaymentsTotal the sum of the order's live payments and moves
  // the order's change stamp, in one transaction.
  static int UpdatePaymentsTotal(wcsDatabase& db, const std::string& key);
  // The key of the first live order tied to the record `referenceId` of the
  // kind `referenceType` (compared ignoring case); empty when there is none
  // or when `referenceId` is empty.
  static std::string FindByReference(wcsDatabase& db, const std::string& referenceId,
                                     const std::string& referenceType);
};

// An add-on of a quote line. OrderID holds the quote's key and OrderDetailID
// the quote line's key; the names are those of the order twin.
struct QuoteDetailAddOn {
  std::string wcsuid, NativeID;
  std::string OrderID;
  std::string OrderDetailID;
  std::string Description;
  double Price = 0;

  static const TableDescriptor<QuoteDetailAddOn>& Descriptor();
};

// One quote line; quote lines carry no tax.
struct QuoteDetail {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string QuoteID;
  std::string ProductID;
  std::string Sku;
  std::string CategoryID;
  std::string Name;
  double QuoteQuantity = 0;
  double UnitPrice = 0;
  double AddOnsPricePerUnit = 0;
  double DiscountRate = 0;

  // The line's add-ons, in order (not a column).
  std::vector<QuoteDetailAddOn> AddOns;

  static const TableDescriptor<QuoteDetail>& Descriptor();
};

// A priced offer that is never paid; IsConverted is "Y" once it became an
// order.
struct QuoteHeader {
  std::string wcsuid, NativeID;
  std::string QuoteDate;
  std::string CustomerID;
  std::string EmployeeID;
  std::string IsConverted;
  std::string QuoteNote;
  double SurchargeAmount = 0;
  double DiscountAmount = 0;
  double DiscountPercent = 0;
  double QuoteTotal = 0;

  // The quote's lines, in order (not a column).
  std::vector<QuoteDetail> Lines;
  // The quote's change stamp when it was loaded or last saved (not a
  // column): its next save is refused when another till wrote it since.
  std::string LoadedStamp;

  static const TableDescriptor<QuoteHeader>& Descriptor();
  bool Converted() const;

  // Saves the quote with its lines and their add-ons in one transaction;
  // DiscountAmount and QuoteTotal are computed by the quote totals rule. The
  // stored lines and add-ons are replaced, the lines taking new keys. A
  // stored quote is refused once it was converted (kQuoteConverted) and when
  // it no longer carries its LoadedStamp (kRecordChangedElsewhere). On
  // failure the record is unchanged and `message` holds the reason.
  static int Save(wcsDatabase& db, QuoteHeader& quote, std::string& message,
                  const OrderSaveContext& context);
  // Loads the quote, then its lines with their add-ons, and its LoadedStamp,
  // in one transaction.
  static int LoadByWcsuid(wcsDatabase& db, QuoteHeader& quote, const std::string& key);
  // The same for the quote with this number (NativeID).
  static int LoadByNativeID(wcsDatabase& db, QuoteHeader& quote, const std::string& number);
  // Deletes the quote, its lines and their add-ons, all or nothing; a
  // converted quote is kept (0, kQuoteConverted).
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);
  // Marks the stored quote as converted, inside the caller's transaction
  // (the save of the order made from it). Refused with kQuoteConverted when
  // it was converted already, and with the reason when it is gone.
  static bool MarkConverted(wcsDatabase& db, const std::string& key, std::string& message);
};

// The refusal of a change to a quote that became an order.
inline constexpr const char* kQuoteConverted =
    "This quote has already been converted to an order and can no longer be changed";
// The refusal of a quote that another till deleted meanwhile.
inline constexpr const char* kQuoteGone =
    "This quote could not be found; it may have been voided at another till.";
