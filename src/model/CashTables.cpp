/*
 * Table descriptions for the cash tables, each built once inside its Descriptor as a
 * function-local static from a lambda. Each description lists the table name, a deletion kind, and
 * columns that tie a field to a Varchar width or to a Decimal. Some also list indexes and a
 * validate lambda. A validate lambda returns record::Refuse with a message for the first rule a
 * row breaks, or true. CashierShift also finds an employee's open shift through the database's
 * recordset calls.
 */
#include "model/CashTables.h"

#include "db/wcsDatabase.h"
#include "platform/Money.h"

namespace {

using record::Refuse;

using money::IsGiven;

}  // namespace

// C++ initializes the static once, on the first call, even when several calls arrive together.
// Later calls return the same description.
const TableDescriptor<CashierShift>& CashierShift::Descriptor() {
  static const TableDescriptor<CashierShift> d = [] {
    using R = CashierShift;
    TableDescriptor<R> t;
    t.table = "CashierShift";
    t.deletion = Deletion::kNone;
    // The twelve denominations and their counts, for both the opening and the closing count, are
    // Varchar(10) text rather than Decimal. Only the extra amounts and the closing totals are
    // Decimal. The References call comes right after EmployeeID in the chain.
    t.Varchar("EntryDate", 10, &R::EntryDate)
        .Varchar("InDateTime", 20, &R::InDateTime)
        .Varchar("OutDateTime", 20, &R::OutDateTime)
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("IsCheckedOut", 1, &R::IsCheckedOut)
        .Varchar("InDenomination1", 10, &R::InDenomination1)
        .Varchar("InDenomination2", 10, &R::InDenomination2)
        .Varchar("InDenomination3", 10, &R::InDenomination3)
        .Varchar("InDenomination4", 10, &R::InDenomination4)
        .Varchar("InDenomination5", 10, &R::InDenomination5)
        .Varchar("InDenomination6", 10, &R::InDenomination6)
        .Varchar("InDenomination7", 10, &R::InDenomination7)
        .Varchar("InDenomination8", 10, &R::InDenomination8)
        .Varchar("InDenomination9", 10, &R::InDenomination9)
        .Varchar("InDenomination10", 10, &R::InDenomination10)
        .Varchar("InDenomination11", 10, &R::InDenomination11)
        .Varchar("InDenomination12", 10, &R::InDenomination12)
        .Varchar("InDenomination1Count", 10, &R::InDenomination1Count)
        .Varchar("InDenomination2Count", 10, &R::InDenomination2Count)
        .Varchar("InDenomination3Count", 10, &R::InDenomination3Count)
        .Varchar("InDenomination4Count", 10, &R::InDenomination4Count)
        .Varchar("InDenomination5Count", 10, &R::InDenomination5Count)
        .Varchar("InDenomination6Count", 10, &R::InDenomination6Count)
        .Varchar("InDenomination7Count", 10, &R::InDenomination7Count)
        .Varchar("InDenomination8Count", 10, &R::InDenomination8Count)
        .Varchar("InDenomination9Count", 10, &R::InDenomination9Count)
        .Varchar("InDenomination10Count", 10, &R::InDenomination10Count)
        .Varchar("InDenomination11Count", 10, &R::InDenomination11Count)
        .Varchar("InDenomination12Count", 10, &R::InDenomination12Count)
        .Decimal("InAdditionalAmount", &R::InAdditionalAmount)
        .Varchar("OutDenomination1", 10, &R::OutDenomination1)
        .Varchar("OutDenomination2", 10, &R::OutDenomination2)
        .Varchar("OutDenomination3", 10, &R::OutDenomination3)
        .Varchar("OutDenomination4", 10, &R::OutDenomination4)
        .Varchar("OutDenomination5", 10, &R::OutDenomination5)
        .Varchar("OutDenomination6", 10, &R::OutDenomination6)
        .Varchar("OutDenomination7", 10, &R::OutDenomination7)
        .Varchar("OutDenomination8", 10, &R::OutDenomination8)
        .Varchar("OutDenomination9", 10, &R::OutDenomination9)
        .Varchar("OutDenomination10", 10, &R::OutDenomination10)
        .Varchar("OutDenomination11", 10, &R::OutDenomination11)
        .Varchar("OutDenomination12", 10, &R::OutDenomination12)
        .Varchar("OutDenomination1Count", 10, &R::OutDenomination1Count)
        .Varchar("OutDenomination2Count", 10, &R::OutDenomination2Count)
        .Varchar("OutDenomination3Count", 10, &R::OutDenomination3Count)
        .Varchar("OutDenomination4Count", 10, &R::OutDenomination4Count)
        .Varchar("OutDenomination5Count", 10, &R::OutDenomination5Count)
        .Varchar("OutDenomination6Count", 10, &R::OutDenomination6Count)
        .Varchar("OutDenomination7Count", 10, &R::OutDenomination7Count)
        .Varchar("OutDenomination8Count", 10, &R::OutDenomination8Count)
        .Varchar("OutDenomination9Count", 10, &R::OutDenomination9Count)
        .Varchar("OutDenomination10Count", 10, &R::OutDenomination10Count)
        .Varchar("OutDenomination11Count", 10, &R::OutDenomination11Count)
        .Varchar("OutDenomination12Count", 10, &R::OutDenomination12Count)
        .Decimal("OutAmountOther", &R::OutAmountOther)
        .Decimal("OutAmountCreditCards", &R::OutAmountCreditCards)
        .Decimal("OutAmountChecks", &R::OutAmountChecks)
        .Decimal("OutAmountNonCash", &R::OutAmountNonCash)
        .Decimal("OutCreditCardPayments", &R::OutCreditCardPayments)
        .Decimal("OutOtherNonCashPayments", &R::OutOtherNonCashPayments)
        .Decimal("OutCashPayments", &R::OutCashPayments)
        .Decimal("OutCashRefunds", &R::OutCashRefunds)
        .Decimal("OutCashPaidouts", &R::OutCashPaidouts)
        .Decimal("OutTips", &R::OutTips)
        .Varchar("OutNote", 255, &R::OutNote);
    // EmployeeID and IsCheckedOut are the two columns LoadOpenShift filters on.
    t.Index("EntryDate").Index("EmployeeID").Index("IsCheckedOut");
    return t;
  }();
  return d;
}

