// Customers (name rules, duplicates, balance, card on file) and the login
// passwords of employees and the administrator.
#include <gtest/gtest.h>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/Accounts.h"
#include "model/Passwords.h"
#include "model/PeopleTables.h"
#include "model/Record.h"
#include "support/TemplateDatabase.h"
#include "support/TestSupport.h"

namespace {

// Runs a read-only query and returns each result row as one string. If the cursor fails to open,
// the test gets a non-fatal failure carrying the cursor's error, and the function goes on to
// collect whatever Next yields. The count(*) checks and Column compare against this flat form.
std::vector<std::string> Rows(wcsDatabase& db, const std::string& statement) {
  std::vector<std::string> rows;
  ReadOnlyCursor cursor(db, statement);
  EXPECT_TRUE(cursor.Open()) << cursor.Error();
  while (cursor.Next()) {
    std::string row;
    // The "|" goes only before the second and later columns. A one-column query such as count(*)
    // therefore gives the bare value, for example "7", and a row of ("CHIEF", "") would give
    // "CHIEF|".
    for (size_t i = 0; i < cursor.Columns().size(); ++i) row += (i ? "|" : "") + cursor.Get(i);
    rows.push_back(row);
  }
  return rows;
}

// Each test starts on a fresh database in a temporary folder, built from the "people" template
// with the customer, employee and admin-login tables declared. Members are destroyed in reverse
// order of declaration, so db goes before folder and clock goes last.
class PeopleAccountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs against
    // a database that failed to open.
    ASSERT_TRUE(
        testsupport::OpenFromTemplate(db, folder.File("shop.db"), "people", [](wcsDatabase& d) {
          record::Declare<Customer>(d);
          record::Declare<Employee>(d);
          record::Declare<AdminLogin>(d);
        }));
  }
  // Clearing the hook keeps a recording or failing hook from reaching later statements.
  // AdminLoginDefaults() hands back settings that newly built AdminLogin records read. The
  // configured-defaults test changes them, and that change would otherwise carry into whichever
  // test runs next.
  void TearDown() override {
    db.SetStatementHook({});
    AdminLoginDefaults() = AdminLoginSettings{};
  }
  // Every statement that reaches the database from now on.
  void Record() {
    // Each statement is appended and the hook returns true so the statement still runs. Call this
    // only after a test's setup writes are done, so that only the calls under test are counted.
    db.SetStatementHook([this](std::string_view statement, std::string&) {
      statements.emplace_back(statement);
      return true;
    });
  }
  // The column text is pasted into the SELECT, so it may be an expression such as "Name || '/' ||
  // FirstName". "(no row)" is returned when the key matches nothing, which keeps a missing row
  // apart from a stored empty value.
  std::string Column(const std::string& table, const std::string& column, const std::string& key) {
    auto rows = Rows(db, "SELECT " + column + " FROM " + table + " WHERE wcsuid='" + key + "'");
    return rows.empty() ? "(no row)" : rows[0];
  }

  FixedClock clock{{2024, 3, 15, 9, 30, 0, 0}};
  TempFolder folder;
  wcsDatabase db;
  std::vector<std::string> statements;
};

// ------------------------------------------------------------- customers

