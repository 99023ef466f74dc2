/*
 * Describes the supplier, purchase order header and purchase order line tables to the record
 * layer, and adds the two operations a plain save cannot do. Each Descriptor builds its
 * TableDescriptor once, in a function-local static set up by a lambda, so every later call shares
 * the same columns, indexes and validation rule. Delete removes a header and the lines whose
 * OrderID holds its key inside one UnitOfWork. Receive adds a quantity to the line that matches
 * both an order and a product inside another UnitOfWork.
 */
#include "model/CataloguePurchasing.h"

#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"

namespace {

using record::Refuse;

}  // namespace

const TableDescriptor<Supplier>& Supplier::Descriptor() {
  // The lambda runs only on the first call; C++ makes the initialization of a function-local
  // static happen once, even when calls race.
  static const TableDescriptor<Supplier> d = [] {
    using R = Supplier;
    TableDescriptor<R> t;
    t.table = "Supplier";
    t.deletion = Deletion::kNone;
    t.Varchar("Name", 40, &R::Name)
        .Varchar("ContactName", 40, &R::ContactName)
        .Varchar("ContactTelephone", 20, &R::ContactTelephone)
        .Varchar("ContactEmail", 60, &R::ContactEmail)
        .Holds(ValueKind::kEmail)
        .Varchar("AddressLine1", 70, &R::AddressLine1)
        .Varchar("AddressLine2", 70, &R::AddressLine2)
        .Varchar("Website", 100, &R::Website)
        .Varchar("AccountNumber", 40, &R::AccountNumber)
        .Varchar("PaymentTerm", 10, &R::PaymentTerm)
        .Index("Name")
        .Index("AccountNumber");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      // Only an empty string is refused: a name made only of spaces passes, unlike the Promotion
      // checks, which trim first.
      if (r.Name.empty()) return Refuse(message, "Supplier name is not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<PurchaseOrderHeader>& PurchaseOrderHeader::Descriptor() {
  static const TableDescriptor<PurchaseOrderHeader> d = [] {
    using R = PurchaseOrderHeader;
    TableDescriptor<R> t;
    t.table = "PurchaseOrderHeader";
    t.deletion = Deletion::kHard;
    t.Varchar("OrderDate", 10, &R::OrderDate)
        .Holds(ValueKind::kDate)
        .Varchar("SupplierID", 40, &R::SupplierID)
        .References("Supplier")
        .Varchar("PaymentTerm", 10, &R::PaymentTerm)
        .Varchar("OrderNote", 255, &R::OrderNote)
        .Index("SupplierID");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      // Only the length is tested. Any 8-character text passes, and text of any other length is
      // refused, even when it fits the 10-character column.
      if (r.OrderDate.size() != 8) return Refuse(message, "Invalid Order Date");
      // The supplier key only has to be non-empty; whether that Supplier row exists is not looked
      // up here.
      if (r.SupplierID.empty()) return Refuse(message, "SupplierID not set");
      return true;
    };
    return t;
  }();
  return d;
}

int PurchaseOrderHeader::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  // An empty key returns 0 at once, without touching the database and without setting message.
  if (key.empty()) return 0;
  return UnitOfWork::Run(db, message, [&] {
    // The header is deleted first, and && stops there if that statement fails, so the lines'
    // delete is attempted only after the header's succeeds.
    if (db.ExecuteSQL("DELETE FROM " + Descriptor().table + " WHERE wcsuid=" + sql::Quote(key)) &&
        db.ExecuteSQL("DELETE FROM " + PurchaseOrderDetail::Descriptor().table +
                      " WHERE OrderID=" + sql::Quote(key))) {
      return true;
    }
    // Whichever statement failed, the database's last error is copied into message before the
    // lambda reports failure.
    db.GetLastError(message);
    return false;
  });
}

const TableDescriptor<PurchaseOrderDetail>& PurchaseOrderDetail::Descriptor() {
  static const TableDescriptor<PurchaseOrderDetail> d = [] {
    using R = PurchaseOrderDetail;
    TableDescriptor<R> t;
    t.table = "PurchaseOrderDetail";
    t.deletion = Deletion::kNone;
    // Only ProductID is declared with References; OrderID holds a header key but carries no such
    // link.
    t.Varchar("OrderID", 40, &R::OrderID)
        .Varchar("Sku", 40, &R::Sku)
        .Varchar("SupplierSku", 30, &R::SupplierSku)
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("Name", 60, &R::Name)
        .Decimal("OrderQuantity", &R::OrderQuantity)
        .Decimal("ReceivedQuantity", &R::ReceivedQuantity)
        .Decimal("UnitCost", &R::UnitCost)
        .Index("OrderID")
        .Index("Name")
        .Index("Sku");
    return t;
  }();
  return d;
}

int PurchaseOrderDetail::Receive(wcsDatabase& db, const std::string& orderId,
                                 const std::string& productId, double quantity,
                                 std::string& message) {
  // Zero is judged on the two-decimal text, so a quantity such as 0.004, which formats as "0.00",
  // returns 1 and writes nothing.
  if (catalogue::IsZeroAmount(quantity)) return 1;
  return UnitOfWork::Run(db, message, [&] {
    PurchaseOrderDetail line;
    // No such line: nothing is received (and there is no database message).
    if (!record::LoadWhere(db, line, {{"OrderID", orderId}, {"ProductID", productId}})) {
      return false;
    }
    // No limit is applied: 4 already received plus 3 gives 7, whatever OrderQuantity is, and a
    // negative quantity can take the total below zero.
    line.ReceivedQuantity += quantity;
    // record::Save returns an int, where non-zero means the line was written; that is turned into
    // the bool the unit of work expects.
    return record::Save(db, line, message) != 0;
  });
}
