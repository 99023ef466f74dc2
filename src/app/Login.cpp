/*
 * Checks a user name and password against the built-in administrator or a stored employee, picks
 * the active store location by code, and reads the administrator flag.
 */
#include "app/Login.h"

#include "db/wcsDatabase.h"
#include "model/SettingsTables.h"
#include "platform/Text.h"

bool Authenticate(wcsDatabase& db, const std::string& userName, const std::string& password,
                  Employee& employee) {
  // Cleared first, so a refused login leaves no fields from before.
  record::Clear(employee);
  if (text::EqualsNoCase(userName, AdminLoginDefaults().userName)) {
    // Without a stored administrator row the built-in default password holds.
    AdminLogin admin;
    AdminLogin::LoadFirst(db, admin);
    if (!admin.CheckPassword(password)) return false;
    employee.FirstName = AdminLoginDefaults().userName;
    employee.LastName = AdminLoginDefaults().userName;
    employee.UserName = AdminLoginDefaults().userName;
    employee.LocationNumber = kMainLocationCode;
    employee.IsAdministrator = "Y";
    return true;
  }
  Employee found;
  // An empty name is refused before any lookup.
  if (userName.empty() || !Employee::LoadByUserName(db, found, userName)) return false;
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
  // An unknown code falls back to the main location and returns false.
  db.SetLocationCode(kMainLocationCode);
  return false;
}

bool IsAdministrator(const Employee& employee) {
  // Compared without regard to case, so "y" also counts.
  return text::EqualsNoCase(employee.IsAdministrator, "Y");
}