TEST_F(PeopleAccountsTest, CustomerNamesAreSettledBeforeSaving) {
  // The saved* fields are read only when message is empty. Worked cases: a blank name with
  // "Ann"/"Lee" saves Name as "Ann Lee". "Mary  Ann   van Dyke" alone gives first "Mary" and last
  // "Ann van Dyke", with the inner runs of spaces collapsed in the last name but kept in Name.
  // With first "Bob" given, "Acme Tools Inc" supplies only the last name, "Tools Inc".
  struct Case {
    const char *name, *first, *last;
    const char* message;  // "" when saved
    const char *savedName, *savedFirst, *savedLast;
  };
  const Case cases[] = {
      {"", "Ann", "Lee", "", "Ann Lee", "Ann", "Lee"},
      {"  ", "Ann", "Lee", "", "Ann Lee", "Ann", "Lee"},
      {"Acme Tools", "", "", "", "Acme Tools", "Acme", "Tools"},
      {"Mary  Ann   van Dyke", "", "", "", "Mary  Ann   van Dyke", "Mary", "Ann van Dyke"},
      {"Acme Tools Inc", "Bob", "", "", "Acme Tools Inc", "Bob", "Tools Inc"},
      {"Acme Tools", "", "Smith", "", "Acme Tools", "Acme", "Smith"},
      {"Acme", "Bob", "Stone", "", "Acme", "Bob", "Stone"},
      {"", "", "", "Name and/or First and Last Name must be populated"},
      {"   ", " ", "", "Name and/or First and Last Name must be populated"},
      {"Acme", "", "", "Last name is not set"},
      {"Acme", "Bob", "", "Last name is not set"},
      {"", "Ann", "", "Last name is not set"},
      {"", "", "Lee", "First name is not set"},
  };
  // Each case gets its own address ("1 Main St", "2 Main St", …). The first two cases both settle
  // to Ann Lee, and with a shared address the second would be refused as a duplicate (see the next
  // test).
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "' '" + c.first + "' '" + c.last + "'");
    Customer customer;
    customer.Name = c.name;
    customer.FirstName = c.first;
    customer.LastName = c.last;
    customer.AddressLine1 = std::to_string(++n) + " Main St";
    std::string message;
    int saved = Customer::Save(db, customer, message);
    EXPECT_EQ(message, c.message);
    // A non-empty expected message means a refusal. Save must return 0, and the stored row is not
    // looked at.
    if (*c.message) {
      EXPECT_EQ(saved, 0);
      continue;
    }
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(Column("Customer", "Name || '/' || FirstName || '/' || LastName", customer.wcsuid),
              std::string(c.savedName) + "/" + c.savedFirst + "/" + c.savedLast);
  }
  // Seven cases expect an empty message, so seven rows shows that every refused save wrote
  // nothing.
  EXPECT_EQ(Rows(db, "SELECT count(*) FROM Customer"), std::vector<std::string>{"7"});
}

TEST_F(PeopleAccountsTest, ANewCustomerLikeALiveOneIsRefused) {
  Customer ann;
  ann.FirstName = "Ann";
  ann.LastName = "Lee";
  ann.AddressLine1 = "1 Main St";
  std::string message;
  // Duplicates are judged on the settled first and last name together with AddressLine1, among
  // active rows only.
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;
  // The saved customer saves again.
  ann.Telephone = "555-0100";
  // A second save of the same record is an update of its own row and is not counted as a duplicate
  // of itself.
  EXPECT_EQ(Customer::Save(db, ann, message), 1) << message;

  Customer twin;
  twin.Name = "Ann Lee";  // settles to the same first and last name
  twin.AddressLine1 = "1 Main St";
  EXPECT_EQ(Customer::Save(db, twin, message), 0);
  EXPECT_EQ(message, "Record Already Exists");

  twin.AddressLine1 = "2 Main St";
  // The same names at a different address are accepted, which shows the address is part of the
  // duplicate key.
  EXPECT_EQ(Customer::Save(db, twin, message), 1) << message;

  // A row hidden by isactive no longer blocks.
  db.ExecuteSQL("UPDATE Customer SET isactive='N' WHERE wcsuid='" + ann.wcsuid + "'");
  Customer again;
  again.FirstName = "Ann";
  again.LastName = "Lee";
  again.AddressLine1 = "1 Main St";
  // Both the twin at "2 Main St" and the hidden original exist now, yet a new "Ann Lee, 1 Main St"
  // still saves.
  EXPECT_EQ(Customer::Save(db, again, message), 1) << message;
}

