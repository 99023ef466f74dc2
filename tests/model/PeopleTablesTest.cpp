/*
 * Checks the schema and save rules of the people and appointment tables. The fixture opens an
 * empty database file and declares thirteen record types inside one transaction. The tests compare
 * each table's columns and indexes with fixed lists, and run saves built by the Saving helper to
 * pin down which rule refuses first. They also cover how each table's delete behaves, the keyed
 * lookups, and Appointment::IsTimeFree, which a derived fixture checks against a set of existing
 * bookings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "model/Record.h"
#include "support/SchemaSupport.h"
#include "support/TestSupport.h"

namespace {

class PeopleTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the file path is given, and the remaining parameters are blank strings and zeros.
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    db.BeginTransaction();
    record::Declare<AdminLogin>(db);
    record::Declare<Employee>(db);
    record::Declare<EmployeePermissions>(db);
    record::Declare<Customer>(db);
    record::Declare<Appointment>(db);
    record::Declare<AppointmentRequest>(db);
    record::Declare<EmployeeSchedule>(db);
    record::Declare<Reservation>(db);
    record::Declare<ClockInOutRecord>(db);
    record::Declare<SMSCarrier>(db);
    record::Declare<PayrollRecord>(db);
    record::Declare<EmployeeTimeOff>(db);
    record::Declare<EmployeeService>(db);
    db.CommitTransaction();
  }

  FixedClock clock{{2024, 3, 15, 9, 30, 0, 0}};
  TempFolder folder;
  wcsDatabase db;
};

// Columns use the "Name:width" notation that ExpectedColumns reads. Indexes are listed by column
// name only.
TEST_F(PeopleTablesTest, TablesHaveTheirColumnsAndIndexes) {
  struct Case {
    const char* table;
    const char* columns;
    const char* indexes;
  };
  const Case cases[] = {
      {"Customer",
       "Name:80 FirstName:40 LastName:40 MiddleName:30 DateOfBirth:10 AnniversaryDate:10 "
       "AddressLine1:70 AddressLine2:70 ShipToAddressLine1:70 ShipToAddressLine2:70 "
       "Telephone:20 MobilePhone:20 SMSNumber:20 SMSCarrierID:40 Email:60 Website:100 "
       "Balance:D CreditLimit:D CreditCardNumber:30 CreditCardType:20 CreditCardExpiration:10 "
       "CreditCardOwnerName:40 Note:255 IncludeInMarketing:1 ChargeWholesalePrices:1 "
       "MarketingMethod:20 EstablishedDate:10 LastActivityDate:10 Picture:40 Active:1",
       "Name FirstName LastName DateOfBirth Telephone Email"},
      // PasswordHash comes after the original columns.
      {"Employee",
       "FirstName:40 LastName:40 MiddleName:30 TitleID:40 DateOfBirth:10 AddressLine1:70 "
       "AddressLine2:70 Telephone:20 MobilePhone:20 Email:60 Website:100 HireDate:10 "
       "TerminationDate:10 MarketingMethod:20 AnniversaryDate:10 Gender:1 ManagerID:40 "
       "DepartmentID:40 LocationNumber:20 UserName:40 Password:40 IsAdministrator:2 TaxID:30 "
       "CommissionRate:D Salary:D SalaryBasis:20 Picture:40 IsServiceStaff:1 "
       "BackgroundColor:15 ForegroundColor:15 Active:1 PasswordHash:255",
       "FirstName LastName DateOfBirth Telephone Email"},
      {"EmployeePermissions",
       "EmployeeID:40 IsAdministrator:1 EditBusinessSettings:1 EditEmailSetup:1 "
       "EditPaymentGateway:1 EditSMSCarriers:1 EditTaxRates:1 EditPaymentMethods:1 "
       "EditLaborHours:1 EditPayrollEntries:1 EditEmployees:1 EditSuppliers:1 EditRefunds:1 "
       "EditPayments:1 DeleteCustomers:1 EditGiftCards:1 DiscountOrders:1 ShipOrders:1 "
       "CreatePurchaseOrders:1 ReceiveInventory:1 SendMarketingMaterial:1 EditSalesCostBase:1 "
       "EditProducts:1 MakeInventoryAdjustments:1",
       "EmployeeID"},
      {"EmployeeService", "EmployeeID:40 ProductID:40 Price:D", "EmployeeID"},
      {"EmployeeSchedule", "EmployeeID:40 DayNumber:D DayName:10 StartTime:5 EndTime:5",
       "EmployeeID"},
      {"EmployeeTimeOff",
       "EmployeeID:40 StartDate:10 ReturnDate:10 VacationDays:D IsTaken:1 Note:256",
       "EmployeeID StartDate ReturnDate IsTaken"},
      {"ClockInOutRecord",
       "ClockedInEmployeeID:40 ClockedOutEmployeeID:40 ClockInDate:10 ClockOutDate:10 "
       "ClockInTime:10 ClockOutTime:10",
       "ClockedInEmployeeID ClockedOutEmployeeID"},
      {"PayrollRecord",
       "EmployeeID:40 PaymentDate:10 ReferenceNumber:30 GrossPay:D NetPay:D Deduction1Name:30 "
       "Deduction1Amount:D Deduction2Name:30 Deduction2Amount:D Deduction3Name:30 "
       "Deduction3Amount:D Deduction4Name:30 Deduction4Amount:D Deduction5Name:30 "
       "Deduction5Amount:D Deduction6Name:30 Deduction6Amount:D Deduction7Name:30 "
       "Deduction7Amount:D Deduction8Name:30 Deduction8Amount:D Deduction9Name:30 "
       "Deduction9Amount:D",
       "PaymentDate EmployeeID ReferenceNumber"},
      {"Appointment",
       "CustomerID:40 Name:50 Telephone:20 RequestedService:60 Description:60 ServiceID:40 "
       "ServiceName:60 AppointmentDate:10 AppointmentTime:10 AppointmentLengthInMinutes:D "
       "AppointmentStatus:15 ScheduleeID:40 EmployeeID:40 LinkedToAppointmentID:40 "
       "IsCheckedOut:1",
       "CustomerID Name Telephone ScheduleeID"},
      {"AppointmentRequest",
       "CustomerID:40 CustomerName:50 StylistID:40 StylistName:50 Telephone:20 "
       "RequestedService:60 Note:60 FromDate:10 FromTime:10 ToDate:10 ToTime:10 "
       "AppointmentLengthInMinutes:D EmployeeID:40",
       "CustomerID StylistID StylistName CustomerName"},
      {"Reservation",
       "ReservationDate:10 ReservationTime:10 ReservationName:40 ReservationTelephone:20 "
       "ReservationCount:D ReservedObject:20 ReservedOn:10 ReservedBy:40 ReservationStatus:20",
       "ReservationName ReservationDate"},
      {"AdminLogin", "UserName:100 Password:100 PasswordHash:255", "UserName"},
      {"SMSCarrier", "CarrierName:60 Prefix:10 EmailDomain:120", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(DeclaredColumns(db, c.table), ExpectedColumns(c.columns));
    // Every table also gets two indexes, named "<table>_lastupdatedate" and "<table>_wcsuid".
    // SMSCarrier, with no listed columns, expects just those two.
    std::vector<std::string> expected{std::string(c.table) + "_lastupdatedate",
                                      std::string(c.table) + "_wcsuid"};
    std::istringstream in(c.indexes);
    // The stream splits on whitespace, so an empty index string adds nothing.
    for (std::string column; in >> column;) expected.push_back(std::string(c.table) + "_" + column);
    // Sorted so the list lines up with the names the query returns in ORDER BY order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Rows(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" +
                           std::string(c.table) + "' ORDER BY name"),
              expected);
  }
}

// ------------------------------------------------------------ validation

Employee ValidEmployee() {
  // ValidEmployee and the builders below return the smallest records that pass their type's save
  // rules. Each case in SavesRefuseWithTheFirstFailingRule breaks these fields on purpose.
  Employee e;
  e.FirstName = "Ann";
  e.LastName = "Lee";
  e.LocationNumber = "1";
  return e;
}
// The start date comes strictly before the return date, as the time-off rules require.
EmployeeTimeOff ValidTimeOff() {
  EmployeeTimeOff t;
  t.EmployeeID = "E1";
  t.StartDate = "20240301";
  t.ReturnDate = "20240308";
  return t;
}
// Four-digit date and time that pass the clock record's checks.
ClockInOutRecord ValidClock() {
  ClockInOutRecord c;
  c.ClockedInEmployeeID = "E1";
  c.ClockInDate = "20240315";
  c.ClockInTime = "0930";
  return c;
}
// A length of 60 is a multiple of 15, which the appointment rules need.
Appointment ValidAppointment() {
  Appointment a;
  a.AppointmentDate = "20240315";
  a.AppointmentTime = "1000";
  a.CustomerID = "C1";
  a.ScheduleeID = "E1";
  a.AppointmentLengthInMinutes = 60;
  return a;
}
// Has a Note, since a request needs either a note or a requested service, and a length of 45
// passes the 15-minute rule.
AppointmentRequest ValidRequest() {
  AppointmentRequest r;
  r.FromDate = "20240315";
  r.FromTime = "0900";
  r.CustomerID = "C1";
  r.Note = "Cut and colour";
  r.AppointmentLengthInMinutes = 45;
  return r;
}

// Gives a default-constructed record. For some types this already holds defaults, such as
// AdminLogin's configured user name or Appointment's "Active" status.
template <class T>
T Cleared() {
  return T{};
}

// Saves the record made by `make` after `change` and returns the message
// ("" when the save succeeded).
template <class T>
std::function<std::string(wcsDatabase&)> Saving(std::function<T()> make,
                                                std::function<void(T&)> change) {
  // make and change are captured by value, so the returned function can sit in the case table and
  // run later. A refusal with an empty message becomes "(no message)" so it can never pass for a
  // success.
  return [make, change](wcsDatabase& db) {
    T r = make();
    change(r);
    std::string message;
    int saved = record::Save(db, r, message);
    return saved ? std::string() : (message.empty() ? std::string("(no message)") : message);
  };
}

TEST_F(PeopleTablesTest, SavesRefuseWithTheFirstFailingRule) {
  using E = Employee;
  using TO = EmployeeTimeOff;
  using CR = ClockInOutRecord;
  using A = Appointment;
  using AR = AppointmentRequest;
  struct Case {
    const char* label;
    std::function<std::string(wcsDatabase&)> save;
    std::string message;
  };
  // Many cases break two rules at once, and the expected message names the one checked first.
  // Employees check first name, then last name, then location. Clock records check employee, then
  // date, then time. Appointments check date, time, customer, then length. Requests check
  // from-date, from-time, customer, note, then length. Where wordings differ between types, they
  // are matched exactly as given.
  const Case cases[] = {
      {"employee without names",
       Saving<E>(ValidEmployee, [](E& e) { e.FirstName = e.LastName = e.LocationNumber = ""; }),
       "First name is not set"},
      {"employee without last name",
       Saving<E>(ValidEmployee, [](E& e) { e.LastName = e.LocationNumber = ""; }),
       "Last name is not set"},
      {"employee without location", Saving<E>(ValidEmployee, [](E& e) { e.LocationNumber = ""; }),
       "Location number is not set"},
      {"employee", Saving<E>(ValidEmployee, [](E&) {}), ""},
      {"permissions without employee",
       Saving<EmployeePermissions>(Cleared<EmployeePermissions>, [](EmployeePermissions&) {}),
       "Employee ID not set"},
      {"permissions",
       Saving<EmployeePermissions>(Cleared<EmployeePermissions>,
                                   [](EmployeePermissions& p) { p.EmployeeID = "E1"; }),
       ""},
      {"service without anything",
       Saving<EmployeeService>(Cleared<EmployeeService>, [](EmployeeService&) {}),
       "Employee ID not set"},
      {"service without product",
       Saving<EmployeeService>(Cleared<EmployeeService>,
                               [](EmployeeService& s) { s.EmployeeID = "E1"; }),
       "Product ID not set"},
      {"schedule with unknown day",
       Saving<EmployeeSchedule>(Cleared<EmployeeSchedule>,
                                [](EmployeeSchedule& s) { s.DayName = "Funday"; }),
       "Invalid Day Name"},
      {"schedule without employee",
       Saving<EmployeeSchedule>(Cleared<EmployeeSchedule>,
                                [](EmployeeSchedule& s) { s.DayName = "monday"; }),
       "Invalid Employee ID"},
      {"schedule",
       Saving<EmployeeSchedule>(Cleared<EmployeeSchedule>,
                                [](EmployeeSchedule& s) {
                                  s.DayName = "Monday";
                                  s.EmployeeID = "E1";
                                }),
       ""},
      {"time off without employee",
       Saving<TO>(ValidTimeOff,
                  [](TO& t) {
                    t.EmployeeID = "";
                    t.StartDate = "x";
                  }),
       "Employee ID is not set"},
      {"time off starting 2024-03-01",
       Saving<TO>(ValidTimeOff, [](TO& t) { t.StartDate = "2024-03-01"; }),
       "Start Date must be in the format YYYYMMDD"},
      {"time off starting on 30 February",
       Saving<TO>(ValidTimeOff, [](TO& t) { t.StartDate = "20240230"; }),
       "Start Date must be in the format YYYYMMDD"},
      {"time off returning 2024038",
       Saving<TO>(ValidTimeOff, [](TO& t) { t.ReturnDate = "2024038"; }),
       "Return Date must be in the format YYYYMMDD"},
      {"time off returning the day it starts",
       Saving<TO>(ValidTimeOff, [](TO& t) { t.ReturnDate = t.StartDate; }),
       "Start Date must be earlier than the Return Date"},
      {"time off returning before it starts",
       Saving<TO>(ValidTimeOff, [](TO& t) { t.ReturnDate = "20240229"; }),
       "Start Date must be earlier than the Return Date"},
      {"time off", Saving<TO>(ValidTimeOff, [](TO&) {}), ""},
      {"clock record without employee",
       Saving<CR>(ValidClock,
                  [](CR& c) {
                    c.ClockedInEmployeeID = "";
                    c.ClockInDate = "";
                  }),
       "Employee ID is not set"},
      {"clock record on 2024-3-15",
       Saving<CR>(ValidClock,
                  [](CR& c) {
                    c.ClockInDate = "2024315";
                    c.ClockInTime = "";
                  }),
       "Invalid Clock-In date"},
      {"clock record at 930", Saving<CR>(ValidClock, [](CR& c) { c.ClockInTime = "930"; }),
       "Invalid Clock-In time"},
      {"clock record at 2460", Saving<CR>(ValidClock, [](CR& c) { c.ClockInTime = "2460"; }),
       "Invalid Clock-In time"},
      {"clock record", Saving<CR>(ValidClock, [](CR&) {}), ""},
      {"payroll without employee",
       Saving<PayrollRecord>(Cleared<PayrollRecord>, [](PayrollRecord&) {}),
       "EmployeeID is not set"},
      {"appointment on 15/03/2024",
       Saving<A>(ValidAppointment,
                 [](A& a) {
                   a.AppointmentDate = "15/03/24";
                   a.AppointmentTime = "";
                 }),
       "Invalid appointment date, must be in the format YYYYMMDD"},
      {"appointment at 10:00",
       Saving<A>(ValidAppointment,
                 [](A& a) {
                   a.AppointmentTime = "10:00";
                   a.CustomerID = "";
                 }),
       "Invalid appointment time, must be in the format HHMM"},
      {"appointment without customer",
       Saving<A>(ValidAppointment,
                 [](A& a) {
                   a.CustomerID = "";
                   a.AppointmentLengthInMinutes = 50;
                 }),
       "Customer ID is not set"},
      {"appointment of 50 minutes",
       Saving<A>(ValidAppointment, [](A& a) { a.AppointmentLengthInMinutes = 50; }),
       "Appointment length must be in 15-minutes increment"},
      {"appointment of 0 minutes",
       Saving<A>(ValidAppointment, [](A& a) { a.AppointmentLengthInMinutes = 0; }),
       "Appointment length must be in 15-minutes increment"},
      {"appointment of 45 minutes",
       Saving<A>(ValidAppointment, [](A& a) { a.AppointmentLengthInMinutes = 45; }), ""},
      {"appointment of 60 minutes",
       Saving<A>(ValidAppointment, [](A& a) { a.AppointmentLengthInMinutes = 60; }), ""},
      {"request from 2024-3-15",
       Saving<AR>(ValidRequest,
                  [](AR& r) {
                    r.FromDate = "2024-3-15";
                    r.FromTime = "";
                  }),
       "Invalid from-date, must be in the format YYYYMMDD"},
      {"request from 9am",
       Saving<AR>(ValidRequest,
                  [](AR& r) {
                    r.FromTime = "9am";
                    r.CustomerID = "";
                  }),
       "Invalid from-time, must be in the format HHMM"},
      {"request without customer",
       Saving<AR>(ValidRequest,
                  [](AR& r) {
                    r.CustomerID = "";
                    r.Note = "";
                  }),
       "Customer ID is not set"},
      {"request without note or service",
       Saving<AR>(ValidRequest,
                  [](AR& r) {
                    r.Note = "";
                    r.AppointmentLengthInMinutes = 50;
                  }),
       "Note is not set"},
      {"request with a service and no note",
       Saving<AR>(ValidRequest,
                  [](AR& r) {
                    r.Note = "";
                    r.RequestedService = "Cut";
                  }),
       ""},
      {"request of 50 minutes",
       Saving<AR>(ValidRequest, [](AR& r) { r.AppointmentLengthInMinutes = 50; }),
       "Appointment length must be in 15-minute increment"},
      {"request of 45 minutes", Saving<AR>(ValidRequest, [](AR&) {}), ""},
      {"reservation without date", Saving<Reservation>(Cleared<Reservation>, [](Reservation&) {}),
       "Reservation Date is not set"},
      {"reservation without name",
       Saving<Reservation>(Cleared<Reservation>,
                           [](Reservation& r) { r.ReservationDate = "20240315"; }),
       "Reservation Name is not set"},
      {"carrier without name", Saving<SMSCarrier>(Cleared<SMSCarrier>, [](SMSCarrier&) {}),
       "Carrier name is not set"},
      {"carrier without domain",
       Saving<SMSCarrier>(Cleared<SMSCarrier>, [](SMSCarrier& c) { c.CarrierName = "Tmo"; }),
       "Domain name not set"},
      {"admin login without user name",
       Saving<AdminLogin>(Cleared<AdminLogin>,
                          [](AdminLogin& a) {
                            a.UserName = "";
                            a.PasswordHash = "";
                          }),
       "User name is not set"},
      {"admin login without password",
       Saving<AdminLogin>(Cleared<AdminLogin>, [](AdminLogin& a) { a.PasswordHash = ""; }),
       "Password is not set"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.save(db), c.message) << c.label;
  }
  // Refused saves wrote nothing.
  EXPECT_EQ(Rows(db, "SELECT count(*) FROM Appointment"), std::vector<std::string>{"2"});
  EXPECT_EQ(Rows(db, "SELECT count(*) FROM Reservation"), std::vector<std::string>{"0"});
}

TEST_F(PeopleTablesTest, ClearedRecordsHoldTheirDefaults) {
  EXPECT_EQ(Appointment{}.AppointmentStatus, "Active");
  EXPECT_EQ(Reservation{}.ReservationStatus, "Active");
  Appointment a = ValidAppointment();
  std::string message;
  ASSERT_EQ(record::Save(db, a, message), 1) << message;
  Appointment loaded;
  // The length and status come back from the table after a round trip through save and load.
  ASSERT_EQ(record::LoadByWcsuid(db, loaded, a.wcsuid), 1);
  EXPECT_EQ(loaded.AppointmentLengthInMinutes, 60);
  EXPECT_EQ(loaded.AppointmentStatus, "Active");
}

TEST_F(PeopleTablesTest, EachTableIsDeletedSoftHardOrNotAtAll) {
  struct Case {
    const char* table;
    std::function<int(wcsDatabase&, const std::string&)> remove;
    // "N" means the row stays with isactive 'N' (a soft delete). "" means the row is gone (a hard
    // delete). "Y" means the row is still active, so deleting has no effect on that table.
    const char* left;  // what SELECT isactive finds afterwards
  };
  const Case cases[] = {
      {"SMSCarrier", record::Delete<SMSCarrier>, "N"},
      {"EmployeeService", record::Delete<EmployeeService>, ""},
      {"EmployeeTimeOff", record::Delete<EmployeeTimeOff>, ""},
      {"ClockInOutRecord", record::Delete<ClockInOutRecord>, ""},
      {"PayrollRecord", record::Delete<PayrollRecord>, ""},
      {"Appointment", record::Delete<Appointment>, ""},
      {"AppointmentRequest", record::Delete<AppointmentRequest>, ""},
      {"Customer", record::Delete<Customer>, "Y"},
      {"Employee", record::Delete<Employee>, "Y"},
      {"EmployeePermissions", record::Delete<EmployeePermissions>, "Y"},
      {"EmployeeSchedule", record::Delete<EmployeeSchedule>, "Y"},
      {"Reservation", record::Delete<Reservation>, "Y"},
      {"AdminLogin", record::Delete<AdminLogin>, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string key, id;
    // A row with no values is enough, since deleting looks only at the key.
    ASSERT_EQ(db.InsertRecord(c.table, {}, key, id), 1);
    // An empty key is refused with 0 before anything is touched. The return value of the real
    // delete on the next line is not checked.
    EXPECT_EQ(c.remove(db, ""), 0);
    c.remove(db, key);
    std::vector<std::string> left =
        Rows(db, std::string("SELECT isactive FROM ") + c.table + " WHERE wcsuid='" + key + "'");
    // An empty expected value means no row at all, as opposed to a row holding an empty isactive.
    EXPECT_EQ(left, *c.left ? std::vector<std::string>{c.left} : std::vector<std::string>{});
  }
}

TEST_F(PeopleTablesTest, LookupsFindTheRowsOfTheirKeys) {
  std::string message;
  Employee ann = ValidEmployee();
  ann.UserName = "ann";
  ASSERT_EQ(Employee::Save(db, ann, message), 1) << message;
  Employee found;
  ASSERT_EQ(Employee::LoadByUserName(db, found, "ann"), 1);
  EXPECT_EQ(found.wcsuid, ann.wcsuid);
  // A failed lookup returns 0 and clears the record that a previous lookup filled.
  EXPECT_EQ(Employee::LoadByUserName(db, found, "bob"), 0);
  EXPECT_EQ(found.wcsuid, "");

  Customer acme;
  acme.Name = "Acme Tools";
  ASSERT_EQ(Customer::Save(db, acme, message), 1) << message;
  Customer customer;
  ASSERT_EQ(Customer::LoadByName(db, customer, "Acme Tools"), 1);
  EXPECT_EQ(customer.wcsuid, acme.wcsuid);

  EmployeePermissions permissions;
  permissions.EmployeeID = ann.wcsuid;
  permissions.EditProducts = "Y";
  ASSERT_EQ(record::Save(db, permissions, message), 1) << message;
  EmployeePermissions loadedPermissions;
  ASSERT_EQ(EmployeePermissions::LoadByEmployeeID(db, loadedPermissions, ann.wcsuid), 1);
  EXPECT_EQ(loadedPermissions.EditProducts, "Y");

  // Monday gets DayNumber 2 and Tuesday 3, picked by the day's first letter. The two start times
  // differ so the lookup can be seen to return the right day.
  for (const char* day : {"Monday", "Tuesday"}) {
    EmployeeSchedule s;
    s.EmployeeID = ann.wcsuid;
    s.DayName = day;
    s.DayNumber = day[0] == 'M' ? 2 : 3;
    s.StartTime = day[0] == 'M' ? "0900" : "1200";
    ASSERT_EQ(record::Save(db, s, message), 1) << message;
  }
  EmployeeSchedule schedule;
  ASSERT_EQ(EmployeeSchedule::LoadByEmployeeAndDay(db, schedule, ann.wcsuid, "Tuesday"), 1);
  EXPECT_EQ(schedule.StartTime, "1200");
  EXPECT_EQ(schedule.DayNumber, 3);
  // The lookup needs both the employee and the day to match.
  EXPECT_EQ(EmployeeSchedule::LoadByEmployeeAndDay(db, schedule, "someone else", "Tuesday"), 0);

  // Two clock records on consecutive days show that the lookup picks the row with the requested
  // date.
  for (const char* date : {"20240314", "20240315"}) {
    ClockInOutRecord c = ValidClock();
    c.ClockedInEmployeeID = ann.wcsuid;
    c.ClockInDate = date;
    ASSERT_EQ(record::Save(db, c, message), 1) << message;
  }
  ClockInOutRecord today;
  ASSERT_EQ(ClockInOutRecord::LoadByEmployeeAndClockInDate(db, today, ann.wcsuid, "20240315"), 1);
  EXPECT_EQ(today.ClockInDate, "20240315");
  EXPECT_EQ(ClockInOutRecord::LoadByEmployeeAndClockInDate(db, today, ann.wcsuid, "20240316"), 0);
}

// ------------------------------------------------------------ IsTimeFree

class AppointmentTimeTest : public PeopleTablesTest {
 protected:
  // Stylist E1 is booked from 10:00 to 11:00 at location 1. Every other booking here differs in
  // status, stylist, day or location. Location "2" is set only for one save and then put back, so
  // the proposed appointments are checked at location 1.
  void SetUp() override {
    PeopleTablesTest::SetUp();
    // Stylist E1 on 15 March: 10:00-11:00, and a cancelled 14:00-15:00.
    Book("1000", 60, "ACTIVE");
    Book("1400", 60, "CANCELLED");
    // Others that never count for E1 on that day at this location.
    Book("1200", 60, "ACTIVE", "E2");
    Book("1200", 60, "ACTIVE", "E1", "20240316");
    db.SetLocationCode("2");
    Book("1300", 60, "ACTIVE");
    db.SetLocationCode("1");
  }
  // Returns the saved record with the key Save gave it, so a test can check a booking against its
  // own row.
  Appointment Book(const std::string& time, int length, const std::string& status,
                   const std::string& stylist = "E1", const std::string& date = "20240315") {
    Appointment a = ValidAppointment();
    a.AppointmentTime = time;
    a.AppointmentLengthInMinutes = length;
    a.AppointmentStatus = status;
    a.ScheduleeID = stylist;
    a.AppointmentDate = date;
    std::string message;
    EXPECT_EQ(record::Save(db, a, message), 1) << message;
    return a;
  }
  // Not saved, so its wcsuid is empty and excludes no existing row.
  static Appointment Proposed(const std::string& time, int length) {
    Appointment a = ValidAppointment();
    a.AppointmentTime = time;
    a.AppointmentLengthInMinutes = length;
    return a;
  }
};

// A booking holds the half-open span from its start to start plus length. 0900 for 60 minutes ends
// at 10:00 exactly and is free. 0915 ends at 10:15 and clashes. 0930 for 180 minutes runs to 12:30
// and covers the whole booking.
TEST_F(AppointmentTimeTest, OverlapsBlockAndTouchingSpansDoNot) {
  struct Case {
    const char* time;
    int length;
    bool free;
  };
  const Case cases[] = {
      {"0900", 60, true},    // ends as the booked one starts
      {"0915", 60, false},   // runs into it
      {"1000", 15, false},   // same start
      {"1045", 30, false},   // starts inside
      {"0930", 180, false},  // covers it
      {"1100", 30, true},    // starts as it ends
      {"1400", 60, true},    // the cancelled one does not count
      {"1200", 60, true},    // another stylist, another day
      {"1300", 60, true},    // another location
      {"10:00", 60, false},  // a time that is not HHMM is never free
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Appointment::IsTimeFree(db, Proposed(c.time, c.length)), c.free)
        << c.time << " for " << c.length;
  }
}

TEST_F(AppointmentTimeTest, AnAppointmentDoesNotBlockItself) {
  // The booking 16:00-16:45 is compared against the day's other rows, which exclude its own
  // wcsuid.
  Appointment booked = Book("1600", 45, "ACTIVE");
  EXPECT_TRUE(Appointment::IsTimeFree(db, booked));
  // Moved to 16:15-17:00, it now overlaps only its old span, which is excluded.
  booked.AppointmentTime = "1615";  // moved by a quarter: still only overlaps itself
  EXPECT_TRUE(Appointment::IsTimeFree(db, booked));
  booked.AppointmentTime = "1030";
  // 10:30 overlaps the fixture's 10:00-11:00 booking.
  EXPECT_FALSE(Appointment::IsTimeFree(db, booked));
}

TEST_F(AppointmentTimeTest, RunsOneQueryForTheEmployeesDay) {
  std::vector<std::string> statements;
  // Every statement is recorded and let through, so the test can see exactly what IsTimeFree
  // sends.
  db.SetStatementHook([&](std::string_view statement, std::string&) {
    statements.emplace_back(statement);
    return true;
  });
  Appointment a = Proposed("0800", 30);
  a.wcsuid = "K1";
  a.ScheduleeID = "O'Neil";
  Appointment::IsTimeFree(db, a);
  db.SetStatementHook({});
  // Only one query is sent. It fetches start times and lengths for that date, stylist and
  // location, leaving out cancelled rows and the appointment itself, so the overlap check is done
  // on the returned rows. The quote in "O'Neil" is doubled inside the SQL literal.
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0],
            "SELECT AppointmentTime,AppointmentLengthInMinutes FROM Appointment WHERE "
            "AppointmentDate='20240315' AND ScheduleeID='O''Neil' AND "
            "AppointmentStatus<>'CANCELLED' AND wcsuid<>'K1' AND locationid='1'");
}

}  // namespace
