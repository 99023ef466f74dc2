// Gift certificates: issued waiting with the order that sold them, made
// redeemable when it settles, deleted only while no payment used them.
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "model/PaymentTables.h"
#include "platform/Money.h"
#include "platform/Text.h"

using record::Refuse;

const TableDescriptor<GiftCertificate>& GiftCertificate::Descriptor() {
  static const TableDescriptor<GiftCertificate> d = [] {
    using R = GiftCertificate;
    TableDescriptor<R> t;
    t.table = "GiftCertificate";
    t.deletion = Deletion::kHard;
    t.Varchar("CertificateNumber", 40, &R::CertificateNumber)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("IssuedToName", 50, &R::IssuedToName)
        .Varchar("ExpirationDate", 10, &R::ExpirationDate)
        .Varchar("IssuedDate", 10, &R::IssuedDate)
        .Varchar("IssuedByEmployeeID", 40, &R::IssuedByEmployeeID)
        .Decimal("PurchaseValue", &R::PurchaseValue)
        .Decimal("Value", &R::Value);
    // CertificateNumber gets no index here; IssueWaiting checks for duplicate numbers with its own
    // case-insensitive count instead.
    t.Index("CustomerID");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      // The number is trimmed before the blank test, but CustomerID and IssuedToName are refused
      // only when they are exactly empty.
      if (text::TrimSpace(r.CertificateNumber).empty()) {
        return Refuse(message, "Certificate Number cannot be null or blank");
      }
      if (r.CustomerID.empty()) return Refuse(message, "Customer ID is not set");
      if (r.IssuedToName.empty()) return Refuse(message, "Issued-To Name is not set");
      // PurchaseValue must be greater than money::kTolerance, so zero, negative and near-zero
      // values are refused. Value is not checked.
      if (r.PurchaseValue <= money::kTolerance) return Refuse(message, "Purchase Value is not set");
      return true;
    };
    return t;
  }();
  return d;
}

namespace {

// The certificates of this location, waiting ones too.
std::string CertificateRows(wcsDatabase& db) {
  // Builds a WHERE fragment for the rows whose locationid equals this database's location code.
  // Activate, DeleteWaiting and DeleteIfUnused use it; the duplicate count in IssueWaiting does
  // not, so that count covers every location.
  return "locationid=" + sql::Quote(db.GetLocationCode());
}

}  // namespace

GiftCertificate::Issue GiftCertificate::IssueWaiting(wcsDatabase& db, GiftCertificate& r,
                                                     std::string& message) {
  // Clearing message first means the kExisting, kNoNumber and kDuplicate results come back with an
  // empty message; only kRefused carries text.
  message.clear();
  // A record that already has a key was saved before, so nothing is written.
  if (!r.wcsuid.empty()) return Issue::kExisting;
  if (text::TrimSpace(r.CertificateNumber).empty()) return Issue::kNoNumber;
  // Certificates are deleted outright, so every row holds its number:
  // redeemable, or waiting for its order.
  ReadOnlyCursor same(db, "SELECT COUNT(*) FROM " + Descriptor().table +
                              " WHERE UPPER(CertificateNumber)=" +
                              sql::Quote(text::ToUpperAscii(text::TrimSpace(r.CertificateNumber))));
  // If the count query cannot be opened or yields no row, the cursor's error goes into message and
  // the result is kRefused.
  if (!same.Open() || !same.Next()) {
    message = same.Error();
    return Issue::kRefused;
  }
  // The count comes back as text and is converted. Since both sides are upper-cased, " ab12 " here
  // matches a stored "AB12".
  if (text::ToDouble(same.Get(0)) > 0) return Issue::kDuplicate;
  // The work is done on a copy, so r keeps no key when the transaction fails; r takes the saved
  // values only after the unit of work succeeds.
  GiftCertificate saved = r;
  // The save and the isactive='N' update succeed or fail together, so the row is never kept
  // without being marked as waiting.
  const int ok = UnitOfWork::Run(db, message, [&] {
    return record::Save(db, saved, message) &&
           record::Execute(db,
                           "UPDATE " + Descriptor().table + " SET isactive='N' WHERE " +
                               record::Equals("wcsuid", saved.wcsuid),
                           message);
  });
  if (!ok) return Issue::kRefused;
  r = saved;
  return Issue::kIssued;
}

int GiftCertificate::Activate(wcsDatabase& db, const std::string& key, std::string& message) {
  // The location fragment limits activation to this location's certificates; a key from another
  // location changes no row.
  return record::Execute(db,
                         "UPDATE " + Descriptor().table + " SET isactive='Y' WHERE " +
                             record::Equals("wcsuid", key) + " AND " + CertificateRows(db),
                         message)
             ? 1
             : 0;
}

int GiftCertificate::DeleteWaiting(wcsDatabase& db, const std::string& key) {
  std::string message;
  // Only a waiting row ('N') of this location is deleted. The statement's message is dropped, so
  // the caller sees only 1 or 0.
  return record::Execute(db,
                         "DELETE FROM " + Descriptor().table + " WHERE " +
                             record::Equals("wcsuid", key) + " AND isactive='N' AND " +
                             CertificateRows(db),
                         message)
             ? 1
             : 0;
}

int GiftCertificate::DeleteIfUnused(wcsDatabase& db, const std::string& key, bool& deleted,
                                    std::string& message) {
  deleted = false;
  // An empty key counts as success with nothing deleted.
  if (key.empty()) return 1;
  // Only a certificate this location can see is deleted.
  std::vector<GiftCertificate> found;
  if (!record::SelectWhere(db, CertificateRows(db) + " AND " + record::Equals("wcsuid", key),
                           "NativeID ASC", found, message)) {
    return 0;
  }
  // A certificate this location cannot see returns 1 with deleted still false, so 0 is kept for
  // read or delete failures.
  if (found.empty()) return 1;
  const GiftCertificate& certificate = found.front();
  // A certificate that paid for anything stays.
  std::vector<OrderPayment> payments;
  // Payments are matched on an upper-cased type of GIFTCARD and on a reference number equal to the
  // upper-cased certificate number. This search is not limited to this location.
  if (!record::Select(db,
                      "UPPER(PaymentType)='GIFTCARD' AND UPPER(PaymentReferenceNo)=" +
                          sql::Quote(text::ToUpperAscii(certificate.CertificateNumber)),
                      payments, message)) {
    return 0;
  }
  // A certificate that was used is a success (1) but stays stored, with deleted still false.
  if (!payments.empty()) return 1;
  // This DELETE carries no location filter; the key was already confirmed as belonging to this
  // location by the select above.
  if (!record::Execute(
          db, "DELETE FROM " + Descriptor().table + " WHERE " + record::Equals("wcsuid", key),
          message)) {
    return 0;
  }
  deleted = true;
  return 1;
}

int GiftCertificate::Delete(wcsDatabase& db, const std::string& key) {
  bool deleted = false;
  std::string message;
  // && binds tighter than ?:, so the result is 1 only when the call succeeded and the row was
  // removed. A failure, an unseen key and a used certificate all give 0.
  return DeleteIfUnused(db, key, deleted, message) && deleted ? 1 : 0;
}