TEST_F(PeopleAccountsTest, AdjustBalanceSkipsNothingToDoAndAddsTheSignedAmount) {
  Customer ann;
  ann.Name = "Ann Lee";
  std::string message;
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;

  // Recording starts after the customer is saved, so the INSERT is not counted among the
  // statements.
  Record();
  // These four calls report success but send no statement: a zero amount, an amount below a cent
  // (0.004 would print as 0.00), the walk-in key, and an empty key.
  EXPECT_EQ(Customer::AdjustBalance(db, ann.wcsuid, 0), 1);
  EXPECT_EQ(Customer::AdjustBalance(db, ann.wcsuid, 0.004), 1);
  EXPECT_EQ(Customer::AdjustBalance(db, Customer::kWalkInKey, 25), 1);
  EXPECT_EQ(Customer::AdjustBalance(db, "", 25), 1);
  EXPECT_TRUE(statements.empty());

  EXPECT_EQ(Customer::AdjustBalance(db, ann.wcsuid, 12.5), 1);
  EXPECT_EQ(Customer::AdjustBalance(db, ann.wcsuid, -2.254), 1);
  // Amounts are written with two decimals after a literal "+". 12.5 becomes "+12.50", and -2.254
  // becomes "+-2.25", which SQL reads as adding a negative number.
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0], "update Customer set Balance=COALESCE(Balance,0)+12.50 where wcsuid='" +
                               ann.wcsuid + "'");
  EXPECT_EQ(statements[1], "update Customer set Balance=COALESCE(Balance,0)+-2.25 where wcsuid='" +
                               ann.wcsuid + "'");
  db.SetStatementHook({});
  Customer loaded;
  ASSERT_EQ(record::LoadByWcsuid(db, loaded, ann.wcsuid), 1);
  // Starting from an unset balance: 0 + 12.50 - 2.25 = 10.25.
  EXPECT_NEAR(loaded.Balance, 10.25, 0.01);

  // A balance never set starts from 0.
  db.ExecuteSQL("UPDATE Customer SET Balance=NULL WHERE wcsuid='" + ann.wcsuid + "'");
  // COALESCE turns the NULL balance into 0, so adding 3 gives 3 rather than NULL.
  EXPECT_EQ(Customer::AdjustBalance(db, ann.wcsuid, 3), 1);
  ASSERT_EQ(record::LoadByWcsuid(db, loaded, ann.wcsuid), 1);
  EXPECT_NEAR(loaded.Balance, 3, 0.01);
}

