/*
 * Decides whether the logged-in employee holds a named permission, and on refusal tells the user
 * with an Access Denied message.
 */
#include "app/Permissions.h"

#include "app/Login.h"
#include "app/RecordAdapter.h"
#include "app/wcsApplication.h"
#include "db/wcsDatabase.h"
#include "ui/wcsToolkit.h"

bool MayDo(wcsDatabase& db, const CurrentLogin& login, const std::string& permission) {
  if (!login.loggedIn) return false;
  if (IsAdministrator(login.employee)) return true;
  // Past the administrator check, the employee's company-wide permissions row, keyed by wcsuid,
  // decides; no uid or no row means refusal.
  if (login.employee.wcsuid.empty()) return false;
  EmployeePermissions permissions;
  if (record::LoadCompanyWide(db, permissions, "EmployeeID", login.employee.wcsuid) !=
      record::ReadResult::kFound) {
    return false;
  }
  if (text::EqualsNoCase(permissions.IsAdministrator, "Y")) return true;
  RecordAdapterFor<EmployeePermissions> adapter;
  adapter.Record() = permissions;
  // The permission text is a column name read through the adapter; only "Y", in any letter case,
  // grants it.
  return text::EqualsNoCase(adapter.Get(permission), "Y");
}

bool CheckPermission(wcsDatabase& db, const CurrentLogin& login, const std::string& permission,
                     const std::string& action) {
  if (MayDo(db, login, permission)) return true;
  wcsMessageBox("You do not have permission to " + action + ".", "Access Denied", wcsMB_OK,
                wcsICON_EXCLAMATION);
  return false;
}