// Returns 1 with the row loaded, or 0 with `r` cleared. That includes a recordset that could not
// be created, a filter that was refused, and a table that has no matching row.
int CashierShift::LoadOpenShift(wcsDatabase& db, CashierShift& r, const std::string& employeeId) {
  // Clearing first means a miss never leaves an earlier row's values in `r`.
  record::Clear(r);
  int handle = 0;
  if (!record::CreateRecordset(db, handle)) return 0;
  int found = 0;
  // The filter is "<> Y", so an IsCheckedOut of "N" or empty both count as open. The && chain
  // stops at the first call that fails and skips the rest.
  if (db.RecordsetAddFilterColumn(handle, "EmployeeID", "=", employeeId) &&
      db.RecordsetAddFilterColumn(handle, "IsCheckedOut", "<>", "Y") &&
      db.RecordsetOpen(handle, Descriptor().table, "", 1) && db.RecordsetMoveFirst(handle)) {
    record::LoadFromRecordset(db, r, handle);
    found = 1;
  }
  // The recordset is closed on both paths once it has been created, including when a filter or the
  // open failed.
  record::CloseRecordset(db, handle);
  return found;
}

// Twelve Varchar(10) columns with no validation. The struct's defaults stand in until a row has
// been saved.
const TableDescriptor<CurrencyDenominations>& CurrencyDenominations::Descriptor() {
  static const TableDescriptor<CurrencyDenominations> d = [] {
    using R = CurrencyDenominations;
    TableDescriptor<R> t;
    t.table = "CurrencyDenominations";
    t.deletion = Deletion::kNone;
    t.Varchar("Denomination1", 10, &R::Denomination1)
        .Varchar("Denomination2", 10, &R::Denomination2)
        .Varchar("Denomination3", 10, &R::Denomination3)
        .Varchar("Denomination4", 10, &R::Denomination4)
        .Varchar("Denomination5", 10, &R::Denomination5)
        .Varchar("Denomination6", 10, &R::Denomination6)
        .Varchar("Denomination7", 10, &R::Denomination7)
        .Varchar("Denomination8", 10, &R::Denomination8)
        .Varchar("Denomination9", 10, &R::Denomination9)
        .Varchar("Denomination10", 10, &R::Denomination10)
        .Varchar("Denomination11", 10, &R::Denomination11)
        .Varchar("Denomination12", 10, &R::Denomination12);
    return t;
  }();
  return d;
}

// Only a name and a description, with no rule a row must meet.
const TableDescriptor<CurrencyType>& CurrencyType::Descriptor() {
  static const TableDescriptor<CurrencyType> d = [] {
    using R = CurrencyType;
    TableDescriptor<R> t;
    t.table = "CurrencyType";
    t.deletion = Deletion::kNone;
    t.Varchar("Name", 40, &R::Name).Varchar("Description", 80, &R::Description);
    return t;
  }();
  return d;
}