TEST_F(PeopleAccountsTest, CardNumbersAreKeptMasked) {
  struct Case {
    const char *entered, *kept;
  };
  // Every digit except the last four becomes '*', and spaces stay where they were. Text that is
  // already masked, has four or fewer digits, or is empty comes back unchanged.
  const Case cases[] = {
      {"4111111111111111", "************1111"},
      {"4111 1111 1111 1234", "**** **** **** 1234"},
      {"************1111", "************1111"},
      {"1234", "1234"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Customer::MaskCardNumber(c.entered), c.kept) << c.entered;

  Customer ann;
  ann.Name = "Ann Lee";
  ann.CreditCardNumber = "5500005555555559";
  std::string message;
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;
  // Customer::Save masks the number inside the caller's record as well as in the row it stores.
  EXPECT_EQ(ann.CreditCardNumber, "************5559");
  EXPECT_EQ(Column("Customer", "CreditCardNumber", ann.wcsuid), "************5559");
  // Saving again keeps the masked number.
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;
  EXPECT_EQ(Column("Customer", "CreditCardNumber", ann.wcsuid), "************5559");

  // The common save never writes a full number.
  Customer bob;
  bob.FirstName = "Bob";
  bob.LastName = "Stone";
  bob.CreditCardNumber = "4111111111111111";
  // The generic record::Save refuses a full number and does not mask it. The LIKE count confirms
  // that no unmasked row reached the table.
  EXPECT_EQ(record::Save(db, bob, message), 0);
  EXPECT_EQ(message, "Card numbers are stored masked");
  EXPECT_EQ(Rows(db, "SELECT count(*) FROM Customer WHERE CreditCardNumber LIKE '4111%'"),
            std::vector<std::string>{"0"});
}

// ------------------------------------------------------------- passwords

TEST_F(PeopleAccountsTest, PasswordHashesVerifyIgnoringCase) {
  // Each hash holds none of the typed text and differs from any other hash of the same password. A
  // check ignores letter case but not extra or missing characters. An empty or malformed hash
  // never verifies.
  std::string hash = HashPassword("Open Sesame");
  ASSERT_FALSE(hash.empty());
  EXPECT_EQ(hash.find("Sesame"), std::string::npos);
  EXPECT_NE(HashPassword("Open Sesame"), hash);  // salted
  EXPECT_TRUE(VerifyPassword(hash, "Open Sesame"));
  EXPECT_TRUE(VerifyPassword(hash, "OPEN sesame"));
  EXPECT_FALSE(VerifyPassword(hash, "Open Sesame "));
  EXPECT_FALSE(VerifyPassword(hash, "open"));
  EXPECT_FALSE(VerifyPassword("", ""));
  EXPECT_FALSE(VerifyPassword("not a hash", "Open Sesame"));
}

TEST_F(PeopleAccountsTest, TheProgramHashesAtInteractiveStrengthAndAnyCostVerifies) {
  // The current cost is kept and put back right after the strong hash is made, so the rest of this
  // test and the tests after it run at the cost they started with.
  const PasswordHashCost tests = CurrentPasswordHashCost();
  const std::string cheap = HashPassword("Open Sesame");
  SetPasswordHashCost(PasswordHashCost::Interactive());
  const std::string strong = HashPassword("Open Sesame");
  SetPasswordHashCost(tests);
  EXPECT_NE(cheap.substr(0, 30), strong.substr(0, 30));  // the cost is part of the hash text
  // Both hashes verify whichever cost is set at the moment of checking, so hashes stored under an
  // older setting keep working.
  EXPECT_TRUE(VerifyPassword(strong, "open sesame"));
  EXPECT_TRUE(VerifyPassword(cheap, "open sesame"));
  EXPECT_GT(PasswordHashCost::Interactive().memoryBytes, PasswordHashCost::Minimum().memoryBytes);
}

// Employee::Save turns the typed Password into PasswordHash and then empties Password, both in the
// record and in the row.
TEST_F(PeopleAccountsTest, EmployeePasswordsAreStoredOnlyAsHashes) {
  Employee ann;
  ann.FirstName = "Ann";
  ann.LastName = "Lee";
  ann.LocationNumber = "1";
  ann.UserName = "ann";
  ann.Password = "Tulip42";  // as typed on the employee screen
  std::string message;
  ASSERT_EQ(Employee::Save(db, ann, message), 1) << message;
  EXPECT_EQ(ann.Password, "");
  EXPECT_EQ(Column("Employee", "Password", ann.wcsuid), "");
  std::string stored = Column("Employee", "PasswordHash", ann.wcsuid);
  // Checking that "ulip" is absent shows that no readable part of the password is stored inside
  // the hash.
  EXPECT_EQ(stored.find("ulip"), std::string::npos);

  Employee loaded;
  ASSERT_EQ(Employee::LoadByUserName(db, loaded, "ann"), 1);
  EXPECT_TRUE(loaded.CheckPassword("Tulip42"));
  EXPECT_TRUE(loaded.CheckPassword("tULIP42"));
  EXPECT_FALSE(loaded.CheckPassword("Tulip43"));
  EXPECT_FALSE(loaded.CheckPassword(""));

  // A new password replaces the old one.
  ASSERT_TRUE(loaded.SetPassword("Rose7"));
  ASSERT_EQ(Employee::Save(db, loaded, message), 1) << message;
  ASSERT_EQ(record::LoadByWcsuid(db, loaded, ann.wcsuid), 1);
  EXPECT_TRUE(loaded.CheckPassword("rose7"));
  EXPECT_FALSE(loaded.CheckPassword("Tulip42"));

  // The common save refuses a password as entered.
  loaded.Password = "Rose8";
  // A non-empty Password sent through the generic record::Save is refused, and the row keeps its
  // empty Password column.
  EXPECT_EQ(record::Save(db, loaded, message), 0);
  EXPECT_EQ(message, "Passwords are stored only as hashes");
  EXPECT_EQ(Column("Employee", "Password", ann.wcsuid), "");
}

TEST_F(PeopleAccountsTest, EmployeeUserNamesAreUnique) {
  // Builds an employee that is valid apart from the user name being tested.
  auto employee = [](const std::string& first, const std::string& userName) {
    Employee e;
    e.FirstName = first;
    e.LastName = "Lee";
    e.LocationNumber = "1";
    e.UserName = userName;
    return e;
  };
  std::string message;
  Employee ann = employee("Ann", "ann");
  ASSERT_EQ(Employee::Save(db, ann, message), 1) << message;
  // Saving the same employee again does not count as clashing with its own user name.
  EXPECT_EQ(Employee::Save(db, ann, message), 1) << message;

  // Taken by an employee of another location, or by the administrator.
  for (const char* taken : {"ANN", "Chief"}) {
    db.SetLocationCode("2");
    Employee other = employee("Bob", taken);
    EXPECT_EQ(Employee::Save(db, other, message), 0) << taken;
    EXPECT_EQ(message, "This user name is already assigned to another employee");
    db.SetLocationCode("1");
  }
  Employee bob = employee("Bob", "bob");
  EXPECT_EQ(Employee::Save(db, bob, message), 1) << message;
}

TEST_F(PeopleAccountsTest, RowsFromBeforeHashingStillLogInAndGetHashed) {
  std::string annKey, adminKey, id;
  // InsertRecord writes the row directly, leaving a plain Password and no hash, as rows stored
  // before hashing have.
  ASSERT_EQ(db.InsertRecord("Employee",
                            {{"FirstName", "Ann"},
                             {"LastName", "Lee"},
                             {"LocationNumber", "1"},
                             {"UserName", "ann"},
                             {"Password", "Tulip42"}},
                            annKey, id),
            1);
  ASSERT_EQ(
      db.InsertRecord("AdminLogin", {{"UserName", "CHIEF"}, {"Password", "Oak'9"}}, adminKey, id),
      1);
  Employee ann;
  ASSERT_EQ(record::LoadByWcsuid(db, ann, annKey), 1);
  // Such a row still logs in by comparing with the plain Password, without regard to case.
  EXPECT_TRUE(ann.CheckPassword("TULIP42"));
  EXPECT_FALSE(ann.CheckPassword("Tulip4"));

  // One call hashes the plain passwords of both Employee and AdminLogin and empties their Password
  // columns. The quote in "Oak'9" survives the conversion.
  EXPECT_EQ(UpgradeStoredPasswords(db), 1);
  EXPECT_EQ(Column("Employee", "Password", annKey), "");
  EXPECT_EQ(Column("AdminLogin", "Password", adminKey), "");
  ASSERT_EQ(record::LoadByWcsuid(db, ann, annKey), 1);
  EXPECT_TRUE(ann.CheckPassword("tulip42"));
  AdminLogin admin;
  ASSERT_EQ(AdminLogin::LoadFirst(db, admin), 1);
  EXPECT_TRUE(admin.CheckPassword("OAK'9"));
  // The stored password has replaced the default, so the user name no longer works as a password.
  EXPECT_FALSE(admin.CheckPassword("CHIEF"));
  // Nothing left to do the second time.
  Record();
  EXPECT_EQ(UpgradeStoredPasswords(db), 1);
  // With no plain passwords left, the second run does only its two reads and makes no updates.
  EXPECT_EQ(statements.size(), 2u);  // the two reads
}

TEST_F(PeopleAccountsTest, TheClearedAdminLoginHoldsTheConfiguredDefaults) {
  // A default-constructed AdminLogin takes its user name from AdminLoginDefaults(). Its Password
  // stays empty, yet CheckPassword accepts the default password without regard to case.
  AdminLogin cleared;
  EXPECT_EQ(cleared.UserName, "CHIEF");
  EXPECT_EQ(cleared.Password, "");
  EXPECT_TRUE(cleared.CheckPassword("chief"));
  EXPECT_FALSE(cleared.CheckPassword("chef"));

  // No admin row: a lookup leaves the cleared record, so the default works.
  AdminLogin none;
  // LoadFirst returns 0 when there is no row and leaves the record as it was built, so logging in
  // with the default still works.
  EXPECT_EQ(AdminLogin::LoadFirst(db, none), 0);
  EXPECT_TRUE(none.CheckPassword("CHIEF"));

  std::string message;
  ASSERT_EQ(AdminLogin::Save(db, cleared, message), 1) << message;
  // The saved row holds the user name and an empty plain Password.
  EXPECT_EQ(Column("AdminLogin", "UserName || '/' || Password", cleared.wcsuid), "CHIEF/");

  AdminLoginDefaults().userName = "BOSSY";
  AdminLoginDefaults().password = "Maple";
  AdminLogin configured;
  EXPECT_EQ(configured.UserName, "BOSSY");
  // Records built after the defaults change use the new name and password. The old default stops
  // working.
  EXPECT_TRUE(configured.CheckPassword("MAPLE"));
  EXPECT_FALSE(configured.CheckPassword("CHIEF"));

  // Changing the stored password.
  AdminLogin stored;
  ASSERT_EQ(AdminLogin::LoadFirst(db, stored), 1);
  stored.Password = "Birch";
  ASSERT_EQ(AdminLogin::Save(db, stored, message), 1) << message;
  ASSERT_EQ(AdminLogin::LoadFirst(db, stored), 1);
  EXPECT_TRUE(stored.CheckPassword("birch"));
  EXPECT_EQ(Column("AdminLogin", "Password", stored.wcsuid), "");
  // SetPassword("") itself succeeds, but the save then refuses the record because no password is
  // set.
  ASSERT_TRUE(stored.SetPassword(""));
  EXPECT_EQ(AdminLogin::Save(db, stored, message), 0);
  EXPECT_EQ(message, "Password is not set");
}

}  // namespace

