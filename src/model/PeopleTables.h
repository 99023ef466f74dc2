// The people tables: customers, employees with their permissions, services,
// schedules, time off, clock records and payroll, salon appointments and
// requests, restaurant reservations, the administrator login and the mobile
// carriers used for text messages.
//
// Customers, employees and the administrator login are saved through their
// own Save: it settles the customer's name fields, masks the card number on
// file and turns a password given as entered into its hash before the common
// save runs. The common save refuses records that still hold a clear
// password or an unmasked card number.
#pragma once

#include <string>

#include "model/Record.h"

struct Customer {
  std::string wcsuid, NativeID;
  std::string Name;
  std::string FirstName;
  std::string LastName;
  std::string MiddleName;
  std::string DateOfBirth;
  std::string AnniversaryDate;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string ShipToAddressLine1;
  std::string ShipToAddressLine2;
  std::string Telephone;
  std::string MobilePhone;
  std::string SMSNumber;
  std::string SMSCarrierID;
  std::string Email;
  std::string Website;
  double Balance = 0;
  double CreditLimit = 0;
  std::string CreditCardNumber;
  std::string CreditCardType;
  std::string CreditCardExpiration;
  std::string CreditCardOwnerName;
  std::string Note;
  std::string IncludeInMarketing;
  std::string ChargeWholesalePrices;
  std::string MarketingMethod;
  std::string EstablishedDate;
  std::string LastActivityDate;
  std::string Picture;
  std::string Active;

  // The walk-in customer, used when the cashier chooses none.
  static constexpr const char* kWalkInKey = "99999999";

  static const TableDescriptor<Customer>& Descriptor();
  static int LoadByName(wcsDatabase& db, Customer& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
  // Settles the name fields, masks the card number, then saves.
  static int Save(wcsDatabase& db, Customer& r, std::string& message);
  // Fills Name from FirstName and LastName or the other way round; false
  // with the message when the name cannot be settled.
  static bool SettleName(Customer& r, std::string& message);
  // The name people read: first and last name, or the company name.
  std::string DisplayName() const;
  // The card number with every digit but the last four replaced by "*".
  static std::string MaskCardNumber(const std::string& number);
  // Adds a signed amount to the stored balance. Nothing is written for an
  // empty key, the walk-in customer or an amount of 0 (result 1); otherwise
  // the statement's result.
  static int AdjustBalance(wcsDatabase& db, const std::string& customerKey, double amount);
};

struct Employee {
  std::string wcsuid, NativeID;
  std::string FirstName;
  std::string LastName;
  std::string MiddleName;
  std::string TitleID;
  std::string DateOfBirth;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string Telephone;
  std::string MobilePhone;
  std::string Email;
  std::string Website;
  std::string HireDate;
  std::string TerminationDate;
  std::string MarketingMethod;
  std::string AnniversaryDate;
  std::string Gender;
  std::string ManagerID;
  std::string DepartmentID;
  std::string LocationNumber;
  std::string UserName;
  // Kept empty in saved rows; a password set here is hashed by Save.
  std::string Password;
  std::string IsAdministrator;
  std::string TaxID;
  double CommissionRate = 0;
  double Salary = 0;
  std::string SalaryBasis;
  std::string Picture;
  std::string IsServiceStaff;
  std::string BackgroundColor;
  std::string ForegroundColor;
  // "N" for an employee who may no longer log in; new employees start active.
  std::string Active = "Y";
  std::string PasswordHash;

  static const TableDescriptor<Employee>& Descriptor();
  static int LoadByUserName(wcsDatabase& db, Employee& r, const std::string& value) {
    return record::LoadBy(db, r, "UserName", value);
  }
  static int Save(wcsDatabase& db, Employee& r, std::string& message);
  // A new password: its hash replaces the old one and Password is emptied;
  // an empty password removes the hash. False when hashing failed.
  bool SetPassword(const std::string& plain);
  // The login check: the entered password against the stored one, ignoring
  // the case of ASCII letters.
  bool CheckPassword(const std::string& entered) const;
};

struct EmployeePermissions {
  std::string wcsuid, NativeID;
  std::string EmployeeID;
  std::string IsAdministrator;
  std::string EditBusinessSettings;
  std::string EditEmailSetup;
  std::string EditPaymentGateway;
  std::string EditSMSCarriers;
  std::string EditTaxRates;
  std::string EditPaymentMethods;
  std::string EditLaborHours;
  std::string EditPayrollEntries;
  std::string EditEmployees;
  std::string EditSuppliers;
  std::string EditRefunds;
  std::string EditPayments;
  std::string DeleteCustomers;
  std::string EditGiftCards;
  std::string DiscountOrders;
  std::string ShipOrders;
  std::string CreatePurchaseOrders;
  std::string ReceiveInventory;
  std::string SendMarketingMaterial;
  std::string EditSalesCostBase;
  std::string EditProducts;
  std::string MakeInventoryAdjustments;

  static const TableDescriptor<EmployeePermissions>& Descriptor();
  // One protected action, named by its column in code, so that a misspelt
  // permission does not compile instead of denying access in silence.
  using Permission = std::string EmployeePermissions::*;
  static int LoadByEmployeeID(wcsDatabase& db, EmployeePermissions& r, const std::string& value) {
    return record::LoadBy(db, r, "EmployeeID", value);
  }
};

struct EmployeeService {
  std::string wcsuid, NativeID;
  std::string EmployeeID;
  std::string ProductID;
  double Price = 0;

  static const TableDescriptor<EmployeeService>& Descriptor();
};

struct EmployeeSchedule {
  std::string wcsuid, NativeID;
  std::string EmployeeID;
  int DayNumber = 0;
  std::string DayName;
  std::string StartTime;
  std::string EndTime;

