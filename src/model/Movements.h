// The one home of the running figures: stock counts and customer balances
// move only through here, each by a relative statement (x = x + delta) inside
// the transaction of the row that causes the move, and the gift-certificate
// balance is checked here before a certificate is spent.
#pragma once

#include <string>

class wcsDatabase;
struct OrderPayment;

namespace movements {

// The refusal of a fractional quantity where stock moves.
inline constexpr const char* kWholeQuantity = "Quantity must be a whole number";

// True when the quantity, as its column will hold it, is a whole number;
// otherwise false with kWholeQuantity in `message`.
bool CheckWholeQuantity(double quantity, std::string& message);
// The whole units of a quantity that passed CheckWholeQuantity.
int Units(double quantity);

// The sku of the gift-certificate product: a certificate sold is money owed,
// not goods, so that product carries no stock.
inline constexpr const char* kGiftCardSku = "giftcard";
// Whether a product with this sku keeps a stock count that sales, returns,
// receipts and adjustments move (every product but the gift-certificate one;
// compared ignoring case).
bool MovesStock(const std::string& sku);

// Moves a product's stock (or, with a serial number, its unit) by whole
// units; nothing for an empty product key, 0 units or the gift-certificate
// product (Product::AdjustStock leaves it alone). False with the reason.
bool MoveStock(wcsDatabase& db, const std::string& productId, const std::string& serialNumber,
               int units, std::string& message);
// Adds a signed amount, rounded to cents, to a customer's balance (nothing for
// the walk-in customer, an empty key or an amount of 0.00). The sum itself is
// rounded to cents in the statement, so that an engine that adds in binary
// floating point keeps the cents figure a recount gives. False with the
// database's reason.
bool MoveBalance(wcsDatabase& db, const std::string& customerId, double amount,
                 std::string& message);

// The remaining balance of a gift certificate, to the cent: its Value less
// the gift-card payments that name its number at this location (those of
// voided orders aside), the payment row `exceptPaymentKey` left out. `found` tells whether the
// certificate exists; false only when a read failed.
bool CertificateBalance(wcsDatabase& db, const std::string& certificateNumber,
                        const std::string& exceptPaymentKey, double& balance, bool& found,
                        std::string& message);
// For a gift-card payment, refuses (with the payment screen's own words) a
// payment without a certificate number, with a number that is not a
// certificate, or above the certificate's remaining balance by as much as a
// cent (the amount is taken to the cent, as it is stored). Other payment
// types pass. Run inside the payment's transaction, so that two tills
// spending one certificate at once cannot both succeed. `pending` is what
// other tenders not stored yet take from the same certificate.
bool CheckCertificatePayment(wcsDatabase& db, const OrderPayment& payment, std::string& message,
                             double pending = 0);
// Whether a payment type is the gift-card tender (compared ignoring case).
bool IsGiftCardType(const std::string& paymentType);

}  // namespace movements