// ------------------------------------------- search and password change

TEST_F(PeopleAccountsTest, CustomerSearchFindsNamesAndNumbersAtThisLocationOnly) {
  // Saves one customer and returns its key. The key is needed to deactivate "Annette Ames" later.
  auto add = [&](const std::string& first, const std::string& last, const std::string& phone) {
    Customer c;
    c.FirstName = first;
    c.LastName = last;
    c.Telephone = phone;
    std::string message;
    EXPECT_EQ(Customer::Save(db, c, message), 1) << message;
    return c.wcsuid;
  };
  add("Ann", "Zeller", "555-0100");
  add("Bob", "O'Hara", "555-0199");
  const std::string gone = add("Annette", "Ames", "555-0142");
  add("Cy", "100% Wool", "555-0777");
  add("Dot", "Quill", "(555) 0321");
  add("Eli", "Reed", "555.0432");
  // Deactivating "Annette Ames", whose first name also contains "ann", is what shows that searches
  // skip rows that are not active.
  ASSERT_EQ(db.ExecuteSQL("UPDATE Customer SET isactive='N' WHERE wcsuid='" + gone + "'"), 1);
  // Returns only the last names, in the order the search gives them, so each case checks the order
  // as well as the matches.
  auto names = [&](const std::string& text, int limit = 10) {
    std::vector<std::string> out;
    for (const Customer& c : SearchCustomers(db, text, limit)) out.push_back(c.LastName);
    return out;
  };
  struct Case {
    std::string text;
    std::vector<std::string> found;
  } cases[] = {
      {"ann", {"Zeller"}},               // ignores case, skips the deactivated customer
      {"555-01", {"O'Hara", "Zeller"}},  // by last name
      {"o'h", {"O'Hara"}},               // a quote is searched for as a quote
      {"wool", {"100% Wool"}},
      // Telephone numbers ignore spaces, dashes, dots and brackets on both sides.
      {"5550321", {"Quill"}},
      {"555 03-21", {"Quill"}},
      {"(555) 0432", {"Reed"}},
      {"555.04", {"Reed"}},
      {"5550100", {"Zeller"}},
      {"  ", {}},
      {"nobody", {}},
  };
  // "555-01" matches 555-0100 and 555-0199 but not 555-0142, because Annette is inactive. Blank
  // text finds nothing.
  for (const Case& c : cases) EXPECT_EQ(names(c.text), c.found) << c.text;
  // All five active customers match "555", so a limit of 2 is what cuts the list to two.
  EXPECT_EQ(names("555", 2).size(), 2u);
  db.SetLocationCode("2");
  // The same search run from location "2" finds nothing, so results are limited to the current
  // location.
  EXPECT_TRUE(names("ann").empty());
}

