#include "screens/Login.h"

#include "db/wcsDatabase.h"
#include "model/SettingsTables.h"
#include "platform/Flags.h"
#include "platform/Text.h"

bool Authenticate(wcsDatabase& db, const std::string& userName, const std::string& password,
                  Employee& employee) {
  record::Clear(employee);
  if (text::EqualsNoCase(userName, AdminLoginDefaults().userName)) {
    // Without a stored administrator row the built-in default password
    // holds; a row that cannot be read lets nobody in.
    AdminLogin admin;
    if (record::LoadCompanyWide(db, admin, "", "") == record::ReadResult::kFailed ||
        !admin.CheckPassword(password)) {
      return false;
    }
    employee.FirstName = AdminLoginDefaults().userName;
    employee.LastName = AdminLoginDefaults().userName;
    employee.UserName = AdminLoginDefaults().userName;
    employee.LocationNumber = kMainLocationCode;
    employee.IsAdministrator = "Y";
    return true;
  }
  Employee found;
  // Logins belong to the company, whichever store wrote the employee.
  if (userName.empty() ||
      record::LoadCompanyWide(db, found, "UserName", userName) != record::ReadResult::kFound) {
    return false;
  }
  // An employee marked inactive (Active "N") no longer logs in; rows from
  // before the column was filled (empty) are active.
  if (!found.Active.empty() && !flag::IsYes(found.Active)) return false;
  if (!found.CheckPassword(password)) return false;
  employee = found;
  return true;
}

bool SetLocation(wcsDatabase& db, const std::string& code) {
  for (const StoreLocation& location : ListStoreLocations(db)) {
    if (text::EqualsNoCase(location.code, code)) {
      db.SetLocationCode(location.code);
      return true;
    }
  }
  db.SetLocationCode(kMainLocationCode);
  return false;
}

bool IsAdministrator(const Employee& employee) { return flag::IsYes(employee.IsAdministrator); }
