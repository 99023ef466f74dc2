/*
 * Runs the whole program headless through RunZaDividOrErav on a temporary data folder and plays a
 * cashier or administrator against it. The LoginTest fixture writes the ini and database first;
 * Prepare and AddEmployee open their own connection, so they must run before Run starts the
 * program. The toolkit from HeadlessTest keeps the message boxes shown, in Transcript. Dialogs
 * queued with ExpectDialog are handled in the order they were queued, and Leftovers lists any that
 * never opened, so queue them before Run as well. The frame script passed to Run drives the main
 * window through HeadlessScreen, finding fields and buttons by caption.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Dashboards.h"
#include "app/ProgramScreens.h"
#include "app/Startup.h"
#include "app/TessaroMainFrame.h"
#include "app/wcsApplication.h"
#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "screens/Login.h"
#include "shell/App_Software.h"
#include "support/HeadlessTest.h"
#include "ui/wcsComponent.h"

namespace {

// A shop whose database is current, so the program starts straight on the
// login panel.
class LoginTest : public HeadlessTest {
 protected:
  // The ini names SQLITE as the dialect and the database file under the data folder. UpgradeSchema
  // builds the tables, then a DatabaseVersion row of 2.46 is saved, and its message is not
  // checked.
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::create_directories(root.Path() + "/ZaDividOrErav");
    db = root.Path() + "/ZaDividOrErav/VuDadezad.db";
    WriteFile(root.Path() + "/ZaDividOrErav/VuDadezad.ini",
              "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=" + db + "\n");
    Prepare([](wcsDatabase& d) {
      UpgradeSchema(d);
      DatabaseVersion version;
      version.VersionNo = "2.46";
      std::string message;
      record::Save(d, version, message);
    });
  }
  // Uses a connection of its own, separate from the program's, and closes it so that Run opens the
  // file afresh. A failed ASSERT inside this void helper returns from it only, and the calling
  // test goes on.
  void Prepare(const std::function<void(wcsDatabase&)>& work) {
    wcsDatabase d;
    ASSERT_EQ(d.Open(db, "", "", 0, "", "", 0), 1);
    work(d);
    d.Close();
  }
  // The location defaults to "1", the main location in the location test below. Once SetPassword
  // has run, the plain Password column is left empty, as the employee walk test checks.
  void AddEmployee(const std::string& user, const std::string& password,
                   const std::string& location = "1") {
    Prepare([&](wcsDatabase& d) {
      Employee e;
      e.FirstName = "Ann";
      e.LastName = "Lee";
      e.UserName = user;
      e.LocationNumber = location;
      e.SetPassword(password);
      std::string message;
      ASSERT_EQ(Employee::Save(d, e, message), 1) << message;
    });
  }
  // Runs the program; `script` plays the user on the main window.
  void Run(std::function<void(HeadlessScreen&, TessaroMainFrame&)> script) {
    // The script runs once the main window exists. The screen's root is cast to TessaroMainFrame
    // so the script can read panels, title and selected customer.
    toolkit.OnFrame([script](HeadlessScreen& screen) {
      script(screen, static_cast<TessaroMainFrame&>(screen.Root()));
    });
    // The program must return 0 after the script has run inside it.
    EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  }
  static void TypeLogin(HeadlessScreen& screen, const std::string& user,
                        const std::string& password) {
    screen.Type("User Name", user);
    screen.Type("Password", password);
    screen.Click("Login");
  }

  TempFolder root;
  std::string db;
};

TEST_F(LoginTest, TheAdministratorLogsInWithTheDefaultPasswordOnlyWhileNoneIsStored) {
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    // A wrong password for the built-in administrator stays on the Login page and clears the
    // password field. That refusal is the run's only message box, as the check after Run shows.
    TypeLogin(screen, "CHIEF", "wrong");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    EXPECT_FALSE(wcsApplication::Instance().Login().loggedIn);
    EXPECT_EQ(frame.Title(), "ZaDividOrErav");
    EXPECT_EQ(screen.FieldText("Password"), "");
    // While no AdminLogin row is stored, "chief"/"chief" is accepted. User name and password are
    // matched without regard to case, since "CHIEF" works in the other tests.
    TypeLogin(screen, "chief", "chief");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
    EXPECT_EQ(frame.Title(), "Logged In as chief  ");
    const CurrentLogin& login = wcsApplication::Instance().Login();
    // The built-in administrator has no Employee row: its key is "0", its first name "CHIEF" and
    // its location "1".
    EXPECT_EQ(login.employeeKey, "0");
    EXPECT_EQ(login.userName, "chief");
    EXPECT_EQ(login.employee.FirstName, "CHIEF");
    EXPECT_EQ(login.employee.LocationNumber, "1");
    EXPECT_TRUE(screen.Shows("No Customer Is Selected"));
    screen.Click("Logout");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    EXPECT_FALSE(wcsApplication::Instance().Login().loggedIn);
  });
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].text, "Invalid User/password");
}

TEST_F(LoginTest, AStoredAdministratorPasswordReplacesTheDefault) {
  Prepare([](wcsDatabase& d) {
    AdminLogin admin;
    admin.SetPassword("secret");
    std::string message;
    ASSERT_EQ(AdminLogin::Save(d, admin, message), 1) << message;
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "chief", "CHIEF");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    TypeLogin(screen, "chief", "secret");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
  });
  EXPECT_EQ(toolkit.Transcript().size(), 1u);
}

TEST_F(LoginTest, EmployeesLogInByUserNameWithBlanksAround) {
  AddEmployee("ann", "Pa55word");
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    // Blanks around both fields are cut and case is ignored, so "  ANN " with " pa55WORD " matches
    // "ann" with "Pa55word". The login keeps the user name as typed once trimmed, "ANN".
    TypeLogin(screen, "  ANN ", " pa55WORD ");
    ASSERT_EQ(frame.Panels().CurrentPage(), "Main");
    const CurrentLogin& login = wcsApplication::Instance().Login();
    EXPECT_EQ(login.userName, "ANN");
    EXPECT_EQ(login.employeeKey, login.employee.wcsuid);
    EXPECT_FALSE(login.employeeKey.empty());
    EXPECT_EQ(frame.Title(), "Logged In as ANN  ");
  });
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// An employee who left (Active "N", or the row deleted) is refused as a wrong
// password is; rows from before the column was filled still log in.
TEST_F(LoginTest, AnInactiveEmployeeCannotLogIn) {
  // One row per employee: the text written to Active, whether the row is marked deleted through
  // isactive, and the expected outcome.
  struct Case {
    const char* user;
    const char* active;  // the Active column
    bool deleted;        // isactive='N'
    bool logsIn;
  };
  // "bob" has an empty Active and still logs in. Lowercase "n" refuses as "N" does, and "eve" is
  // refused by the deleted mark alone, with Active "Y".
  const Case cases[] = {{"ann", "Y", false, true},
                        {"bob", "", false, true},
                        {"cid", "N", false, false},
                        {"dee", "n", false, false},
                        {"eve", "Y", true, false}};
  // Every row is written before Run, since the program reads the database while it runs.
  for (const Case& c : cases) {
    AddEmployee(c.user, "pw");
    Prepare([&](wcsDatabase& d) {
      ASSERT_EQ(d.ExecuteSQL(std::string("UPDATE Employee SET Active='") + c.active +
                             "' WHERE UserName='" + c.user + "'"),
                1);
      if (c.deleted) {
        ASSERT_EQ(d.ExecuteSQL(std::string("UPDATE Employee SET isactive='N' WHERE UserName='") +
                               c.user + "'"),
                  1);
      }
    });
  }
  Run([&](HeadlessScreen& screen, TessaroMainFrame& frame) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.user);
      // The message count is taken before each attempt, so each case checks for exactly one new
      // box or none.
      const size_t shown = toolkit.Transcript().size();
      TypeLogin(screen, c.user, "pw");
      if (c.logsIn) {
        EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
        EXPECT_EQ(toolkit.Transcript().size(), shown);
        // Logging out returns to the Login page for the next case.
        screen.Click("Logout");
      } else {
        EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
        ASSERT_EQ(toolkit.Transcript().size(), shown + 1);
        EXPECT_EQ(toolkit.Transcript().back().title, "Login");
        EXPECT_EQ(toolkit.Transcript().back().text, "Invalid User/password");
      }
    }
  });
}

TEST_F(LoginTest, AnUnknownLocationFallsBackToTheMainLocation) {
  Prepare([](wcsDatabase& d) {
    BusinessLocation north;
    // Location "2" exists only once this row is saved; no row is written for "7".
    north.code = BusinessLocation::MakeCode("2", "North Store");
    std::string message;
    ASSERT_EQ(record::Save(d, north, message), 1) << message;
  });
  AddEmployee("ann", "pw", "7");
  AddEmployee("bob", "pw", "2");
  Run([](HeadlessScreen& screen, TessaroMainFrame&) {
    // ann's location "7" has no BusinessLocation row, so the program's database falls back to code
    // "1". bob's "2" has one and is used as it stands.
    TypeLogin(screen, "ann", "pw");
    EXPECT_EQ(wcsApplication::Instance().GetDatabase()->GetLocationCode(), "1");
    screen.Click("Logout");
    TypeLogin(screen, "bob", "pw");
    EXPECT_EQ(wcsApplication::Instance().GetDatabase()->GetLocationCode(), "2");
  });
}

TEST_F(LoginTest, CustomersAreFoundByNameOrTelephoneAndSelected) {
  Prepare([](wcsDatabase& d) {
    for (auto [first, last, phone] :
         {std::tuple{"Mary", "O'Neil", "555-0101"}, std::tuple{"Marc", "Brown", "555-0199"},
          std::tuple{"Zoe", "Marsh", "777-1234"}}) {
      Customer c;
      c.FirstName = first;
      c.LastName = last;
      c.Telephone = phone;
      std::string message;
      ASSERT_EQ(Customer::Save(d, c, message), 1) << message;
    }
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    // "mar" matches the first names Mary and Marc and the last name Marsh. The expected rows come
    // in last-name order: Brown, Marsh, O'Neil.
    screen.Type("Name or Telephone", "mar");
    screen.Click("Search");
    EXPECT_EQ(screen.ListRows("SEARCH RESULTS"),
              (std::vector<std::vector<std::string>>{{"Marc", "Brown", "555-0199", "Select"},
                                                     {"Zoe", "Marsh", "777-1234", "Select"},
                                                     {"Mary", "O'Neil", "555-0101", "Select"}}));
    // The apostrophe in the search text must not break the search and finds O'Neil alone. Enter in
    // the field searches just as the Search button does.
    screen.Type("Name or Telephone", "o'n");
    screen.PressEnter("Name or Telephone");
    EXPECT_EQ(screen.ListRows("SEARCH RESULTS").size(), 1u);
    // "777" matches a telephone number, and picking the row by last name selects that customer and
    // shows the name on the panel.
    screen.Type("Name or Telephone", "777");
    screen.Click("Search");
    screen.PickRow("Marsh");
    EXPECT_TRUE(screen.Shows("Zoe Marsh"));
    EXPECT_FALSE(frame.SelectedCustomer().empty());
  });
}

// Opening the selected customer's form, whether it is saved or only closed,
// leaves that customer selected, with the name as it now stands.
TEST_F(LoginTest, EditCustomerKeepsTheSelectedCustomer) {
  Prepare([](wcsDatabase& d) {
    Customer c;
    c.FirstName = "Zoe";
    c.LastName = "Marsh";
    std::string message;
    ASSERT_EQ(Customer::Save(d, c, message), 1) << message;
  });
  // Two dialogs with the same title are queued: the first Edit Customer gets the one that closes
  // unchanged, the second gets the one that saves a new last name.
  toolkit.ExpectDialog("Customers", [](HeadlessScreen& screen) { screen.Click("Close"); });
  toolkit.ExpectDialog("Customers", [](HeadlessScreen& screen) {
    screen.Type("Last Name", "Marsh-Lee");
    screen.Click("Save");
    screen.Click("Close");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Type("Name or Telephone", "zoe");
    screen.Click("Search");
    screen.PickRow("Marsh");
    const std::string key = frame.SelectedCustomer();
    ASSERT_FALSE(key.empty());
    screen.Click("Edit Customer");
    // The key stays the same after the form closes, and the panel shows the name as the database
    // now holds it.
    EXPECT_EQ(frame.SelectedCustomer(), key);
    EXPECT_TRUE(screen.Shows("Zoe Marsh"));
    screen.Click("Edit Customer");
    EXPECT_EQ(frame.SelectedCustomer(), key);
    EXPECT_TRUE(screen.Shows("Zoe Marsh-Lee"));
  });
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// A customer search the database could not answer says so, rather than
// looking like a search that found nobody.
TEST_F(LoginTest, ASearchThatCouldNotBeReadSaysSo) {
  Run([](HeadlessScreen& screen, TessaroMainFrame&) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    wcsDatabase& shop = *wcsApplication::Instance().GetDatabase();
    // The hook fails only statements that read FROM Customer, setting the error text; every other
    // statement still runs.
    shop.SetStatementHook([](std::string_view statement, std::string& error) {
      if (statement.find("FROM Customer") == std::string_view::npos) return true;
      error = "disk I/O error";
      return false;
    });
    screen.Type("Name or Telephone", "zoe");
    screen.Click("Search");
    // The hook is removed so the logout and shutdown that follow reach the database normally.
    shop.SetStatementHook({});
  });
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "CUSTOMER SEARCH");
  // The message must begin with the prefix, as rfind at 0 checks, and also carry the database's
  // own error text.
  EXPECT_EQ(toolkit.Transcript()[0].text.rfind("The customers could not be searched: ", 0), 0u)
      << toolkit.Transcript()[0].text;
  EXPECT_NE(toolkit.Transcript()[0].text.find("disk I/O error"), std::string::npos);
}

// "Gift Card" sells a certificate to the selected customer on the sale
// screen, so that it is paid for like any item.
TEST_F(LoginTest, GiftCardSellsACertificateOnTheSaleScreen) {
  Prepare([](wcsDatabase& d) {
    Customer c;
    c.FirstName = "Zoe";
    c.LastName = "Marsh";
    std::string message;
    ASSERT_EQ(Customer::Save(d, c, message), 1) << message;
  });
  // The answer is queued before Run so the question raised after the certificate is saved gets No.
  toolkit.AnswerMessage(wcsIDNO);  // "Would you like to print a copy of the certificate?"
  toolkit.ExpectDialog("Gift Certificate Entry", [](HeadlessScreen& entry) {
    // The entry dialog is already filled with the customer selected on the main panel.
    EXPECT_EQ(entry.FieldText("Customer:"), "Zoe Marsh");
    entry.Type("Certificate Number.:", "GC-7");
    entry.Type("Purchase Value:", "40");
    entry.Click("Save");
  });
  toolkit.ExpectDialog("New Order", [](HeadlessScreen& sale) {
    // Saving the certificate adds one cart line, quantity 1, priced at the purchase value of 40.
    EXPECT_EQ(sale.GridRows("CART"),
              (std::vector<std::vector<std::string>>{{"Gift Certificate GC-7", "1", "40.00"}}));
    sale.Click("Hold and Close");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame&) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Type("Name or Telephone", "zoe");
    screen.Click("Search");
    screen.PickRow("Marsh");
    screen.Click("Gift Card");
  });
  // Both queued dialogs must have opened.
  EXPECT_EQ(toolkit.Leftovers(), std::vector<std::string>{});
}

// The captions of the buttons under the component named `name`.
std::vector<std::string> ButtonsIn(wcsComponent& root, const std::string& name,
                                   bool inside = false) {
  // Walks the tree depth first. Once a component named `name` is reached, `inside` stays true for
  // its whole subtree, and every button there, that component included, is collected in child
  // order. With no such component the result is empty.
  std::vector<std::string> found;
  inside = inside || root.Name() == name;
  if (inside && root.Kind() == wcsKind::kButton) found.push_back(root.Caption());
  for (const auto& child : root.Children()) {
    for (std::string& caption : ButtonsIn(*child, name, inside)) found.push_back(caption);
  }
  return found;
}

// A button of the main screen always opens something: each edition shows
// the commands some part of the program brings a screen for, and no other
// (the clock, e-mail, repairs ... stay hidden until they have one).
TEST_F(LoginTest, EveryEditionShowsOnlyTheCommandsThatOpenAScreen) {
  using Names = std::vector<std::string>;
  // Two button lists shared by several editions; the counter list adds the two check commands.
  const Names order{"New Order", "Edit Order", "Select Order", "Quote", "Layaway"};
  const Names counter{"New Order", "Edit Order",  "Select Order",   "Quote",
                      "Layaway",   "Price Check", "Inventory Check"};
  struct Case {
    const char* edition;
    const char* dashboard;
    Names buttons;
  } cases[] = {
      {"VuDadezad", "App_Dashboard_Jewelry", order},
      {"DiVuzidu", "App_Dashboard_Pos", counter},
      {"DaRiderazudu",
       "App_Dashboard_Restaurant",
       {"Report Cash Tips", "Open Cash Drawer", "Delivery Order", "Pick-up Order", "Select Order"}},
      {"DiRazarudi", "App_Dashboard_Cellphone", {"Sale", "Edit Order", "Select Order"}},
      {"VuVirir",
       "App_Dashboard_Salon",
       {"Lookup Sale", "New Sale", "Lookup Sale By #", "Lookup Product", "Lookup Service",
        "Settings"}},
      {"DaZerUveduve", "App_Dashboard_Gas", {}},
      {"DiZazivu", "App_Dashboard_TitleRental", order},
      {"DeVidedavav", "App_Dashboard_Wholesale", counter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    // Each edition gets its own ini, named after it, pointing at the same database. The
    // environment variable picks the edition for this run and is cleared again after it.
    WriteFile(root.Path() + "/ZaDividOrErav/" + c.edition + ".ini",
              "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=" + db + "\n");
    ::setenv("ZADIVIDORERAV_EDITION", c.edition, 1);
    Run([&c](HeadlessScreen& screen, TessaroMainFrame& frame) {
      TypeLogin(screen, "CHIEF", "CHIEF");
      // The gas dashboard has commands (see ChosenByEdition) yet is expected to show no button.
      EXPECT_EQ(ButtonsIn(frame, c.dashboard), c.buttons);
      EXPECT_EQ(ButtonsIn(frame, "Commands"), (Names{"Settings", "Admin", "Change Password",
                                                     "Logout", "Shift Opening/Closing", "Help"}));
      EXPECT_EQ(ButtonsIn(frame, "Customers"), (Names{"Search", "New Customer", "Edit Customer",
                                                      "New Order", "Edit Order", "Gift Card"}));
      screen.Click("Logout");
    });
    ::unsetenv("ZADIVIDORERAV_EDITION");
  }
  // Sets the edition back to kStartEdition so later tests start from it, not from the last case.
  App_Software::Instance().SetEdition(kStartEdition);
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// The "Admin" page holds the back-office screens, each offered only to whom
// its permission allows, and "Back" returns to the main panel.
TEST_F(LoginTest, TheAdminPageOffersTheBackOfficeScreensByPermission) {
  // ann has no EmployeePermissions row, so the Admin page gives her only Back and a notice.
  AddEmployee("ann", "pw");
  toolkit.ExpectDialog("Payment History", [](HeadlessScreen& screen) { screen.Click("Close"); });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "ann", "pw");
    screen.Click("Admin");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Admin");
    EXPECT_EQ(ButtonsIn(frame, "Admin"), std::vector<std::string>{"Back"});
    EXPECT_TRUE(screen.Shows("No back-office screen is open to this login"));
    screen.Click("Back");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
    screen.Click("Logout");
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Click("Admin");
    // The built-in administrator is offered Payment History before Back, and that screen opens and
    // closes through the queued dialog.
    EXPECT_EQ(ButtonsIn(frame, "Admin"), (std::vector<std::string>{"Payment History", "Back"}));
    EXPECT_FALSE(screen.Shows("No back-office screen is open to this login"));
    screen.Click("Payment History");
    screen.Click("Back");
    screen.Click("Logout");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
  });
  EXPECT_EQ(toolkit.Leftovers(), std::vector<std::string>{});
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// Settings offers an employee only the screens their permissions allow;
// the administrator sees every one.
TEST_F(LoginTest, SettingsOffersOnlyTheScreensTheEmployeeMayUse) {
  // ann's permissions row grants EditProducts alone.
  AddEmployee("ann", "pw");
  Prepare([](wcsDatabase& d) {
    Employee ann;
    ASSERT_EQ(record::LoadWhere(d, ann, {{"UserName", "ann"}}), 1);
    EmployeePermissions permissions;
    permissions.EmployeeID = ann.wcsuid;
    permissions.EditProducts = "Y";
    std::string message;
    ASSERT_EQ(record::Save(d, permissions, message), 1) << message;
  });
  std::vector<std::string> offered;
  // Records which titles of the Settings group from ProgramScreens appear as buttons in the open
  // dialog. It is cleared on each call, so each Run reads its own list.
  auto readButtons = [&offered](HeadlessScreen& screen) {
    offered.clear();
    for (const ScreenEntry* entry : ProgramScreens().Screens(ScreenGroup::kSettings)) {
      if (screen.FindButton(entry->title)) offered.push_back(entry->title);
    }
    screen.Click("Close");
  };
  toolkit.ExpectDialog("Settings", readButtons);
  Run([](HeadlessScreen& screen, TessaroMainFrame&) {
    TypeLogin(screen, "ann", "pw");
    screen.Click("Settings");
  });
  // With EditProducts alone, ann is offered these five screens of the Settings group.
  EXPECT_EQ(offered, (std::vector<std::string>{"Products", "Categories", "Departments",
                                               "Promotions", "Customers"}));
  toolkit.ExpectDialog("Settings", readButtons);
  // A second Run starts the program anew; the administrator must be offered every screen of the
  // group.
  Run([](HeadlessScreen& screen, TessaroMainFrame&) {
    TypeLogin(screen, "chief", "chief");
    screen.Click("Settings");
  });
  EXPECT_EQ(offered.size(), ProgramScreens().Screens(ScreenGroup::kSettings).size());
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// The cashier's hands never leave the keyboard: the user name has the focus
// at start, after a failed login and after Logout; Enter goes on to the
// password; an empty field is named.
TEST_F(LoginTest, TheKeyboardFocusFollowsTheLogin) {
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    EXPECT_EQ(screen.FocusedCaption(), "User Name");
    // Enter in an empty User Name field only moves the focus on; no message is counted for it.
    screen.PressEnter("User Name");  // nothing typed yet
    EXPECT_EQ(screen.FocusedCaption(), "Password");
    // Enter on an empty Password with no user name sends the focus back to User Name with the
    // first message, "Please enter your user name".
    screen.PressEnter("Password");
    EXPECT_EQ(screen.FocusedCaption(), "User Name");
    screen.Type("User Name", "chief");
    screen.PressEnter("User Name");
    EXPECT_EQ(screen.FocusedCaption(), "Password");
    // With a user name but no password, the focus stays put and the second message asks for the
    // password.
    screen.PressEnter("Password");
    EXPECT_EQ(screen.FocusedCaption(), "Password");
    screen.Type("Password", "wrong");
    // A wrong password gives the third message, keeps the user name, clears the password and puts
    // the focus on User Name.
    screen.PressEnter("Password");
    EXPECT_EQ(screen.FocusedCaption(), "User Name");
    EXPECT_EQ(screen.FieldText("User Name"), "chief");
    EXPECT_EQ(screen.FieldText("Password"), "");
    screen.Type("Password", "chief");
    screen.PressEnter("Password");
    ASSERT_EQ(frame.Panels().CurrentPage(), "Main");
    screen.Click("Logout");
    // Logout clears the user name as well.
    EXPECT_EQ(screen.FocusedCaption(), "User Name");
    EXPECT_EQ(screen.FieldText("User Name"), "");
  });
  const auto& shown = toolkit.Transcript();
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& box : shown) EXPECT_EQ(box.title, "Login");
  EXPECT_EQ(shown[0].text, "Please enter your user name");
  EXPECT_EQ(shown[1].text, "Please enter your password");
  EXPECT_EQ(shown[2].text, "Invalid User/password");
}

// The walk of a new shop owner: the administrator adds an employee with a
// login, logs out, and the employee logs in and changes the password.
TEST_F(LoginTest, TheAdministratorAddsAnEmployeeWhoThenLogsIn) {
  // Settings opens the Employees dialog from its button; the employee form is queued to follow.
  toolkit.ExpectDialog("Settings", [](HeadlessScreen& screen) {
    screen.Click("Employees");
    screen.Click("Close");
  });
  toolkit.ExpectDialog("Employees", [](HeadlessScreen& screen) {
    screen.Type("First Name", "Bea");
    screen.Type("Last Name", "Stone");
    screen.Choose("Location", "1");
    screen.Type("User Name", "bea");
    // The password carries a quote and mixed case; the later logins with "GOLD'RING" and
    // "gold'ring" show that it is matched without regard to case.
    screen.Type("Password", "Gold'Ring");
    screen.Click("Save");
    EXPECT_TRUE(screen.Shows("Employee saved"));
    // The password field is emptied once the employee is saved.
    EXPECT_EQ(screen.FieldText("Password"), "");
    screen.Click("Close");
  });
  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    screen.Type("Old Password", "gold'ring");
    screen.Type("New Password", "Silver");
    screen.Type("Confirm New Password", "Silver");
    screen.Click("OK");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Click("Settings");
    screen.Click("Logout");
    TypeLogin(screen, "bea", "GOLD'RING");
    ASSERT_EQ(frame.Panels().CurrentPage(), "Main");
    screen.Click("Change Password");
    screen.Click("Logout");
    // After the change the old password is refused, giving the second message, and "silver" is
    // accepted whatever its case.
    TypeLogin(screen, "bea", "gold'ring");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    TypeLogin(screen, "bea", "silver");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
  });
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].text, "Your password has been changed");
  EXPECT_EQ(toolkit.Transcript()[1].text, "Invalid User/password");
  // Nothing readable was stored.
  Prepare([](wcsDatabase& d) {
    Employee bea;
    ASSERT_EQ(Employee::LoadByUserName(d, bea, "bea"), 1);
    // The plain column stays empty and the stored hash does not hold the new password's text.
    EXPECT_EQ(bea.Password, "");
    EXPECT_EQ(bea.PasswordHash.find("ilver"), std::string::npos);
  });
}

// A mistake keeps the dialog open with its message; the user types again only
// what was wrong.
TEST_F(LoginTest, TheAdministratorChangesTheBuiltInPassword) {
  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    screen.Type("Old Password", "chief");
    screen.Type("New Password", "Opal");
    screen.Type("Confirm New Password", "Onyx");
    screen.Click("OK");
    // A mismatch keeps the old password and empties both new fields, so only those are typed
    // again.
    EXPECT_EQ(screen.FieldText("Old Password"), "chief");
    EXPECT_EQ(screen.FieldText("New Password"), "");
    EXPECT_EQ(screen.FieldText("Confirm New Password"), "");
    screen.Type("Old Password", "wrong");
    screen.Type("New Password", "Opal");
    screen.Type("Confirm New Password", "Opal");
    // Enter in the confirm field submits as OK does. A wrong old password empties only that field
    // and keeps the new ones.
    screen.PressEnter("Confirm New Password");
    EXPECT_EQ(screen.FieldText("Old Password"), "");
    EXPECT_EQ(screen.FieldText("New Password"), "Opal");
    EXPECT_EQ(screen.FieldText("Confirm New Password"), "Opal");
    screen.Type("Old Password", "chief");
    screen.Click("OK");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Click("Change Password");
    screen.Click("Logout");
    // After the change the built-in default is refused and the new password matches in any case.
    TypeLogin(screen, "CHIEF", "CHIEF");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    TypeLogin(screen, "chief", "opal");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
  });
  std::vector<std::string> texts;
  for (const auto& m : toolkit.Transcript()) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "The new passwords do not match", "The old password is not correct",
                       "Your password has been changed", "Invalid User/password"}));
}

// Logins, the administrator row and permissions belong to the company: a
// login at another store never hides them from the next one.
TEST_F(LoginTest, AnotherStoresLoginHidesNothingFromTheNext) {
  Prepare([](wcsDatabase& d) {
    BusinessLocation north;
    // Location "2" and a stored administrator password are both written before the employees.
    north.code = BusinessLocation::MakeCode("2", "North Store");
    AdminLogin admin;
    admin.SetPassword("secret");
    std::string message;
    ASSERT_EQ(record::Save(d, north, message), 1) << message;
    ASSERT_EQ(AdminLogin::Save(d, admin, message), 1) << message;
  });
  AddEmployee("bob", "pw", "2");
  AddEmployee("ann", "pw", "1");
  // bob's permissions row is written while the database's location code is unchanged; the code
  // changes only just before cy is saved.
  Prepare([](wcsDatabase& d) {
    Employee bob;
    ASSERT_EQ(Employee::LoadByUserName(d, bob, "bob"), 1);
    EmployeePermissions permissions;
    permissions.EmployeeID = bob.wcsuid;
    permissions.EditProducts = "Y";
    std::string message;
    ASSERT_EQ(record::Save(d, permissions, message), 1) << message;
    // An employee written at the other store logs in too.
    d.SetLocationCode("2");
    Employee cy;
    cy.FirstName = "Cy";
    cy.LastName = "Park";
    cy.UserName = "cy";
    cy.LocationNumber = "2";
    cy.SetPassword("pw");
    ASSERT_EQ(Employee::Save(d, cy, message), 1) << message;
  });
  toolkit.ExpectDialog("Settings", [](HeadlessScreen& screen) {
    screen.Click("Products");
    screen.Click("Close");
  });
  toolkit.ExpectDialog("Products", [](HeadlessScreen& screen) { screen.Click("Close"); });
  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    screen.Type("Old Password", "pw");
    screen.Type("New Password", "pw2");
    screen.Type("Confirm New Password", "pw2");
    screen.Click("OK");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "bob", "pw");
    ASSERT_EQ(frame.Panels().CurrentPage(), "Main");
    // bob's login switches the database's location code to "2", and Logout sets it back to "1".
    EXPECT_EQ(wcsApplication::Instance().GetDatabase()->GetLocationCode(), "2");
    screen.Click("Settings");         // his permission row was written at the main store
    screen.Click("Change Password");  // and so was his own row
    EXPECT_EQ(wcsApplication::Instance().GetDatabase()->GetLocationCode(), "2");
    screen.Click("Logout");
    EXPECT_EQ(wcsApplication::Instance().GetDatabase()->GetLocationCode(), "1");
    TypeLogin(screen, "CHIEF", "CHIEF");
    // The stored "secret" is still in force from store "2", so "CHIEF" is refused, giving the
    // second message.
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    TypeLogin(screen, "chief", "secret");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
    screen.Click("Logout");
    TypeLogin(screen, "ann", "pw");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
    screen.Click("Logout");
    // cy, written under location code "2", logs in after the program has returned to code "1".
    TypeLogin(screen, "cy", "pw");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Main");
  });
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].text, "Your password has been changed");
  EXPECT_EQ(toolkit.Transcript()[1].text, "Invalid User/password");
}

// "Help" hands the help page in the data folder to the desktop's viewer, and
// says which file is missing when it is not there.
TEST_F(LoginTest, HelpOpensTheHelpPage) {
  // The page is named after the edition and sits in the data folder.
  const std::string page = root.Path() + "/ZaDividOrErav/VuDadezad.html";
  Run([&](HeadlessScreen& screen, TessaroMainFrame&) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Click("Help");
    // With no page on disk nothing is handed to the viewer, and the first message names the
    // missing file.
    EXPECT_TRUE(toolkit.DocumentsOpened().empty());
    WriteFile(page, "<html><title>Help</title></html>\n");
    screen.Click("Help");
    EXPECT_EQ(toolkit.DocumentsOpened(), std::vector<std::string>{page});
    // The toolkit still records the path but reports failure, giving the "could not be opened"
    // message. The recorded list ends with the page twice.
    toolkit.SetDocumentsOpen(false);  // a desktop without a viewer for it
    screen.Click("Help");
  });
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Help");
  EXPECT_EQ(toolkit.Transcript()[0].text, "The help file " + page + " could not be found");
  EXPECT_EQ(toolkit.Transcript()[1].title, "Help");
  EXPECT_EQ(toolkit.Transcript()[1].text, "The help file " + page + " could not be opened");
  EXPECT_EQ(toolkit.DocumentsOpened(), (std::vector<std::string>{page, page}));
}

// The build lays the help page down beside the images, named after the
// edition, for the installation to copy into the data folder.
TEST(HelpPage, TheBuildCarriesIt) {
  // ZADO_BUILD_IMAGES gives the build's images folder; the help folder sits beside it.
  std::filesystem::path page =
      std::filesystem::path(ZADO_BUILD_IMAGES).parent_path() / "help" / "VuDadezad.html";
  ASSERT_TRUE(std::filesystem::exists(page)) << page;
  std::string html = ReadFile(page.string());
  // Each fragment must appear somewhere in the page text.
  for (const char* part : {"<title>ZaDividOrErav help</title>", "Logging in</h2>", "VuDadezad.ini",
                           "RebuildDatabase", "CHIEF"}) {
    EXPECT_NE(html.find(part), std::string::npos) << part;
  }
}

// For each edition, checks the dashboard's name and first command and the caption built from a
// date. Some captions add nine spaces, the edition and a description after the date; others are
// the date alone.
TEST(Dashboards, ChosenByEdition) {
  struct Case {
    const char* edition;
    const char* dashboard;
    const char* firstCommand;
    std::string caption;
  } cases[] = {
      {"DaRiderazudu", "App_Dashboard_Restaurant", "Report Cash Tips",
       "Today: 12/31/2026         DaRiderazudu: Restaurant Point-of-Sale"},
      {"DaZerUveduve", "App_Dashboard_Gas", "Live Monitor",
       "Today: 12/31/2026         DaZerUveduve: Back-office Solution"},
      {"DiRazarudi", "App_Dashboard_Cellphone", "Processed Payments", "Today: 12/31/2026"},
      {"DiVuzidu", "App_Dashboard_Pos", "New Order",
       "Today: 12/31/2026         DiVuzidu: Point-of-Sale Software"},
      {"VuDadezad", "App_Dashboard_Jewelry", "New Order", "Today: 12/31/2026"},
      {"VuVirir", "App_Dashboard_Salon", "Lookup Sale", "Today: 12/31/2026"},
      {"DiZazivu", "App_Dashboard_TitleRental", "New Order",
       "Today: 12/31/2026         DiZazivu: Rental Store Management Software"},
      {"DeVidedavav", "App_Dashboard_Wholesale", "New Order",
       "Today: 12/31/2026         DeVidedavav: Wholesale Distribution Management Software"},
  };
  App_Software& software = App_Software::Instance();
  // The edition in force is saved and set back at the end, so later tests see it unchanged.
  std::string saved = software.edition;
  for (const Case& c : cases) {
    software.SetEdition(c.edition);
    IDashboard& dashboard = EditionDashboard(App_Software::Instance());
    EXPECT_EQ(dashboard.Name(), c.dashboard);
    EXPECT_EQ(&EditionDashboard(App_Software::Instance()), &dashboard);  // made once, then reused
    EXPECT_EQ(dashboard.Commands().front().Label(), c.firstCommand);
    EXPECT_EQ(DashboardCaption(dashboard, "12/31/2026", c.edition), c.caption);
  }
  software.SetEdition("VuDadezad");
  std::vector<std::string> jewelry;
  // Each command is read as label:icon. Repair is in this list, yet the jewelry edition's main
  // screen in the test above shows no Repair button.
  for (const auto& c : EditionDashboard(App_Software::Instance()).Commands())
    jewelry.push_back(c.Label() + ":" + c.icon);
  // A sale held at the counter is resumed from "Select Order".
  EXPECT_EQ(jewelry, (std::vector<std::string>{"New Order:new.gif", "Edit Order:edit.gif",
                                               "Select Order:select.gif", "Repair:repair.gif",
                                               "Quote:quote.gif", "Layaway:layaway.gif"}));
  software.SetEdition(saved);
}

}  // namespace

namespace {

TEST_F(LoginTest, TheShiftCommandOpensAShiftAndTheDrawerAsksWhy) {
  toolkit.ExpectDialog("Shift Opening/Closing",
                       [](HeadlessScreen& choice) { choice.Click("Start Cashier Shift"); });
  // The lambda captures the fixture to reach toolkit, so the receipt question is answered only
  // once the shift is about to be saved.
  toolkit.ExpectDialog("Start Cashier Shift", [this](HeadlessScreen& start) {
    // Login here raises the "Cashier In..." password prompt queued below; a count of 5 is then
    // typed into the field captioned "20.0".
    start.Click("Login");
    start.Type("20.0", "5");
    toolkit.AnswerMessage(wcsIDNO);  // no receipt
    start.Click("Save");
  });
  toolkit.ExpectDialog("Cashier In...", [](HeadlessScreen& prompt) {
    prompt.Type("Please enter password for user: CHIEF", "chief");
    prompt.Click("OK");
  });
  toolkit.ExpectDialog("Enter a Reason", [](HeadlessScreen& prompt) {
    // OK with no reason is refused with a message before the reason is typed.
    prompt.Click("OK");
    prompt.Type("Please enter the reason for opening the cash drawer:", "Change for a 50");
    prompt.Click("OK");
  });
  Run([](HeadlessScreen& screen, TessaroMainFrame& frame) {
    TypeLogin(screen, "CHIEF", "CHIEF");
    screen.Click("Shift Opening/Closing");
    // The command is run on the frame directly, since this edition shows no button for it.
    frame.RunCommand(CommandId::kOpenCashDrawer);  // the restaurant's dashboard button
  });
  EXPECT_EQ(toolkit.Leftovers(), std::vector<std::string>{});
  const auto& said = toolkit.Transcript();
  // At least the missing-reason message and the database error must have been shown, so the last
  // two boxes are checked.
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 2].text,
            "You must enter a reason for manually opening the cash drawer");
  // No drawer is set up on this computer yet.
  EXPECT_EQ(said.back().title, "Database Error.");
  Prepare([](wcsDatabase& d) {
    // The row joins EmployeeID and InDenomination10Count with "/". "0/5" is the administrator's
    // key "0", as in the first login test, and a count of 5.
    ReadOnlyCursor shift(d, "SELECT EmployeeID||'/'||InDenomination10Count FROM CashierShift");
    ASSERT_TRUE(shift.Open() && shift.Next());
    EXPECT_EQ(shift.Get(size_t{0}), "0/5");
  });
}

}  // namespace
