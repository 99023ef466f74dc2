/*
 * Describes the tables of customers, employees and their side tables, appointments, appointment
 * requests, reservations, the administrator login and SMS carriers, each as a TableDescriptor
 * built once in a function-local static with its columns, indexes, deletion mode and a validate
 * callback that refuses a record with a message. The Save methods settle a record before handing
 * it to record::Save, so that validate checks the settled form. Customer::Save fills and splits
 * the names and masks the card number; Employee and AdminLogin saves turn a typed Password into a
 * PasswordHash and empty the readable column, which their validate callbacks insist on.
 * Customer::AdjustBalance changes a balance by SQL arithmetic, Appointment::IsTimeFree looks for
 * overlapping bookings of one schedulee, and UpgradeStoredPasswords hashes readable passwords
 * still stored in either login table. AdminLoginDefaults holds process-wide administrator settings
 * that UserNameTaken and DefaultAdminPasswordHash read.
 */
#include "model/PeopleTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Passwords.h"
#include "platform/DateText.h"
#include "platform/Text.h"

namespace {

// A time text is whatever datetext::MinutesOfDay can read; a negative result marks it unreadable.
// IsTimeFree uses the same test to skip stored rows.
bool IsTimeText(const std::string& s) { return datetext::MinutesOfDay(s) >= 0; }

// Only positive multiples of 15 pass: 45 passes, 50 fails (50 % 15 = 5), and 0 fails even though
// the column's NotNegative rule would allow it.
bool IsQuarterHourLength(int minutes) { return minutes > 0 && minutes % 15 == 0; }

const char* const kNoName = "Name and/or First and Last Name must be populated";
// The refusal of an Employee or AdminLogin record that reaches validate with its readable Password
// column filled, so only a hash is ever written by record::Save.
const char* const kClearPassword = "Passwords are stored only as hashes";

// The user name is taken when another live employee of any location has it
// (ignoring case), or when it is the built-in administrator's.
bool UserNameTaken(wcsDatabase& db, const Employee& r) {
  // The name in AdminLoginDefaults() counts as taken whatever the table holds, compared ignoring
  // case, so no employee can share the administrator's login name.
  if (text::EqualsNoCase(r.UserName, AdminLoginDefaults().userName)) return true;
  // Both sides are upper-cased (ToUpperAscii on the typed name), and only sql::LiveRow() limits
  // the rows, so a name held at another location also counts.
  ReadOnlyCursor cursor(
      db, "SELECT wcsuid FROM " + Employee::Descriptor().table + " WHERE UPPER(UserName)=" +
              sql::Quote(text::ToUpperAscii(r.UserName)) + " AND " + sql::LiveRow());
  // A query that cannot open reads as "not taken", and the save goes on.
  if (!cursor.Open()) return false;
  while (cursor.Next()) {
    // The record's own row does not count, so re-saving an employee with an unchanged name passes;
    // any other live row with the name makes it taken.
    if (cursor.Get("wcsuid") != r.wcsuid) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- Customer

const TableDescriptor<Customer>& Customer::Descriptor() {
  // Built on the first call inside a function-local static, so every caller shares one descriptor
  // and C++ initialises it once even when threads race.
  static const TableDescriptor<Customer> d = [] {
    using R = Customer;
    TableDescriptor<R> t;
    t.table = "Customer";
    t.deletion = Deletion::kNone;
    t.Varchar("Name", 80, &R::Name)
        .Varchar("FirstName", 40, &R::FirstName)
        .Varchar("LastName", 40, &R::LastName)
        .Varchar("MiddleName", 30, &R::MiddleName)
        .Varchar("DateOfBirth", 10, &R::DateOfBirth)
        .Holds(ValueKind::kDate)
        .Varchar("AnniversaryDate", 10, &R::AnniversaryDate)
        .Holds(ValueKind::kDate)
        .Varchar("AddressLine1", 70, &R::AddressLine1)
        .Varchar("AddressLine2", 70, &R::AddressLine2)
        .Varchar("ShipToAddressLine1", 70, &R::ShipToAddressLine1)
        .Varchar("ShipToAddressLine2", 70, &R::ShipToAddressLine2)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("MobilePhone", 20, &R::MobilePhone)
        .Varchar("SMSNumber", 20, &R::SMSNumber)
        .Varchar("SMSCarrierID", 40, &R::SMSCarrierID)
        .References("SMSCarrier")
        .Varchar("Email", 60, &R::Email)
        .Holds(ValueKind::kEmail)
        .Varchar("Website", 100, &R::Website)
        .Decimal("Balance", &R::Balance)
        .Counter()
        .Decimal("CreditLimit", &R::CreditLimit)
        .Varchar("CreditCardNumber", 30, &R::CreditCardNumber)
        .Varchar("CreditCardType", 20, &R::CreditCardType)
        .Varchar("CreditCardExpiration", 10, &R::CreditCardExpiration)
        .Varchar("CreditCardOwnerName", 40, &R::CreditCardOwnerName)
        .Varchar("Note", 255, &R::Note)
        .Varchar("IncludeInMarketing", 1, &R::IncludeInMarketing)
        .Varchar("ChargeWholesalePrices", 1, &R::ChargeWholesalePrices)
        .Varchar("MarketingMethod", 20, &R::MarketingMethod)
        .Varchar("EstablishedDate", 10, &R::EstablishedDate)
        .Holds(ValueKind::kDate)
        .Varchar("LastActivityDate", 10, &R::LastActivityDate)
        .Holds(ValueKind::kDate)
        .Varchar("Picture", 40, &R::Picture)
        .Varchar("Active", 1, &R::Active);
    t.Index("Name")
        .Index("FirstName")
        .Index("LastName")
        .Index("DateOfBirth")
        .Index("Telephone")
        .Index("Email");
    // Validation settles the name on a copy, so it also accepts a record whose caller left Name or
    // First/Last unsplit, without changing that record.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      R settled = r;
      if (!R::SettleName(settled, message)) return false;
      // The duplicate check runs only for a new record (empty wcsuid) and matches the settled
      // first name, last name and first address line together.
      if (r.wcsuid.empty()) {
        R other;
        if (record::LoadWhere(db, other,
                              {{"FirstName", settled.FirstName},
                               {"LastName", settled.LastName},
                               {"AddressLine1", settled.AddressLine1}})) {
          return record::Refuse(message, "Record Already Exists");
        }
      }
      // MaskCardNumber leaves an already masked number unchanged, so this refuses any number with
      // more than four digits still readable. Customer::Save masks before saving, so only a direct
      // record::Save with a raw number meets this refusal.
      if (R::MaskCardNumber(r.CreditCardNumber) != r.CreditCardNumber) {
        return record::Refuse(message, "Card numbers are stored masked");
      }
      return true;
    };
    return t;
  }();
  return d;
}

std::string Customer::DisplayName() const {
  // First and last name joined by a space and trimmed; when both are empty the trimmed text is
  // empty and the stored Name is shown instead. For example, FirstName "Ann" with an empty
  // LastName gives "Ann".
  std::string name = text::TrimBlanks(FirstName + " " + LastName);
  return name.empty() ? Name : name;
}

// Trims all three names, then fills whichever side is missing from the other. Name "Mary Ann
// Smith" with both parts empty gives FirstName "Mary" and LastName "Ann Smith". An empty Name with
// FirstName "Ann" and LastName "Lee" gives Name "Ann Lee". A Name given together with both parts
// is kept as it is, even when it differs from them.
bool Customer::SettleName(Customer& r, std::string& message) {
  r.Name = text::TrimSpace(r.Name);
  r.FirstName = text::TrimSpace(r.FirstName);
  r.LastName = text::TrimSpace(r.LastName);
  if (r.Name.empty()) {
    if (r.FirstName.empty() && r.LastName.empty()) return record::Refuse(message, kNoName);
    r.Name = text::TrimSpace(r.FirstName + " " + r.LastName);
  } else if (r.FirstName.empty() || r.LastName.empty()) {
    std::vector<std::string> words;
    std::istringstream in(r.Name);
    for (std::string word; in >> word;) words.push_back(word);
    // Reached only when Name, though not empty after TrimSpace, holds no word that istringstream
    // can read.
    if (words.empty()) return record::Refuse(message, kNoName);
    if (r.FirstName.empty()) r.FirstName = words[0];
    // All words after the first become the last name, joined by single spaces, so runs of blanks
    // inside Name collapse. A one-word Name such as "Cher" leaves LastName empty and is refused
    // just below.
    if (r.LastName.empty() && words.size() >= 2) {
      std::string rest = words[1];
      for (size_t i = 2; i < words.size(); ++i) rest += " " + words[i];
      r.LastName = rest;
    }
  }
  // Both parts are required in every case: an empty Name with only FirstName "Ann" becomes Name
  // "Ann" and is still refused here for the missing last name.
  if (r.FirstName.empty()) return record::Refuse(message, "First name is not set");
  if (r.LastName.empty()) return record::Refuse(message, "Last name is not set");
  return true;
}

// Walks from the right, counting digits only: the four rightmost digits stay, every earlier digit
// becomes '*', and separators are kept. So "1234-5678-9012" gives "****-****-9012". The && stops
// ++digits from counting non-digits.
std::string Customer::MaskCardNumber(const std::string& number) {
  std::string masked = number;
  int digits = 0;
  for (size_t i = masked.size(); i-- > 0;) {
    if (std::isdigit(static_cast<unsigned char>(masked[i])) && ++digits > 4) masked[i] = '*';
  }
  return masked;
}

// Settling and masking change the caller's record before record::Save runs, so they stay even when
// the save is refused afterwards.
int Customer::Save(wcsDatabase& db, Customer& r, std::string& message) {
  if (!SettleName(r, message)) return 0;
  r.CreditCardNumber = MaskCardNumber(r.CreditCardNumber);
  return record::Save(db, r, message);
}

// An empty key or the walk-in key changes nothing and reports success, as does an amount that
// formats to "0.00" (for example 0.004).
int Customer::AdjustBalance(wcsDatabase& db, const std::string& customerKey, double amount) {
  if (customerKey.empty() || customerKey == kWalkInKey) return 1;
  const std::string amountText = record::FormatDecimal(amount, 2);
  if (amountText == "0.00") return 1;
  // The addition happens inside the UPDATE rather than from a balance read earlier, and COALESCE
  // treats a null balance as 0. A negative amount such as -12.5 gives "+-12.50" and lowers the
  // balance. The result is ExecuteSQL's, and a key with no row still runs the statement.
  return db.ExecuteSQL("update " + Descriptor().table + " set Balance=COALESCE(Balance,0)+" +
                       amountText + " where wcsuid=" + sql::Quote(customerKey));
}

// ---------------------------------------------------------------- Employee

const TableDescriptor<Employee>& Employee::Descriptor() {
  static const TableDescriptor<Employee> d = [] {
    using R = Employee;
    TableDescriptor<R> t;
    t.table = "Employee";
    t.deletion = Deletion::kNone;
    t.Varchar("FirstName", 40, &R::FirstName)
        .Varchar("LastName", 40, &R::LastName)
        .Varchar("MiddleName", 30, &R::MiddleName)
        .Varchar("TitleID", 40, &R::TitleID)
        .Varchar("DateOfBirth", 10, &R::DateOfBirth)
        .Holds(ValueKind::kDate)
        .Varchar("AddressLine1", 70, &R::AddressLine1)
        .Varchar("AddressLine2", 70, &R::AddressLine2)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("MobilePhone", 20, &R::MobilePhone)
        .Varchar("Email", 60, &R::Email)
        .Holds(ValueKind::kEmail)
        .Varchar("Website", 100, &R::Website)
        .Varchar("HireDate", 10, &R::HireDate)
        .Holds(ValueKind::kDate)
        .Varchar("TerminationDate", 10, &R::TerminationDate)
        .Holds(ValueKind::kDate)
        .Varchar("MarketingMethod", 20, &R::MarketingMethod)
        .Varchar("AnniversaryDate", 10, &R::AnniversaryDate)
        .Holds(ValueKind::kDate)
        .Varchar("Gender", 1, &R::Gender)
        .Varchar("ManagerID", 40, &R::ManagerID)
        .References("Employee")
        .Varchar("DepartmentID", 40, &R::DepartmentID)
        .References("Department")
        .Varchar("LocationNumber", 20, &R::LocationNumber)
        .Varchar("UserName", 40, &R::UserName)
        .Varchar("Password", 40, &R::Password)
        .Varchar("IsAdministrator", 2, &R::IsAdministrator)
        .Varchar("TaxID", 30, &R::TaxID)
        .Decimal("CommissionRate", &R::CommissionRate)
        .Decimal("Salary", &R::Salary)
        .Varchar("SalaryBasis", 20, &R::SalaryBasis)
        .Varchar("Picture", 40, &R::Picture)
        .Varchar("IsServiceStaff", 1, &R::IsServiceStaff)
        .Varchar("BackgroundColor", 15, &R::BackgroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("ForegroundColor", 15, &R::ForegroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("Active", 1, &R::Active)
        .Varchar("PasswordHash", 255, &R::PasswordHash);
    t.Index("FirstName").Index("LastName").Index("DateOfBirth").Index("Telephone").Index("Email");
    // The checks run in this order and the first failing one gives the message. The user name is
    // optional, but when given it must be free.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.FirstName.empty()) return record::Refuse(message, "First name is not set");
      if (r.LastName.empty()) return record::Refuse(message, "Last name is not set");
      if (r.LocationNumber.empty()) return record::Refuse(message, "Location number is not set");
      if (!r.UserName.empty() && UserNameTaken(db, r)) {
        return record::Refuse(message, "This user name is already assigned to another employee");
      }
      // Employee::Save hashes a typed password and empties this column first, so only a save that
      // skips it is refused here.
      if (!r.Password.empty()) return record::Refuse(message, kClearPassword);
      return true;
    };
    return t;
  }();
  return d;
}

// Employees and the administrator keep their passwords the same way: a
// salted hash in PasswordHash, the readable column always emptied.
namespace {

// An empty plain text clears the hash, leaving no password. A non-empty one whose hash comes back
// empty fails and leaves the record untouched. On success the readable column is always emptied.
template <class Login>
bool SetLoginPassword(Login& r, const std::string& plain) {
  std::string hash = plain.empty() ? std::string() : HashPassword(plain);
  if (!plain.empty() && hash.empty()) return false;
  r.PasswordHash = hash;
  r.Password.clear();
  return true;
}

// Hashes only when Password holds text, so saving a loaded record whose Password is empty keeps
// the PasswordHash it carries. The record keeps its new hash and empty Password even when
// record::Save then fails.
template <class Login>
int SaveLogin(wcsDatabase& db, Login& r, std::string& message) {
  if (!r.Password.empty() && !SetLoginPassword(r, r.Password)) {
    message = "The password could not be stored";
    return 0;
  }
  return record::Save(db, r, message);
}

}  // namespace

// An empty plain text removes the password. An AdminLogin left like that is refused at save
// ("Password is not set"), while an Employee is not.
bool Employee::SetPassword(const std::string& plain) { return SetLoginPassword(*this, plain); }

bool Employee::CheckPassword(const std::string& entered) const {
  return CheckStoredPassword(Password, PasswordHash, entered);
}

int Employee::Save(wcsDatabase& db, Employee& r, std::string& message) {
  return SaveLogin(db, r, message);
}

// ------------------------------------------------- Employee's other tables

const TableDescriptor<EmployeePermissions>& EmployeePermissions::Descriptor() {
  static const TableDescriptor<EmployeePermissions> d = [] {
    using R = EmployeePermissions;
    TableDescriptor<R> t;
    t.table = "EmployeePermissions";
    t.deletion = Deletion::kNone;
    t.Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("IsAdministrator", 1, &R::IsAdministrator)
        .Varchar("EditBusinessSettings", 1, &R::EditBusinessSettings)
        .Varchar("EditEmailSetup", 1, &R::EditEmailSetup)
        .Varchar("EditPaymentGateway", 1, &R::EditPaymentGateway)
        .Varchar("EditSMSCarriers", 1, &R::EditSMSCarriers)
        .Varchar("EditTaxRates", 1, &R::EditTaxRates)
        .Varchar("EditPaymentMethods", 1, &R::EditPaymentMethods)
        .Varchar("EditLaborHours", 1, &R::EditLaborHours)
        .Varchar("EditPayrollEntries", 1, &R::EditPayrollEntries)
        .Varchar("EditEmployees", 1, &R::EditEmployees)
        .Varchar("EditSuppliers", 1, &R::EditSuppliers)
        .Varchar("EditRefunds", 1, &R::EditRefunds)
        .Varchar("EditPayments", 1, &R::EditPayments)
        .Varchar("DeleteCustomers", 1, &R::DeleteCustomers)
        .Varchar("EditGiftCards", 1, &R::EditGiftCards)
        .Varchar("DiscountOrders", 1, &R::DiscountOrders)
        .Varchar("ShipOrders", 1, &R::ShipOrders)
        .Varchar("CreatePurchaseOrders", 1, &R::CreatePurchaseOrders)
        .Varchar("ReceiveInventory", 1, &R::ReceiveInventory)
        .Varchar("SendMarketingMaterial", 1, &R::SendMarketingMaterial)
        .Varchar("EditSalesCostBase", 1, &R::EditSalesCostBase)
        .Varchar("EditProducts", 1, &R::EditProducts)
        .Varchar("MakeInventoryAdjustments", 1, &R::MakeInventoryAdjustments);
    t.Index("EmployeeID");
    // Only the employee key is checked; each permission is a one-character column stored as given.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.EmployeeID.empty()) return record::Refuse(message, "Employee ID not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<EmployeeService>& EmployeeService::Descriptor() {
  static const TableDescriptor<EmployeeService> d = [] {
    using R = EmployeeService;
    TableDescriptor<R> t;
    t.table = "EmployeeService";
    t.deletion = Deletion::kHard;
    t.Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Decimal("Price", &R::Price);
    t.Index("EmployeeID");
    // A price for one employee and product; both keys are required, and rows are deleted for good
    // (Deletion::kHard).
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.EmployeeID.empty()) return record::Refuse(message, "Employee ID not set");
      if (r.ProductID.empty()) return record::Refuse(message, "Product ID not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<EmployeeSchedule>& EmployeeSchedule::Descriptor() {
  static const TableDescriptor<EmployeeSchedule> d = [] {
    using R = EmployeeSchedule;
    TableDescriptor<R> t;
    t.table = "EmployeeSchedule";
    t.deletion = Deletion::kNone;
    t.Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Decimal("DayNumber", &R::DayNumber)
        .Varchar("DayName", 10, &R::DayName)
        .Varchar("StartTime", 5, &R::StartTime)
        .Holds(ValueKind::kTime)
        .Varchar("EndTime", 5, &R::EndTime)
        .Holds(ValueKind::kTime);
    t.Index("EmployeeID");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      // Day names are compared ignoring case against the English names. The day name is checked
      // before the employee, so a record missing both reports "Invalid Day Name"; DayNumber and
      // the times are not checked against it here.
      static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
      bool known = false;
      for (const char* day : kDays) known = known || text::EqualsNoCase(r.DayName, day);
      if (!known) return record::Refuse(message, "Invalid Day Name");
      if (r.EmployeeID.empty()) return record::Refuse(message, "Invalid Employee ID");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<EmployeeTimeOff>& EmployeeTimeOff::Descriptor() {
  static const TableDescriptor<EmployeeTimeOff> d = [] {
    using R = EmployeeTimeOff;
    TableDescriptor<R> t;
    t.table = "EmployeeTimeOff";
    t.deletion = Deletion::kHard;
    t.Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("StartDate", 10, &R::StartDate)
        .Varchar("ReturnDate", 10, &R::ReturnDate)
        .Decimal("VacationDays", &R::VacationDays)
        .Varchar("IsTaken", 1, &R::IsTaken)
        .Varchar("Note", 256, &R::Note);
    t.Index("EmployeeID").Index("StartDate").Index("ReturnDate").Index("IsTaken");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.EmployeeID.empty()) return record::Refuse(message, "Employee ID is not set");
      if (!datetext::IsDate(r.StartDate)) {
        return record::Refuse(message, "Start Date must be in the format YYYYMMDD");
      }
      if (!datetext::IsDate(r.ReturnDate)) {
        return record::Refuse(message, "Return Date must be in the format YYYYMMDD");
      }
      // A string comparison; for the fixed-width YYYYMMDD form the messages name, string order is
      // date order. Equal dates are refused, so the return date must be a later day.
      if (r.StartDate >= r.ReturnDate) {
        return record::Refuse(message, "Start Date must be earlier than the Return Date");
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<ClockInOutRecord>& ClockInOutRecord::Descriptor() {
  static const TableDescriptor<ClockInOutRecord> d = [] {
    using R = ClockInOutRecord;
    TableDescriptor<R> t;
    t.table = "ClockInOutRecord";
    t.deletion = Deletion::kHard;
    t.Varchar("ClockedInEmployeeID", 40, &R::ClockedInEmployeeID)
        .References("Employee")
        .Varchar("ClockedOutEmployeeID", 40, &R::ClockedOutEmployeeID)
        .Varchar("ClockInDate", 10, &R::ClockInDate)
        .Varchar("ClockOutDate", 10, &R::ClockOutDate)
        .Varchar("ClockInTime", 10, &R::ClockInTime)
        .Varchar("ClockOutTime", 10, &R::ClockOutTime);
    t.Index("ClockedInEmployeeID").Index("ClockedOutEmployeeID");
    // Only the clock-in side is checked, so a row with empty clock-out fields passes.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.ClockedInEmployeeID.empty()) return record::Refuse(message, "Employee ID is not set");
      if (!datetext::IsDate(r.ClockInDate)) return record::Refuse(message, "Invalid Clock-In date");
      if (!IsTimeText(r.ClockInTime)) return record::Refuse(message, "Invalid Clock-In time");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<PayrollRecord>& PayrollRecord::Descriptor() {
  static const TableDescriptor<PayrollRecord> d = [] {
    using R = PayrollRecord;
    TableDescriptor<R> t;
    t.table = "PayrollRecord";
    t.deletion = Deletion::kHard;
    t.Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("PaymentDate", 10, &R::PaymentDate)
        .Varchar("ReferenceNumber", 30, &R::ReferenceNumber)
        .Decimal("GrossPay", &R::GrossPay)
        .Decimal("NetPay", &R::NetPay)
        .Varchar("Deduction1Name", 30, &R::Deduction1Name)
        .Decimal("Deduction1Amount", &R::Deduction1Amount)
        .Varchar("Deduction2Name", 30, &R::Deduction2Name)
        .Decimal("Deduction2Amount", &R::Deduction2Amount)
        .Varchar("Deduction3Name", 30, &R::Deduction3Name)
        .Decimal("Deduction3Amount", &R::Deduction3Amount)
        .Varchar("Deduction4Name", 30, &R::Deduction4Name)
        .Decimal("Deduction4Amount", &R::Deduction4Amount)
        .Varchar("Deduction5Name", 30, &R::Deduction5Name)
        .Decimal("Deduction5Amount", &R::Deduction5Amount)
        .Varchar("Deduction6Name", 30, &R::Deduction6Name)
        .Decimal("Deduction6Amount", &R::Deduction6Amount)
        .Varchar("Deduction7Name", 30, &R::Deduction7Name)
        .Decimal("Deduction7Amount", &R::Deduction7Amount)
        .Varchar("Deduction8Name", 30, &R::Deduction8Name)
        .Decimal("Deduction8Amount", &R::Deduction8Amount)
        .Varchar("Deduction9Name", 30, &R::Deduction9Name)
        .Decimal("Deduction9Amount", &R::Deduction9Amount);
    t.Index("PaymentDate").Index("EmployeeID").Index("ReferenceNumber");
    // Only the employee key is checked; the pay and deduction figures are stored as given.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.EmployeeID.empty()) return record::Refuse(message, "EmployeeID is not set");
      return true;
    };
    return t;
  }();
  return d;
}

// ------------------------------------------------ Appointments and bookings

const TableDescriptor<Appointment>& Appointment::Descriptor() {
  static const TableDescriptor<Appointment> d = [] {
    using R = Appointment;
    TableDescriptor<R> t;
    t.table = "Appointment";
    t.deletion = Deletion::kHard;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("Name", 50, &R::Name)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("RequestedService", 60, &R::RequestedService)
        .Varchar("Description", 60, &R::Description)
        .Varchar("ServiceID", 40, &R::ServiceID)
        .Varchar("ServiceName", 60, &R::ServiceName)
        .Varchar("AppointmentDate", 10, &R::AppointmentDate)
        .Varchar("AppointmentTime", 10, &R::AppointmentTime)
        .Decimal("AppointmentLengthInMinutes", &R::AppointmentLengthInMinutes)
        .NotNegative()
        .Varchar("AppointmentStatus", 15, &R::AppointmentStatus)
        .Varchar("ScheduleeID", 40, &R::ScheduleeID)
        .References("Employee")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("LinkedToAppointmentID", 40, &R::LinkedToAppointmentID)
        .Varchar("IsCheckedOut", 1, &R::IsCheckedOut);
    t.Index("CustomerID").Index("Name").Index("Telephone").Index("ScheduleeID");
    // Checks date, time, customer and length in that order, and the first failure gives the
    // message; the schedulee and status are not checked here.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (!datetext::IsDate(r.AppointmentDate)) {
        return record::Refuse(message, "Invalid appointment date, must be in the format YYYYMMDD");
      }
      if (!IsTimeText(r.AppointmentTime)) {
        return record::Refuse(message, "Invalid appointment time, must be in the format HHMM");
      }
      if (r.CustomerID.empty()) return record::Refuse(message, "Customer ID is not set");
      if (!IsQuarterHourLength(r.AppointmentLengthInMinutes)) {
        return record::Refuse(message, "Appointment length must be in 15-minutes increment");
      }
      return true;
    };
    return t;
  }();
  return d;
}

// Treats each booking as the half-open span [start, end) in minutes of the day and reports a clash
// when each span starts before the other ends. For example, 09:00 for 30 minutes (540 to 570)
// against a stored 09:30 for 15 minutes (570 to 585) gives 570 < 570 false, so back-to-back
// bookings are free. An unreadable time, or a query that cannot open, answers "not free".
bool Appointment::IsTimeFree(wcsDatabase& db, const Appointment& appointment) {
  const int start = datetext::MinutesOfDay(appointment.AppointmentTime);
  if (start < 0) return false;
  // A span of no length still occupies its minute.
  const int end = start + std::max(appointment.AppointmentLengthInMinutes, 1);
  std::string statement = "SELECT AppointmentTime,AppointmentLengthInMinutes FROM " +
                          Descriptor().table +
                          " WHERE AppointmentDate=" + sql::Quote(appointment.AppointmentDate) +
                          " AND ScheduleeID=" + sql::Quote(appointment.ScheduleeID) +
                          " AND AppointmentStatus<>" + sql::Quote("CANCELLED");
  // A stored appointment being moved must not clash with its own old slot, so its row is left out.
  if (!appointment.wcsuid.empty()) statement += " AND wcsuid<>" + sql::Quote(appointment.wcsuid);
  // Only bookings of the database's current location are compared.
  statement += " AND locationid=" + sql::Quote(db.GetLocationCode());
  ReadOnlyCursor cursor(db, statement);
  if (!cursor.Open()) return false;
  while (cursor.Next()) {
    const int otherStart = datetext::MinutesOfDay(cursor.Get("AppointmentTime"));
    // A stored row with an unreadable time is skipped and never blocks a booking.
    if (otherStart < 0) continue;
    // The stored length is read as a decimal and rounded to whole minutes, so "29.6" counts as 30.
    const int length =
        static_cast<int>(std::lround(text::ToDouble(cursor.Get("AppointmentLengthInMinutes"))));
    const int otherEnd = otherStart + std::max(length, 1);
    if (start < otherEnd && otherStart < end) return false;
  }
  return true;
}

const TableDescriptor<AppointmentRequest>& AppointmentRequest::Descriptor() {
  static const TableDescriptor<AppointmentRequest> d = [] {
    using R = AppointmentRequest;
    TableDescriptor<R> t;
    t.table = "AppointmentRequest";
    // Requests are removed for good once booked or dropped by hand.
    t.deletion = Deletion::kHard;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("CustomerName", 50, &R::CustomerName)
        .Varchar("StylistID", 40, &R::StylistID)
        .Varchar("StylistName", 50, &R::StylistName)
        .Varchar("Telephone", 20, &R::Telephone)
        .Varchar("RequestedService", 60, &R::RequestedService)
        .Varchar("Note", 60, &R::Note)
        .Varchar("FromDate", 10, &R::FromDate)
        .Varchar("FromTime", 10, &R::FromTime)
        .Varchar("ToDate", 10, &R::ToDate)
        .Varchar("ToTime", 10, &R::ToTime)
        .Decimal("AppointmentLengthInMinutes", &R::AppointmentLengthInMinutes)
        .NotNegative()
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee");
    t.Index("CustomerID").Index("StylistID").Index("StylistName").Index("CustomerName");
    // Only the "from" side is checked for form; ToDate and ToTime are stored as given.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (!datetext::IsDate(r.FromDate)) {
        return record::Refuse(message, "Invalid from-date, must be in the format YYYYMMDD");
      }
      if (!IsTimeText(r.FromTime)) {
        return record::Refuse(message, "Invalid from-time, must be in the format HHMM");
      }
      if (r.CustomerID.empty()) return record::Refuse(message, "Customer ID is not set");
      // A chosen service stands in for the note.
      if (r.Note.empty() && r.RequestedService.empty())
        return record::Refuse(message, "Note is not set");
      if (!IsQuarterHourLength(r.AppointmentLengthInMinutes)) {
        return record::Refuse(message, "Appointment length must be in 15-minute increment");
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<Reservation>& Reservation::Descriptor() {
  static const TableDescriptor<Reservation> d = [] {
    using R = Reservation;
    TableDescriptor<R> t;
    t.table = "Reservation";
    t.deletion = Deletion::kNone;
    t.Varchar("ReservationDate", 10, &R::ReservationDate)
        .Varchar("ReservationTime", 10, &R::ReservationTime)
        .Varchar("ReservationName", 40, &R::ReservationName)
        .Varchar("ReservationTelephone", 20, &R::ReservationTelephone)
        .Decimal("ReservationCount", &R::ReservationCount)
        .Varchar("ReservedObject", 20, &R::ReservedObject)
        .Varchar("ReservedOn", 10, &R::ReservedOn)
        .Varchar("ReservedBy", 40, &R::ReservedBy)
        .Varchar("ReservationStatus", 20, &R::ReservationStatus);
    t.Index("ReservationName").Index("ReservationDate");
    // The date and name need only be present; no date or time format is checked.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.ReservationDate.empty()) return record::Refuse(message, "Reservation Date is not set");
      if (r.ReservationName.empty()) return record::Refuse(message, "Reservation Name is not set");
      return true;
    };
    return t;
  }();
  return d;
}

// ----------------------------------------------------- Administrator login

AdminLoginSettings& AdminLoginDefaults() {
  // One settings object for the whole process, made on first call and handed out by reference, so
  // a change through one caller is seen by UserNameTaken and DefaultAdminPasswordHash afterwards.
  static AdminLoginSettings settings;
  return settings;
}

std::string DefaultAdminPasswordHash() {
  // Hashing is slow on purpose; a cleared record is made often.
  static std::mutex mutex;
  // These statics keep the last password hashed and its hash, so that the slow hashing runs again
  // only when the default password changes. The mutex guards them, and the hash is copied out
  // under the lock.
  static bool made = false;
  static std::string plain, hash;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string& wanted = AdminLoginDefaults().password;
  // Rehashes on the first call or when the default password differs from the one last hashed. An
  // empty default gives an empty hash without calling HashPassword.
  if (!made || plain != wanted) {
    plain = wanted;
    hash = wanted.empty() ? std::string() : HashPassword(wanted);
    made = true;
  }
  return hash;
}

const TableDescriptor<AdminLogin>& AdminLogin::Descriptor() {
  static const TableDescriptor<AdminLogin> d = [] {
    using R = AdminLogin;
    TableDescriptor<R> t;
    t.table = "AdminLogin";
    t.deletion = Deletion::kNone;
    t.Varchar("UserName", 100, &R::UserName)
        .Varchar("Password", 100, &R::Password)
        .Varchar("PasswordHash", 255, &R::PasswordHash);
    t.Index("UserName");
    // Unlike Employee, the administrator must have a hash, and its readable column must be empty
    // as well.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.UserName.empty()) return record::Refuse(message, "User name is not set");
      if (r.PasswordHash.empty()) return record::Refuse(message, "Password is not set");
      if (!r.Password.empty()) return record::Refuse(message, kClearPassword);
      return true;
    };
    return t;
  }();
  return d;
}

bool AdminLogin::SetPassword(const std::string& plain) { return SetLoginPassword(*this, plain); }

bool AdminLogin::CheckPassword(const std::string& entered) const {
  return CheckStoredPassword(Password, PasswordHash, entered);
}

int AdminLogin::Save(wcsDatabase& db, AdminLogin& r, std::string& message) {
  return SaveLogin(db, r, message);
}

// Converts every row of both login tables that still has a readable password: each gets its hash
// and an emptied Password, one UPDATE per row with no transaction. A failing table query or row
// update makes the result 0 but does not stop the rest. Converted rows no longer match the query,
// so running it again takes up only what is left.
int UpgradeStoredPasswords(wcsDatabase& db) {
  int ok = 1;
  for (const std::string& table : {Employee::Descriptor().table, AdminLogin::Descriptor().table}) {
    std::vector<std::pair<std::string, std::string>> rows;
    {
      // A NULL Password does not satisfy <>'' in SQL, so such rows are not picked; live-row and
      // location filters are not applied either.
      ReadOnlyCursor cursor(db, "SELECT wcsuid,Password FROM " + table + " WHERE Password<>''");
      if (!cursor.Open()) {
        ok = 0;
        continue;
      }
      while (cursor.Next()) rows.emplace_back(cursor.Get("wcsuid"), cursor.Get("Password"));
    }
    for (const auto& [key, plain] : rows) {
      const std::string hash = HashPassword(plain);
      if (hash.empty() ||
          !db.ExecuteSQL("UPDATE " + table + " SET PasswordHash=" + sql::Quote(hash) +
                         ",Password='' WHERE wcsuid=" + sql::Quote(key))) {
        ok = 0;
      }
    }
  }
  return ok;
}

// ------------------------------------------------------------ SMS carriers

const TableDescriptor<SMSCarrier>& SMSCarrier::Descriptor() {
  static const TableDescriptor<SMSCarrier> d = [] {
    using R = SMSCarrier;
    TableDescriptor<R> t;
    t.table = "SMSCarrier";
    // Carriers are soft-deleted. A name and an email domain are required; the prefix is optional.
    t.deletion = Deletion::kSoft;
    t.Varchar("CarrierName", 60, &R::CarrierName)
        .Varchar("Prefix", 10, &R::Prefix)
        .Varchar("EmailDomain", 120, &R::EmailDomain);
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.CarrierName.empty()) return record::Refuse(message, "Carrier name is not set");
      if (r.EmailDomain.empty()) return record::Refuse(message, "Domain name not set");
      return true;
    };
    return t;
  }();
  return d;
}
