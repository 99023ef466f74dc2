/*
 * Decides from the current login whether a permission column allows an action, and CheckPermission
 * wraps that decision with the refusal message.
 */
#include "screens/Permissions.h"

#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "platform/Flags.h"
#include "platform/Text.h"
#include "screens/Login.h"
#include "ui/wcsToolkit.h"

// Checks run in order: no login or a null column gives false, an administrator employee gives
// true, and an employee without a key gives false. A missing permission row also gives false;
// otherwise the row's own IsAdministrator flag or the column named by the member pointer decides.
bool MayDo(wcsDatabase& db, const CurrentLogin& login, EmployeePermissions::Permission permission) {
  if (!login.loggedIn || !permission) return false;
  if (IsAdministrator(login.employee)) return true;
  if (login.employee.wcsuid.empty()) return false;
  EmployeePermissions permissions;
  if (record::LoadCompanyWide(db, permissions, "EmployeeID", login.employee.wcsuid) !=
      record::ReadResult::kFound) {
    return false;
  }
  if (flag::IsYes(permissions.IsAdministrator)) return true;
  return flag::IsYes(permissions.*permission);
}

bool CheckPermission(wcsDatabase& db, const CurrentLogin& login,
                     EmployeePermissions::Permission permission, const std::string& action) {
  if (MayDo(db, login, permission)) return true;
  wcsMessageBox("You do not have permission to " + action + ".", "Access Denied", wcsMB_OK,
                wcsICON_EXCLAMATION);
  return false;
}