  static const TableDescriptor<EmployeeSchedule>& Descriptor();
  static int LoadByEmployeeAndDay(wcsDatabase& db, EmployeeSchedule& r,
                                  const std::string& employeeId, const std::string& dayName) {
    return record::LoadWhere(db, r, {{"EmployeeID", employeeId}, {"DayName", dayName}});
  }
};

struct EmployeeTimeOff {
  std::string wcsuid, NativeID;
  std::string EmployeeID;
  std::string StartDate;
  std::string ReturnDate;
  double VacationDays = 0;
  std::string IsTaken;
  std::string Note;

  static const TableDescriptor<EmployeeTimeOff>& Descriptor();
};

struct ClockInOutRecord {
  std::string wcsuid, NativeID;
  std::string ClockedInEmployeeID;
  std::string ClockedOutEmployeeID;
  std::string ClockInDate;
  std::string ClockOutDate;
  std::string ClockInTime;
  std::string ClockOutTime;

  static const TableDescriptor<ClockInOutRecord>& Descriptor();
  static int LoadByEmployeeAndClockInDate(wcsDatabase& db, ClockInOutRecord& r,
                                          const std::string& employeeId,
                                          const std::string& clockInDate) {
    return record::LoadWhere(db, r,
                             {{"ClockedInEmployeeID", employeeId}, {"ClockInDate", clockInDate}});
  }
};

struct PayrollRecord {
  std::string wcsuid, NativeID;
  std::string EmployeeID;
  std::string PaymentDate;
  std::string ReferenceNumber;
  double GrossPay = 0;
  double NetPay = 0;
  std::string Deduction1Name;
  double Deduction1Amount = 0;
  std::string Deduction2Name;
  double Deduction2Amount = 0;
  std::string Deduction3Name;
  double Deduction3Amount = 0;
  std::string Deduction4Name;
  double Deduction4Amount = 0;
  std::string Deduction5Name;
  double Deduction5Amount = 0;
  std::string Deduction6Name;
  double Deduction6Amount = 0;
  std::string Deduction7Name;
  double Deduction7Amount = 0;
  std::string Deduction8Name;
  double Deduction8Amount = 0;
  std::string Deduction9Name;
  double Deduction9Amount = 0;

  static const TableDescriptor<PayrollRecord>& Descriptor();
};

struct Appointment {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string Name;
  std::string Telephone;
  std::string RequestedService;
  std::string Description;
  std::string ServiceID;
  std::string ServiceName;
  std::string AppointmentDate;
  std::string AppointmentTime;
  int AppointmentLengthInMinutes = 0;
  std::string AppointmentStatus = "Active";
  std::string ScheduleeID;
  std::string EmployeeID;
  std::string LinkedToAppointmentID;
  std::string IsCheckedOut;

  static const TableDescriptor<Appointment>& Descriptor();
  // True when the appointment's time span overlaps none of the other
  // appointments of its employee on its day at the current location
  // (cancelled ones do not count). False when the store cannot be read.
  static bool IsTimeFree(wcsDatabase& db, const Appointment& appointment);
};

struct AppointmentRequest {
  std::string wcsuid, NativeID;
  std::string CustomerID;
  std::string CustomerName;
  std::string StylistID;
  std::string StylistName;
  std::string Telephone;
  std::string RequestedService;
  std::string Note;
  std::string FromDate;
  std::string FromTime;
  std::string ToDate;
  std::string ToTime;
  int AppointmentLengthInMinutes = 0;
  std::string EmployeeID;

  static const TableDescriptor<AppointmentRequest>& Descriptor();
};

struct Reservation {
  std::string wcsuid, NativeID;
  std::string ReservationDate;
  std::string ReservationTime;
  std::string ReservationName;
  std::string ReservationTelephone;
  int ReservationCount = 0;
  std::string ReservedObject;
  std::string ReservedOn;
  std::string ReservedBy;
  std::string ReservationStatus = "Active";

  static const TableDescriptor<Reservation>& Descriptor();
};

// The built-in administrator account: the user name and password of a
// cleared AdminLogin record. The application may replace them from its
// settings file at start-up.
struct AdminLoginSettings {
  std::string userName = "CHIEF";
  std::string password = "CHIEF";
};
AdminLoginSettings& AdminLoginDefaults();
// The hash of AdminLoginDefaults().password, made once per default value.
std::string DefaultAdminPasswordHash();

struct AdminLogin {
  std::string wcsuid, NativeID;
  std::string UserName = AdminLoginDefaults().userName;
  // Kept empty in saved rows; a password set here is hashed by Save.
  std::string Password;
  std::string PasswordHash = DefaultAdminPasswordHash();

  static const TableDescriptor<AdminLogin>& Descriptor();
  // The single row: the first live one.
  static int LoadFirst(wcsDatabase& db, AdminLogin& r) { return record::LoadWhere(db, r, {}); }
  static int Save(wcsDatabase& db, AdminLogin& r, std::string& message);
  // As Employee::SetPassword.
  bool SetPassword(const std::string& plain);
  bool CheckPassword(const std::string& entered) const;
};

struct SMSCarrier {
  std::string wcsuid, NativeID;
  std::string CarrierName;
  std::string Prefix;
  std::string EmailDomain;

  static const TableDescriptor<SMSCarrier>& Descriptor();
};

// Hashes the passwords that rows written before hashing still hold as
// entered (Employee and AdminLogin, every location) and empties their
// Password column. Each row is one statement, so running it again finishes
// an interrupted run. 1 when every row was updated.
int UpgradeStoredPasswords(wcsDatabase& db);
