/*
 * Stock counts, customer balances and gift-certificate spending are changed here. Stock moves go
 * through Product::AdjustStock. Balance moves are one relative UPDATE that rounds in SQL. A
 * certificate's balance is worked out in whole cents from its Value less the matching gift-card
 * payment rows. CheckCertificatePayment first locks the certificate row with a no-op update, then
 * reads that balance without the payment being checked, takes off `pending`, and compares in
 * cents. Each function reports failure as false with the reason in `message`; the callers own the
 * transaction.
 */
#include "model/Movements.h"

#include <cmath>
#include <vector>

#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace movements {

bool CheckWholeQuantity(double quantity, std::string& message) {
  if (money::IsWhole(quantity)) return true;
  message = kWholeQuantity;
  return false;
}

// The quantity is rounded to 2 places, then the cast truncates it: 3.0000001 becomes 3.00 and then
// 3. This only gives the right count for a quantity that passed CheckWholeQuantity.
int Units(double quantity) { return static_cast<int>(money::Round(quantity, 2)); }

bool MovesStock(const std::string& sku) { return !text::EqualsNoCase(sku, kGiftCardSku); }

bool MoveStock(wcsDatabase& db, const std::string& productId, const std::string& serialNumber,
               int units, std::string& message) {
  // An empty product key or 0 units succeeds without any statement. A return of 0 from AdjustStock
  // counts as failure.
  if (productId.empty() || units == 0) return true;
  return Product::AdjustStock(db, productId, serialNumber, units, message) != 0;
}

bool MoveBalance(wcsDatabase& db, const std::string& customerId, double amount,
                 std::string& message) {
  // The walk-in and empty customer keys keep no balance, so they succeed untouched, as does a zero
  // amount.
  if (customerId.empty() || customerId == Customer::kWalkInKey) return true;
  if (money::IsZero(amount)) return true;
  // The delta goes into the statement as formatted text, and the new sum is rounded to 2 places in
  // SQL. For example, a stored 10.10 plus 0.20 becomes ROUND(10.30,2).
  const std::string delta = money::Format(amount);
  return record::Execute(db,
                         "update " + Customer::Descriptor().table +
                             " set Balance=ROUND(COALESCE(Balance,0)+" + delta +
                             ",2) where wcsuid=" + sql::Quote(customerId),
                         message);
}

bool IsGiftCardType(const std::string& paymentType) {
  return text::EqualsNoCase(paymentType, "GiftCard");
}

bool CertificateBalance(wcsDatabase& db, const std::string& certificateNumber,
                        const std::string& exceptPaymentKey, double& balance, bool& found,
                        std::string& message) {
  balance = 0;
  GiftCertificate certificate;
  const record::ReadResult read = record::Find(
      db, record::Equals("CertificateNumber", certificateNumber), certificate, message);
  // Only kFound sets `found`. kMissing returns true with found false and balance 0. kFailed
  // returns false.
  found = read == record::ReadResult::kFound;
  if (read == record::ReadResult::kFailed) return false;
  if (!found) return true;
  std::vector<OrderPayment> payments;
  // PaymentType is compared through UPPER, so any casing of the gift-card type counts.
  if (!record::Select(
          db,
          "UPPER(PaymentType)='GIFTCARD' AND PaymentReferenceNo=" + sql::Quote(certificateNumber) +
              // what paid for a voided order went back onto the certificate
              " AND (OrderID IS NULL OR OrderID NOT IN (SELECT wcsuid FROM OrderHeader WHERE "
              "OrderStatus='Voided'))",
          payments, message)) {
    return false;
  }
  // Summed in whole cents, as the rows hold them.
  long long cents = std::llround(money::RoundCents(certificate.Value) * 100);
  for (const OrderPayment& payment : payments) {
    // Leaving out the payment being saved stops a re-save of a stored payment from counting its
    // own old amount against itself.
    if (payment.wcsuid != exceptPaymentKey) {
      cents -= std::llround(money::RoundCents(payment.PaymentAmount) * 100);
    }
  }
  balance = static_cast<double>(cents) / 100;
  return true;
}

bool CheckCertificatePayment(wcsDatabase& db, const OrderPayment& payment, std::string& message,
                             double pending) {
  if (!IsGiftCardType(payment.PaymentType)) return true;
  // The trimmed number is used for both the lock and the lookup, so stray spaces typed around it
  // do not miss the certificate.
  const std::string number = text::TrimSpace(payment.PaymentReferenceNo);
  if (number.empty()) {
    message = "Please enter the gift certificate number";
    return false;
  }
  // The certificate's row is locked first (an update that changes nothing):
  // a second till spending the same certificate waits here until this
  // transaction ends, and then reads the balance this one left.
  if (!db.ExecuteSQL("UPDATE " + GiftCertificate::Descriptor().table +
                     " SET isactive=isactive WHERE CertificateNumber=" + sql::Quote(number))) {
    message = "Error retrieving the gift certificate balance";
    return false;
  }
  double balance = 0;
  bool found = false;
  // Whatever reason CertificateBalance gave is replaced with the screen's generic wording.
  if (!CertificateBalance(db, number, payment.wcsuid, balance, found, message)) {
    message = "Error retrieving the gift certificate balance";
    return false;
  }
  if (!found) {
    message = "The gift certificate number you have entered is invalid";
    return false;
  }
  // Tenders not yet stored come off first. A balance of 20.00 with 5.00 pending leaves 15.00 for
  // this payment.
  balance = money::Round(balance - pending);
  // Counted in whole cents, the amount as it is stored: 5.00 on a balance
  // of 5.00 passes, 5.01 does not.
  const long long left =
      std::llround(balance * 100) - std::llround(money::RoundCents(payment.PaymentAmount) * 100);
  // The refusal quotes the balance after `pending`, which is what this payment could still take.
  if (left < 0) {
    message = "The gift certificate you have entered has a remaining balance of " +
              money::Format(balance) +
              ", which is insufficient for the payment amount you have specified.";
    return false;
  }
  return true;
}

}  // namespace movements
