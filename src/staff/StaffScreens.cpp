/*
 * Registers the four staff maintenance screens, each a RecordScreen over one table, built from a
 * MaintenanceScreen description. All four are guarded by the same permission,
 * EmployeePermissions::EditEmployees, and share the action text "edit employees". The Employees
 * and Schedules screens declare field kinds, while the other two set only list and search columns.
 */
#include "staff/StaffScreens.h"

#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "screens/RecordMaintenanceDialog.h"
#include "screens/ScreenRegistry.h"

namespace {

MaintenanceScreen EmployeeScreen() {
  MaintenanceScreen s;
  s.recordName = "Employee";
  s.listColumns = {"FirstName", "LastName", "UserName"};
  s.searchColumn = "LastName";
  // Password gets the password kind, while PasswordHash gets the hidden kind with an empty
  // caption.
  s.fields = {{"Password", "Password", FieldKind::kPassword, {}, {}},
              {"PasswordHash", "", FieldKind::kHidden, {}, {}},
              {"IsAdministrator", "Is Administrator", FieldKind::kFlag, {}, {}},
              ChoiceField("Gender", {"M", "F"}),
              // An employee works at one of the company's locations.
              {"LocationNumber",
               "Location",
               FieldKind::kChoice,
               {},
               {},
               false,
               [](wcsDatabase& db) {
                 // The choices are read from the database passed in each time the list is built,
                 // one per store location, using its code.
                 std::vector<std::string> codes;
                 for (const StoreLocation& location : ListStoreLocations(db))
                   codes.push_back(location.code);
                 return codes;
               }},
              ChoiceField("SalaryBasis", {"Hourly", "DAILY", "WEEKLY", "BIWEEKLY", "SEMIMONTHLY",
                                          "MONTHLY", "QUARTERLY", "SEMIANNUALLY", "ANNUALLY"})};
  s.firstColumns = {"FirstName", "LastName",        "UserName",  "Password",
                    "Active",    "IsAdministrator", "Telephone", "MobilePhone",
                    "Email",     "DepartmentID",    "ManagerID", "HireDate"};
  return s;
}

}  // namespace

void RegisterStaffScreens(ScreenRegistry& registry) {
  // The member pointer is taken once, so all four screens check the same permission field.
  const auto edit = &EmployeePermissions::EditEmployees;
  const std::string action = "edit employees";
  registry.AddScreen(RecordScreen<Employee>("Employees", edit, action, EmployeeScreen()));
  {
    MaintenanceScreen s;
    s.recordName = "Employee Permissions";
    s.listColumns = {"EmployeeID", "IsAdministrator"};
    s.searchColumn = "EmployeeID";
    // The permissions screen lists and searches by EmployeeID and declares no fields of its own.
    registry.AddScreen(RecordScreen<EmployeePermissions>("Permissions", edit, action, s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Schedule";
    s.listColumns = {"EmployeeID", "DayName", "StartTime", "EndTime"};
    s.searchColumn = "DayName";
    // DayName is limited to these seven names, starting on Sunday.
    s.fields = {ChoiceField(
        "DayName", {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})};
    registry.AddScreen(RecordScreen<EmployeeSchedule>("Schedules", edit, action, s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Service";
    s.listColumns = {"EmployeeID", "ProductID", "Price"};
    s.searchColumn = "EmployeeID";
    registry.AddScreen(RecordScreen<EmployeeService>("Services", edit, action, s));
  }
}
