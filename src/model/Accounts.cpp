#include "model/Accounts.h"

#include "db/LocationScope.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"

std::vector<Customer> SearchCustomers(wcsDatabase& db, const std::string& text, int limit) {
  std::vector<Customer> found;
  const std::string wanted = text::TrimBlanks(text);
  if (wanted.empty() || limit <= 0) return found;
  // The name parts ignore case; telephone numbers match as typed.
  const std::string like = "'%" + sql::Escape(text::ToUpperAscii(wanted)) + "%'";
  const std::string phone = "'%" + sql::Escape(wanted) + "%'";
  const std::string where = record::LiveRows(db) + " AND (UPPER(FirstName) LIKE " + like +
                            " OR UPPER(LastName) LIKE " + like + " OR UPPER(Name) LIKE " + like +
                            " OR Telephone LIKE " + phone + " OR MobilePhone LIKE " + phone + ")";
  std::string message;
  record::SelectWhere(db, where, "LastName ASC, NativeID ASC LIMIT " + std::to_string(limit), found,
                      message);
  return found;
}

PasswordChange ChangePassword(wcsDatabase& db, const std::string& employeeKey,
                              const std::string& oldPassword, const std::string& newPassword,
                              std::string& message, Employee* employee) {
  message.clear();
  if (newPassword.empty()) {
    message = "The new password cannot be empty";
    return PasswordChange::kRefused;
  }
  const std::string wrongOld = "The old password is not correct";
  if (employeeKey.empty() || employeeKey == "0") {
    AdminLogin admin;
    // A row that cannot be read lets nobody change anything.
    if (record::LoadCompanyWide(db, admin, "", "") == record::ReadResult::kFailed ||
        !admin.CheckPassword(oldPassword)) {
      message = wrongOld;
      return PasswordChange::kRefused;
    }
    admin.SetPassword(newPassword);
    return AdminLogin::Save(db, admin, message) ? PasswordChange::kChanged
                                                : PasswordChange::kFailed;
  }
  Employee stored;
  if (record::LoadCompanyWide(db, stored, "wcsuid", employeeKey) != record::ReadResult::kFound ||
      !stored.CheckPassword(oldPassword)) {
    message = wrongOld;
    return PasswordChange::kRefused;
  }
  stored.SetPassword(newPassword);
  // The employee's row may belong to another store than the one logged
  // into; it is saved where it lives.
  std::string home;
  {
    ReadOnlyCursor cursor(db, "SELECT locationid FROM " + Employee::Descriptor().table + " WHERE " +
                                  record::Equals("wcsuid", stored.wcsuid));
    if (cursor.Open() && cursor.Next()) home = cursor.Get(size_t{0});
  }
  LocationScope there(db, home);
  if (!Employee::Save(db, stored, message)) return PasswordChange::kFailed;
  if (employee) *employee = stored;
  return PasswordChange::kChanged;
}