TEST_F(PeopleAccountsTest, PasswordChangesForEmployeesAndTheAdministrator) {
  Employee ann;
  ann.FirstName = "Ann";
  ann.LastName = "Lee";
  ann.LocationNumber = "1";
  ann.UserName = "ann";
  ann.SetPassword("first");
  std::string message;
  ASSERT_EQ(Employee::Save(db, ann, message), 1) << message;

  // The cases run in order and depend on each other. Ann's password goes from "first" to "second".
  // Key "0" with the default "chief" sets the administrator's password to "boss", and key "" then
  // changes "boss" to "chief2". An unknown key gives the same message as a wrong old password. An
  // empty new password is refused before the old password is checked.
  struct Case {
    std::string key, oldPassword, newPassword;
    PasswordChange result;
    std::string message;
  } cases[] = {
      {ann.wcsuid, "first", "", PasswordChange::kRefused, "The new password cannot be empty"},
      {ann.wcsuid, "wrong", "second", PasswordChange::kRefused, "The old password is not correct"},
      {"no such key", "first", "second", PasswordChange::kRefused,
       "The old password is not correct"},
      {ann.wcsuid, "FIRST", "second", PasswordChange::kChanged, ""},
      {"0", "wrong", "boss", PasswordChange::kRefused, "The old password is not correct"},
      {"0", "chief", "boss", PasswordChange::kChanged, ""},
      {"", "boss", "chief2", PasswordChange::kChanged, ""},
  };
  for (const Case& c : cases) {
    Employee saved;
    EXPECT_EQ(ChangePassword(db, c.key, c.oldPassword, c.newPassword, message, &saved), c.result)
        << c.key << "/" << c.oldPassword;
    EXPECT_EQ(message, c.message) << c.key << "/" << c.oldPassword;
  }
  Employee stored;
  ASSERT_EQ(record::LoadByWcsuid(db, stored, ann.wcsuid), 1);
  EXPECT_TRUE(stored.CheckPassword("second"));
  AdminLogin admin;
  ASSERT_EQ(record::LoadCompanyWide(db, admin, "", ""), record::ReadResult::kFound);
  EXPECT_TRUE(admin.CheckPassword("chief2"));

  // Logged in at another store, the employee's row is still written where
  // it lives, and the store logged into is kept.
  db.SetLocationCode("2");
  EXPECT_EQ(ChangePassword(db, ann.wcsuid, "second", "third", message), PasswordChange::kChanged)
      << message;
  // Changing the password leaves the session at location "2". The row keeps locationid "1", and
  // the count shows that no second copy was written at location "2".
  EXPECT_EQ(db.GetLocationCode(), "2");
  EXPECT_EQ(Column("Employee", "locationid", ann.wcsuid), "1");
  EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM Employee")[0], "1");
}

