/*
 * Customer search and password change over the record layer. SearchCustomers builds one WHERE
 * clause from the trimmed text and hands it to record::SelectWhere with an order and a paging
 * clause. ChangePassword checks the new password first, then loads either the company-wide
 * administrator login or the employee row by wcsuid, checks the old password and saves. An
 * employee row is saved inside a LocationScope set to that row's own locationid.
 */
#include "model/Accounts.h"

#include "db/LocationScope.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"

namespace {

// The characters people write between the digits of a telephone number.
constexpr const char* kPhonePunctuation[] = {" ", "-", ".", "(", ")"};

// Drops every character listed in kPhonePunctuation and keeps all others, letters included, so
// "(555) 0100" becomes "5550100" and "Smith" stays "Smith".
std::string WithoutPhonePunctuation(const std::string& typed) {
  std::string kept;
  for (char c : typed) {
    bool punctuation = false;
    // Each entry is one character long, so comparing with its first character covers it.
    for (const char* p : kPhonePunctuation) punctuation = punctuation || c == *p;
    if (!punctuation) kept += c;
  }
  return kept;
}

// The column's text with the same characters taken out, in SQL.
std::string PhoneColumnWithoutPunctuation(const std::string& column) {
  // COALESCE turns a NULL column into '' before any REPLACE runs. Each loop pass wraps the whole
  // expression, so the last listed character, ")", is replaced in the outermost REPLACE.
  std::string expression = "COALESCE(" + column + ",'')";
  for (const char* p : kPhonePunctuation) {
    expression = "REPLACE(" + expression + "," + sql::Quote(p) + ",'')";
  }
  return expression;
}

}  // namespace

record::RowList<Customer> SearchCustomers(wcsDatabase& db, const std::string& text, int limit) {
  record::RowList<Customer> found;
  const std::string wanted = text::TrimBlanks(text);
  // An empty or all-blank text, or a limit of zero or less, returns an empty list that is not
  // marked failed and touches no table.
  if (wanted.empty() || limit <= 0) return found;
  // The name parts ignore case; telephone numbers ignore the spaces, dashes,
  // dots and brackets on either side ("555-0100" finds "(555) 0100").
  const std::string like = sql::LikeContaining(text::ToUpperAscii(wanted));
  std::string where = record::LiveRows(db) + " AND (UPPER(FirstName) LIKE " + like +
                      " OR UPPER(LastName) LIKE " + like + " OR UPPER(Name) LIKE " + like;
  const std::string number = WithoutPhonePunctuation(wanted);
  // A text made only of punctuation, such as "--", adds no telephone test; the name tests still
  // run.
  if (!number.empty()) {
    const std::string phone = sql::LikeContaining(number);
    where += " OR " + PhoneColumnWithoutPunctuation("Telephone") + " LIKE " + phone + " OR " +
             PhoneColumnWithoutPunctuation("MobilePhone") + " LIKE " + phone;
  }
  where += ")";
  std::string message;
  // NativeID breaks ties between equal last names, so the first `limit` rows, from row 0, come in
  // a fixed order.
  if (!record::SelectWhere(db, where,
                           "LastName ASC, NativeID ASC" + db.Dialect().PagingClause(0, limit),
                           static_cast<std::vector<Customer>&>(found), message)) {
    found.Fail(message);
  }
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
  // Both an empty key and "0" select the administrator.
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
  // Unlike the administrator, an employee must actually be found. A missing row and a wrong old
  // password both give the same message.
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
    // The cursor sits in its own block, so it is closed before the location changes and the row is
    // saved.
    ReadOnlyCursor cursor(db, "SELECT locationid FROM " + Employee::Descriptor().table + " WHERE " +
                                  record::Equals("wcsuid", stored.wcsuid));
    if (cursor.Open() && cursor.Next()) home = cursor.Get(size_t{0});
  }
  // The scope lasts until the function returns, so it covers the Save.
  LocationScope there(db, home);
  if (!Employee::Save(db, stored, message)) return PasswordChange::kFailed;
  // The caller's copy is written only after a successful save.
  if (employee) *employee = stored;
  return PasswordChange::kChanged;
}
