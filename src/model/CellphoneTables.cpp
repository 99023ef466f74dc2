/*
 * Describes the airtime payment and repair order tables to the record layer, each built once in a
 * function-local static. Both validation rules call ValidateDevice, which checks five party and
 * device fields in a fixed order and stops at the first empty one, so message names only that
 * field. An airtime payment also needs an amount that money::IsGiven accepts. A repair order needs
 * nothing beyond the device check.
 */
#include "model/CellphoneTables.h"

#include "db/wcsDatabase.h"
#include "platform/Money.h"

namespace {

using record::Refuse;

// The rules both documents share, in their order.
template <class R>
bool ValidateDevice(const R& r, std::string& message) {
  // The order decides the message. For example, a record missing both CustomerID and IMEI reports
  // only "Customer ID is not set". None of the five checks trims, so a value made of spaces
  // passes.
  if (r.CarrierID.empty()) return Refuse(message, "Carrier ID is not set");
  if (r.CustomerID.empty()) return Refuse(message, "Customer ID is not set");
  if (r.EmployeeID.empty()) return Refuse(message, "Employee ID is not set");
  if (r.IMEI.empty()) return Refuse(message, "IMEI is not set");
  if (r.Telephone.empty()) return Refuse(message, "Telephone number is not set");
  return true;
}

}  // namespace

const TableDescriptor<AirtimePayment>& AirtimePayment::Descriptor() {
  static const TableDescriptor<AirtimePayment> d = [] {
    using R = AirtimePayment;
    TableDescriptor<R> t;
    t.table = "AirtimePayment";
    t.deletion = Deletion::kNone;
    // CustomerID and EmployeeID are declared with References, while CarrierID is a plain column.
    t.Varchar("CarrierID", 40, &R::CarrierID)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("IMEI", 30, &R::IMEI)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("Description", 60, &R::Description)
        .Varchar("ReferenceNumber", 40, &R::ReferenceNumber)
        .Varchar("EntryDate", 10, &R::EntryDate)
        .Decimal("PaymentAmount", &R::PaymentAmount);
    // The indexes are added in a second statement on the same descriptor, after the column chain
    // has ended.
    t.Index("CarrierID")
        .Index("CustomerID")
        .Index("IMEI")
        .Index("Telephone")
        .Index("ReferenceNumber");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (!ValidateDevice(r, message)) return false;
      // The amount is tested only after the device fields pass, so a record missing a device field
      // never reports an invalid amount.
      if (!money::IsGiven(r.PaymentAmount)) return Refuse(message, "Invalid payment amount");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<RepairOrder>& RepairOrder::Descriptor() {
  static const TableDescriptor<RepairOrder> d = [] {
    using R = RepairOrder;
    TableDescriptor<R> t;
    t.table = "RepairOrder";
    t.deletion = Deletion::kNone;
    t.Varchar("CarrierID", 40, &R::CarrierID)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("IMEI", 30, &R::IMEI)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("Password", 40, &R::Password)
        .Varchar("Description", 255, &R::Description)
        .Varchar("RepairStatus", 40, &R::RepairStatus)
        .Varchar("EntryDate", 10, &R::EntryDate)
        .Decimal("EstimatedRepairAmount", &R::EstimatedRepairAmount)
        .Decimal("PaymentAmount", &R::PaymentAmount)
        .Varchar("ReturnedToOwner", 1, &R::ReturnedToOwner)
        .Varchar("ReturnedToOwnerDate", 10, &R::ReturnedToOwnerDate);
    t.Index("CarrierID").Index("CustomerID").Index("IMEI").Index("Telephone");
    // Apart from the five device fields nothing is checked. EstimatedRepairAmount, PaymentAmount,
    // RepairStatus and the ReturnedToOwner pair may hold any value.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      return ValidateDevice(r, message);
    };
    return t;
  }();
  return d;
}
