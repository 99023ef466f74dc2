/*
 * Builds the fixed list of Settings maintenance entries once, each pairing a title, the permission
 * that allows it, the refusal text and a callback that opens its screen. Table-backed entries come
 * from Entry<T>, whose callback builds a RecordMaintenanceDialog over a RecordAdapterFor<T> from a
 * copied MaintenanceScreen; the other entries open their own dialogs and ignore the key.
 * FindMaintenance looks an entry up by title, and OpenCustomerScreen opens the customer screen
 * directly and hands back the key it closed on.
 */
#include "app/MaintenanceScreens.h"

#include "app/wcsApplication.h"
#include "cash/App_CashDrawerSetupDialog.h"
#include "cash/CurrencyDenominationsSetupDialog.h"
#include "model/CatalogueTables.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "payments/App_GiftCertificatesDialog.h"
#include "payments/App_PaymentGatewaySetupDialog.h"
#include "payments/App_PaymentHistoryDialog.h"
#include "payments/App_PaymentMethodsSetupDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "printing/PrintersSetupDialog.h"

namespace {

// A new dialog is built on every call, so nothing carries over between openings; a non-empty key
// selects that row before the dialog is shown, and the modal result is returned unchanged.
template <class T>
int Open(wcsDatabase& db, wcsComponent* owner, const std::string& key, MaintenanceScreen screen) {
  RecordMaintenanceDialog dialog(db, std::move(screen), std::make_unique<RecordAdapterFor<T>>());
  if (!key.empty()) dialog.Edit(key);
  return dialog.ShowModal(owner);
}

// The title is written into the screen before it is moved into the entry, so the window title
// matches the button. The lambda holds its own copy of the screen, so every opening starts from
// the same layout after the caller's MaintenanceScreen is gone.
template <class T>
MaintenanceEntry Entry(std::string title, EmployeePermissions::Permission permission,
                       std::string action, MaintenanceScreen screen) {
  screen.title = title;
  return {std::move(title), permission, std::move(action),
          [screen](wcsDatabase& db, wcsComponent* owner, const std::string& key) {
            return Open<T>(db, owner, key, screen);
          }};
}

// Makes a choice field for the column; the label stays empty unless one is given.
FieldOptions Choice(const std::string& column, std::vector<std::string> choices,
                    const std::string& label = {}) {
  return {column, label, FieldKind::kChoice, std::move(choices), {}};
}

// The customer layout, used both for the Customers entry and by OpenCustomerScreen, so the two
// show the same screen.
MaintenanceScreen CustomerScreen() {
  MaintenanceScreen s;
  s.title = "Customers";
  s.recordName = "Customer";
  s.listColumns = {"FirstName", "LastName", "Telephone"};
  s.searchColumn = "LastName";
  // Two columns become fixed choice lists and Name is shown as Company Name.
  s.fields = {Choice("CreditCardType", {"VISA", "MASTER", "AMEX", "DICOVER", "OTHER"}),
              Choice("MarketingMethod", {"EMAIL", "TELEPHONE", "MAIL", "OTHER"}),
              {"Name", "Company Name", FieldKind::kText, {}, {}}};
  s.firstColumns = {"FirstName",   "LastName",    "Name",         "Telephone",
                    "MobilePhone", "Email",       "AddressLine1", "AddressLine2",
                    "DateOfBirth", "CreditLimit", "Balance",      "Note"};
  // Deactivating a customer is gated by DeleteCustomers; the action text goes with that check.
  s.deactivatePermission = &EmployeePermissions::DeleteCustomers;
  s.deactivateAction = "delete customers";
  return s;
}

// Entries keep the order they are pushed in; the screens built here leave title unset because
// Entry fills it in from the entry's title.
std::vector<MaintenanceEntry> MakeEntries() {
  std::vector<MaintenanceEntry> entries;
  {
    MaintenanceScreen s;
    s.recordName = "Product";
    s.listColumns = {"Sku", "Name", "Price", "CurrentInventory"};
    s.searchColumn = "Name";
    s.fields = {
        Choice("SkuType", {"128A", "QRCODE", "EAN13", "128B", "128C", "CODE39", "CODE93", "EAN8",
                           "UPCA", "UPCE", "CODABAR", "PLESSEY_UK", "DATAMATRIX"}),
        Choice("RentalDurationPeriod", {"HOURS", "DAYS", "WEEKS", "MONTHS", "QUARTERS", "YEARS"})};
    s.firstColumns = {"Name",
                      "Sku",
                      "Price",
                      "CategoryID",
                      "InitialInventory",
                      "CurrentInventory",
                      "MinimumInventory",
                      "ReorderLevel",
                      "ProductCost",
                      "WholesalePrice",
                      "DepartmentID",
                      "IsTaxExempt"};
    // Products, categories, departments and promotions all need EditProducts.
    entries.push_back(
        Entry<Product>("Products", &EmployeePermissions::EditProducts, "edit products", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Category";
    s.listColumns = {"Name", "CategoryType", "SortOrder"};
    s.firstColumns = {"Name", "CategoryType", "SortOrder"};
    s.searchColumn = "Name";
    entries.push_back(
        Entry<Category>("Categories", &EmployeePermissions::EditProducts, "edit products", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Department";
    s.listColumns = {"Name", "Location"};
    s.searchColumn = "Name";
    entries.push_back(
        Entry<Department>("Departments", &EmployeePermissions::EditProducts, "edit products", s));
  }
  // A null permission lets everyone open the customers, so the refusal text is empty.
  entries.push_back(Entry<Customer>("Customers", nullptr, "", CustomerScreen()));
  {
    MaintenanceScreen s;
    s.recordName = "Employee";
    s.listColumns = {"FirstName", "LastName", "UserName"};
    s.searchColumn = "LastName";
    // The password is entered in a password field while its hash column stays hidden.
    s.fields = {{"Password", "Password", FieldKind::kPassword, {}, {}},
                {"PasswordHash", "", FieldKind::kHidden, {}, {}},
                {"IsAdministrator", "Is Administrator", FieldKind::kFlag, {}, {}},
                Choice("Gender", {"M", "F"}),
                // An employee works at one of the company's locations.
                {"LocationNumber",
                 "Location",
                 FieldKind::kChoice,
                 {},
                 {},
                 false,
                 [](wcsDatabase& db) {
                   // The location choices are read from the database passed to this function, so
                   // they follow the stored locations rather than a list fixed when the entries
                   // were built.
                   std::vector<std::string> codes;
                   for (const StoreLocation& location : ListStoreLocations(db))
                     codes.push_back(location.code);
                   return codes;
                 }},
                Choice("SalaryBasis", {"Hourly", "DAILY", "WEEKLY", "BIWEEKLY", "SEMIMONTHLY",
                                       "MONTHLY", "QUARTERLY", "SEMIANNUALLY", "ANNUALLY"})};
    s.firstColumns = {"FirstName", "LastName",        "UserName",  "Password",
                      "Active",    "IsAdministrator", "Telephone", "MobilePhone",
                      "Email",     "DepartmentID",    "ManagerID", "HireDate"};
    // Employees, their permissions, schedules and services all need EditEmployees.
    entries.push_back(
        Entry<Employee>("Employees", &EmployeePermissions::EditEmployees, "edit employees", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Employee Permissions";
    s.listColumns = {"EmployeeID", "IsAdministrator"};
    s.searchColumn = "EmployeeID";
    entries.push_back(Entry<EmployeePermissions>("Permissions", &EmployeePermissions::EditEmployees,
                                                 "edit employees", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Schedule";
    s.listColumns = {"EmployeeID", "DayName", "StartTime", "EndTime"};
    s.searchColumn = "DayName";
    s.fields = {Choice(
        "DayName", {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})};
    entries.push_back(Entry<EmployeeSchedule>("Schedules", &EmployeePermissions::EditEmployees,
                                              "edit employees", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Service";
    s.listColumns = {"EmployeeID", "ProductID", "Price"};
    s.searchColumn = "EmployeeID";
    entries.push_back(Entry<EmployeeService>("Services", &EmployeePermissions::EditEmployees,
                                             "edit employees", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Supplier";
    s.listColumns = {"Name", "ContactName", "ContactTelephone"};
    s.firstColumns = {"Name", "ContactName", "ContactTelephone", "ContactEmail"};
    s.searchColumn = "Name";
    entries.push_back(
        Entry<Supplier>("Suppliers", &EmployeePermissions::EditSuppliers, "edit suppliers", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Tax Rate";
    s.listColumns = {"TaxEffectiveDate", "Tax1Rate", "Tax2Rate", "Tax3Rate"};
    s.searchColumn = "TaxEffectiveDate";
    // The dates are the program's: a changed rate starts today and closes
    // the period before it.
    s.fields = {{"TaxEffectiveDate", "", FieldKind::kText, {}, {}, true},
                {"TaxEndDate", "", FieldKind::kText, {}, {}, true}};
    s.firstColumns = {"Tax1Rate", "Tax2Rate", "Tax3Rate"};
    entries.push_back(
        Entry<TaxRate>("Tax Rates", &EmployeePermissions::EditTaxRates, "edit tax rates", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Promotion";
    s.listColumns = {"PromotionNumber", "PromotionName", "EffectiveDate", "ExpirationDate"};
    s.searchColumn = "PromotionName";
    entries.push_back(
        Entry<Promotion>("Promotions", &EmployeePermissions::EditProducts, "edit products", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Business Settings";
    // The business settings are a single row, and no search column is set for them.
    s.singleRow = true;
    s.listColumns = {"CurrencyName"};
    // Each of the three date-format parts chooses MONTH, DAY or YEAR.
    s.fields = {Choice("DateFormatPartOne", {"MONTH", "DAY", "YEAR"}),
                Choice("DateFormatPartTwo", {"MONTH", "DAY", "YEAR"}),
                Choice("DateFormatPartThree", {"MONTH", "DAY", "YEAR"}),
                {"IsReservationSystemEnabled", "", FieldKind::kFlag, {}, {}},
                {"IsWaitingListEnabled", "", FieldKind::kFlag, {}, {}}};
    // Business settings, company profile, locations, printers, denominations and the cash drawer
    // all need EditBusinessSettings.
    entries.push_back(Entry<BusinessSettings>("Business Settings",
                                              &EmployeePermissions::EditBusinessSettings,
                                              "edit the business settings", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Company Profile";
    s.singleRow = true;
    s.listColumns = {"companyname"};
    entries.push_back(Entry<BusinessProfile>("Company Profile",
                                             &EmployeePermissions::EditBusinessSettings,
                                             "edit the business settings", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Location";
    s.listColumns = {"code", "address", "telephone"};
    s.searchColumn = "code";
    entries.push_back(Entry<BusinessLocation>(
        "Locations", &EmployeePermissions::EditBusinessSettings, "edit the business settings", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "SMS Carrier";
    s.listColumns = {"CarrierName", "Prefix", "EmailDomain"};
    s.searchColumn = "CarrierName";
    entries.push_back(Entry<SMSCarrier>("SMS Carriers", &EmployeePermissions::EditSMSCarriers,
                                        "edit SMS carriers", s));
  }
  // From here on the entries open their own dialogs instead of a record screen, and their
  // callbacks ignore the key.
  entries.push_back(
      {"Payment Methods Setup", &EmployeePermissions::EditPaymentMethods, "edit payment methods",
       [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
         // The payment methods dialog receives the application's images folder.
         App_PaymentMethodsSetupDialog dialog(db, wcsApplication::Instance().ImagesFolder());
         return dialog.ShowModal(owner);
       }});
  entries.push_back({"Payment History", &EmployeePermissions::EditPayments, "edit payments",
                     [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                       // The history dialog gets the shared gateway helper and a pointer to
                       // OrderPayment::RecordApproval.
                       App_PaymentHistoryDialog dialog(db, wcsPaymentGatewayHelper::Instance(),
                                                       &OrderPayment::RecordApproval);
                       return dialog.ShowModal(owner);
                     }});
  entries.push_back({"Gift Certificates", &EmployeePermissions::EditGiftCards,
                     "edit gift certificates",
                     [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                       App_GiftCertificatesDialog dialog(db);
                       return dialog.ShowModal(owner);
                     }});
  entries.push_back({"Payment Gateway Account Setup", &EmployeePermissions::EditPaymentGateway,
                     "edit the payment gateway account",
                     [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                       App_PaymentGatewaySetupDialog dialog(db);
                       // Edit returns a bool, turned into 1 or 0 to fit the int the callback
                       // returns.
                       return dialog.Edit(owner) ? 1 : 0;
                     }});
  entries.push_back({"Printer Setup", &EmployeePermissions::EditBusinessSettings,
                     "edit the business settings",
                     [](wcsDatabase&, wcsComponent* owner, const std::string&) {
                       PrintersSetupDialog dialog;
                       return dialog.ShowModal(owner);
                     }});
  entries.push_back({"Currency Denominations", &EmployeePermissions::EditBusinessSettings,
                     "edit the business settings",
                     [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                       CurrencyDenominationsSetupDialog dialog(db);
                       return dialog.ShowModal(owner);
                     }});
  entries.push_back({"Cash Drawer Setup", &EmployeePermissions::EditBusinessSettings,
                     "edit the business settings",
                     [](wcsDatabase&, wcsComponent* owner, const std::string&) {
                       // The cash drawer dialog works on the application's cashier.
                       App_CashDrawerSetupDialog dialog(wcsApplication::Instance().Cashier());
                       return dialog.ShowModal(owner);
                     }});
  return entries;
}

}  // namespace

const std::vector<MaintenanceEntry>& MaintenanceEntries() {
  // Built on the first call only; the vector never changes afterwards, so the references and the
  // pointers FindMaintenance returns stay valid for the rest of the run.
  static const std::vector<MaintenanceEntry> entries = MakeEntries();
  return entries;
}

const MaintenanceEntry* FindMaintenance(const std::string& title) {
  for (const MaintenanceEntry& entry : MaintenanceEntries()) {
    // An exact, case-sensitive title match; the first match wins, and nullptr means no entry has
    // that title.
    if (entry.title == title) return &entry;
  }
  return nullptr;
}

// Same steps as Open<T>, but the modal result is dropped and the key of the dialog's current
// record is returned.
std::string OpenCustomerScreen(wcsDatabase& db, wcsComponent* owner, const std::string& key) {
  RecordMaintenanceDialog dialog(db, CustomerScreen(),
                                 std::make_unique<RecordAdapterFor<Customer>>());
  if (!key.empty()) dialog.Edit(key);
  dialog.ShowModal(owner);
  return dialog.Current().Key();
}