// Tip rows are hard-deleted, and reports look them up by the tipped employee and by date.
const TableDescriptor<CashTip>& CashTip::Descriptor() {
  static const TableDescriptor<CashTip> d = [] {
    using R = CashTip;
    TableDescriptor<R> t;
    t.table = "CashTip";
    t.deletion = Deletion::kHard;
    t.Varchar("ReportedByID", 40, &R::ReportedByID)
        .Varchar("TippedEmployeeID", 40, &R::TippedEmployeeID)
        .Varchar("ReportedDate", 10, &R::ReportedDate)
        .Decimal("Amount", &R::Amount);
    t.Index("TippedEmployeeID").Index("ReportedDate");
    // The tipped employee is checked before the amount, so a row missing both reports only the
    // employee.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.TippedEmployeeID.empty()) return Refuse(message, "Tipped Employee ID is not set");
      // ReportedByID and ReportedDate are not required; only the tipped employee and an amount
      // that money::IsGiven accepts are.
      if (!IsGiven(r.Amount)) return Refuse(message, "Amount is not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<TaxPayment>& TaxPayment::Descriptor() {
  static const TableDescriptor<TaxPayment> d = [] {
    using R = TaxPayment;
    TableDescriptor<R> t;
    t.table = "TaxPayment";
    t.deletion = Deletion::kHard;
    // TaxType_1_2_or3 is two characters wide, though only one-character values pass validation.
    t.Varchar("PaymentDate", 10, &R::PaymentDate)
        .Varchar("TaxType_1_2_or3", 2, &R::TaxType_1_2_or3)
        .Varchar("PaidByEmployeeID", 40, &R::PaidByEmployeeID)
        .Varchar("ReferenceNumber", 40, &R::ReferenceNumber)
        .Varchar("Note", 100, &R::Note)
        .Decimal("PaymentAmount", &R::PaymentAmount);
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.PaymentDate.empty()) return Refuse(message, "Payment Date is not set");
      const std::string& type = r.TaxType_1_2_or3;
      // The match is exact: "01", " 1" or "4" are refused, and so is an empty type.
      if (type != "1" && type != "2" && type != "3") {
        return Refuse(message, "Tax Type must be set to a value of 1, 2, or 3");
      }
      // The refusal text comes from whatever money::IsGiven rejects for PaymentAmount.
      if (!IsGiven(r.PaymentAmount)) {
        return Refuse(message, "Payment Amount must be greater than zero");
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<CommissionsPayment>& CommissionsPayment::Descriptor() {
  static const TableDescriptor<CommissionsPayment> d = [] {
    using R = CommissionsPayment;
    TableDescriptor<R> t;
    t.table = "CommissionsPayment";
    t.deletion = Deletion::kHard;
    t.Varchar("PaymentDate", 10, &R::PaymentDate)
        .Varchar("PaidByEmployeeID", 40, &R::PaidByEmployeeID)
        .Varchar("ReferenceNumber", 40, &R::ReferenceNumber)
        .Varchar("Note", 100, &R::Note)
        .Decimal("PaymentAmount", &R::PaymentAmount);
    // The same date and amount rules as TaxPayment, without the tax type.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.PaymentDate.empty()) return Refuse(message, "Payment Date is not set");
      if (!IsGiven(r.PaymentAmount)) {
        return Refuse(message, "Payment Amount must be greater than zero");
      }
      return true;
    };
    return t;
  }();
  return d;
}

// Expense rows are indexed on payee id, payee name and invoice number for look-ups by supplier or
// invoice.
const TableDescriptor<Expense>& Expense::Descriptor() {
  static const TableDescriptor<Expense> d = [] {
    using R = Expense;
    TableDescriptor<R> t;
    t.table = "Expense";
    t.deletion = Deletion::kHard;
    t.Varchar("PaidToID", 40, &R::PaidToID)
        .Varchar("PaidToName", 40, &R::PaidToName)
        .Varchar("InvoiceNo", 40, &R::InvoiceNo)
        .Varchar("PaidByID", 40, &R::PaidByID)
        .Varchar("PaymentType", 40, &R::PaymentType)
        .Varchar("PaymentDate", 10, &R::PaymentDate)
        .Varchar("PaymentNumber", 25, &R::PaymentNumber)
        .Varchar("Description", 50, &R::Description)
        .Decimal("PaymentAmount", &R::PaymentAmount);
    t.Index("PaidToID").Index("PaidToName").Index("InvoiceNo");
    // Only the amount is required. PaymentDate may stay empty here, unlike the tax and commission
    // payments.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (!IsGiven(r.PaymentAmount)) return Refuse(message, "Payment amount is not set");
      return true;
    };
    return t;
  }();
  return d;
}
