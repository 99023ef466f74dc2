// The protected actions of the employee permissions, checked against the
// current login.
#pragma once

#include <string>

#include "model/PeopleTables.h"
#include "screens/Login.h"

class wcsDatabase;

// True when the login may do the action of a permission column
// (&EmployeePermissions::EditProducts ...): administrators may do
// everything, other employees what their permission row allows.
bool MayDo(wcsDatabase& db, const CurrentLogin& login, EmployeePermissions::Permission permission);

// Shows "You do not have permission to ..." and returns false when the login
// may not do the action.
bool CheckPermission(wcsDatabase& db, const CurrentLogin& login,
                     EmployeePermissions::Permission permission, const std::string& action);
