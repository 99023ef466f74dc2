// Checking a user name and password, and the location a login works in.
#pragma once

#include <string>

#include "model/PeopleTables.h"

class wcsDatabase;

// Who is logged in. The password is checked and dropped, never kept.
struct CurrentLogin {
  bool loggedIn = false;
  std::string employeeKey;  // the employee's wcsuid, "0" for the administrator
  std::string userName;
  Employee employee;
};

// True when the pair is valid; `employee` then describes who logged in (the
// built-in administrator has no key). Names and passwords compare ignoring
// the case of ASCII letters; the caller trims the blanks around them. An
// employee marked inactive or deleted does not log in.
bool Authenticate(wcsDatabase& db, const std::string& userName, const std::string& password,
                  Employee& employee);

// Makes `code` the database's location when it names a known location, else
// location "1". True when the code was known.
bool SetLocation(wcsDatabase& db, const std::string& code);

// True for the built-in administrator and for employees marked as
// administrators.
bool IsAdministrator(const Employee& employee);