TEST_F(PeopleAccountsTest, ReadsTellFoundMissingAndFailedApart) {
  Customer c;
  c.Name = "Ann's Bakery";
  std::string message;
  ASSERT_EQ(Customer::Save(db, c, message), 1) << message;
  Customer read;
  // Lookup matches Name without regard to case, and the quote in the value is matched as a quote.
  EXPECT_EQ(record::Lookup(db, read, {{"Name", "ANN'S BAKERY"}}, message),
            record::ReadResult::kFound);
  EXPECT_EQ(read.wcsuid, c.wcsuid);
  EXPECT_EQ(record::Lookup(db, read, {{"wcsuid", "nothing"}}, message),
            record::ReadResult::kMissing);
  // A lookup that finds nothing also clears the record it was given.
  EXPECT_EQ(read.wcsuid, "");
  // The hook now fails every statement with this error. Lookup reports kFailed and passes the
  // error into message, and LoadCompanyWide also reports kFailed.
  db.SetStatementHook([](std::string_view, std::string& error) {
    error = "disk I/O error";
    return false;
  });
  EXPECT_EQ(record::Lookup(db, read, {{"wcsuid", c.wcsuid}}, message), record::ReadResult::kFailed);
  EXPECT_EQ(message, "disk I/O error");
  EXPECT_EQ(record::LoadCompanyWide(db, read, "wcsuid", c.wcsuid), record::ReadResult::kFailed);
  db.SetStatementHook({});
  // A field name that is not a plain column name gives kFailed even though no hook is failing.
  EXPECT_EQ(record::Lookup(db, read, {{"Name; --", "x"}}, message), record::ReadResult::kFailed);
}
