// The payment methods of the payment screen and the card gateway accounts.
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

// Builds the table description once, on the first call, and returns the same static instance
// afterwards. Deletion is soft.
const TableDescriptor<PaymentMethod>& PaymentMethod::Descriptor() {
  static const TableDescriptor<PaymentMethod> d = [] {
    using R = PaymentMethod;
    TableDescriptor<R> t;
    t.table = "PaymentMethod";
    t.deletion = Deletion::kSoft;
    t.Varchar("Code", 80, &R::Code)
        .Varchar("Name", 80, &R::Name)
        .Varchar("PaymentType", 30, &R::PaymentType);
    // Refuses a second method for the same payment type, compared ignoring case, unless the match
    // is this row itself (same wcsuid). For example, saving a new method of type "cash" while
    // "Cash" exists is refused.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.Name.empty()) return Refuse(message, "Payment method name is not set");
      if (r.PaymentType.empty()) return Refuse(message, "Payment type must be set");
      PaymentMethod other;
      if (R::LoadByPaymentType(db, other, r.PaymentType) && other.wcsuid != r.wcsuid) {
        return Refuse(message, "A payment method for the selected payment type already exists");
      }
      return true;
    };
    return t;
  }();
  return d;
}

int PaymentMethod::LoadByPaymentType(wcsDatabase& db, PaymentMethod& r,
                                     const std::string& paymentType) {
  // The output is cleared first, so a return of 0 leaves none of the caller's earlier field values
  // in `r`.
  record::Clear(r);
  // The table holds one row per payment type at most, so reading it whole is
  // cheap and lets the type compare ignoring case.
  for (PaymentMethod& method : record::LoadAll<PaymentMethod>(db)) {
    // The first matching row wins and is moved out of the loaded list.
    if (text::EqualsNoCase(method.PaymentType, paymentType)) {
      r = std::move(method);
      return 1;
    }
  }
  return 0;
}

const TableDescriptor<PaymentGateway>& PaymentGateway::Descriptor() {
  static const TableDescriptor<PaymentGateway> d = [] {
    using R = PaymentGateway;
    TableDescriptor<R> t;
    t.table = "PaymentGateway";
    t.deletion = Deletion::kNone;
    t.Varchar("Code", 80, &R::Code)
        .Varchar("AccessTokenId", 255, &R::AccessTokenId)
        .Varchar("AccessPassword", 255, &R::AccessPassword)
        .Varchar("IsDefault", 1, &R::IsDefault)
        .Varchar("IsTestAccount", 1, &R::IsTestAccount);
    // The code is the only required field. The token, password and flag columns may be empty.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.Code.empty()) return Refuse(message, "Payment gateway code is not set");
      return true;
    };
    return t;
  }();
  return d;
}
