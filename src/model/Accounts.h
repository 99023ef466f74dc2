// What the main screen does with customers and logins, as operations any
// screen or test can call: the customer search and the password change.
#pragma once

#include <string>
#include <vector>

#include "model/PeopleTables.h"
#include "model/Record.h"

class wcsDatabase;

// The live customers of the current location whose first, last or company
// name contains the text (ignoring case) or whose telephone or mobile number
// contains it as typed, by last name, at most `limit` of them. Nothing for an
// empty text. Search texts are quoted: a quote is searched for as a quote. A
// search that could not be read says so (Failed) rather than finding none.
record::RowList<Customer> SearchCustomers(wcsDatabase& db, const std::string& text, int limit);

enum class PasswordChange {
  kChanged,
  kRefused,  // a rule said no: `message` is for the user, under "Change Password"
  kFailed,   // the database failed: `message` is its reason
};

// Changes the password of the employee with this key, or of the
// administrator when the key is empty or "0": the new password may not be
// empty and the old one must be right. An employee's row is written where it
// lives, whichever store is logged into. `employee` takes the saved row.
PasswordChange ChangePassword(wcsDatabase& db, const std::string& employeeKey,
                              const std::string& oldPassword, const std::string& newPassword,
                              std::string& message, Employee* employee = nullptr);
