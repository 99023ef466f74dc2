/*
 * Builds and drives the main window, whose stack shows the "Login", "Main" or "Admin" page. The
 * constructor builds the login page and sets up a timer that OnStart starts; that timer keeps the
 * backup line under the stack up to date. A successful Login records the employee in the
 * application's login and builds the main page once, on the first login. From then on, buttons on
 * the main page, the dashboard and the admin page all reach screens through ProgramScreens().
 * Logout clears the login, the customer selection and the search, then returns to the login page.
 */
#include "app/TessaroMainFrame.h"

#include <tuple>

#include "app/Dashboards.h"
#include "app/DatabaseVersionCheck.h"
#include "app/ProgramScreens.h"
#include "app/wcsApplication.h"
#include "db/Backups.h"
#include "db/wcsDatabase.h"
#include "model/Accounts.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "screens/Login.h"
#include "screens/Permissions.h"
#include "shell/App_Software.h"
#include "ui/wcsToolkit.h"

namespace {

// The most customers one search lists; the row keys in resultKeys_ never outnumber it.
constexpr int kCustomerResults = 100;
// How often the line about the backups behind the window is brought up to date.
constexpr int kBackupWatchMs = 500;

}  // namespace

// The login page is added first and shown at once; the main and admin pages stay empty until a
// login or ShowAdmin fills them.
TessaroMainFrame::TessaroMainFrame() : wcsFrame(App_Software::Instance().applicationName) {
  SetPreferredSize(1024, 768);
  panels_ = Add<wcsStackPanel>("Panels");
  panels_->SetStretch(1);
  auto* login = panels_->Add<wcsPanel>(wcsLayout::kVertical, "Login");
  login->SetCentered(true);
  BuildLoginPanel(*login);
  mainPanel_ = panels_->Add<wcsPanel>(wcsLayout::kVertical, "Main");
  adminPanel_ = panels_->Add<wcsPanel>(wcsLayout::kVertical, "Admin");
  panels_->ShowPage("Login");
  // Added to the frame after the stack, so the backup line sits beside the pages rather than
  // inside any one of them.
  backupProgress_ = Add<wcsLabel>("", wcsTextStyle::kSmall, "Backup progress");
  backupWatch_.SetInterval(kBackupWatchMs);
  // The timer is only set up here; OnStart starts it once the window shows.
  backupWatch_.SetOnTick([this] { ShowBackupProgress(); });
  userName_->SetFocus();
}

// Runs on each timer tick and once from OnStart.
void TessaroMainFrame::ShowBackupProgress() {
  const std::string progress = backups::ProgressText();
  // Setting the label only when the text differs keeps an unchanged line from being set again on
  // every tick.
  if (backupProgress_->Text() != progress) backupProgress_->SetText(progress);
  // Called on every tick, whether or not the text changed.
  backups::DeliverFinished();
}

wcsDatabase* TessaroMainFrame::Database() const { return wcsApplication::Instance().GetDatabase(); }

void TessaroMainFrame::BuildLoginPanel(wcsPanel& panel) {
  const App_Software& software = App_Software::Instance();
  panel.Add<wcsLabel>(software.applicationName, wcsTextStyle::kTitle);
  panel.Add<wcsLabel>("Point of Sale Software", wcsTextStyle::kHeading);
  panel.Add<wcsLabel>(std::string("Version ") + kProgramVersion);
  panel.Add<wcsLabel>("Made by " + software.companyName, wcsTextStyle::kSmall);
  auto* form = panel.Add<wcsPanel>(wcsLayout::kVertical);
  userName_ = form->Add<wcsTextField>("User Name");
  password_ = form->Add<wcsTextField>("Password", "", true);
  // Reads both fields when pressed, not when built, so the button and Enter in the password field
  // log in with what is typed then.
  auto confirm = [this] { Login(userName_->Text(), password_->Text()); };
  // A scanner or a cashier's Enter after the user name goes on to the
  // password; Enter there logs in.
  userName_->SetOnEnter([this] { password_->SetFocus(); });
  password_->SetOnEnter(confirm);
  auto* buttons = panel.Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Login", confirm, "select.gif")->SetDefault(true);
  buttons->Add<wcsButton>(
      "Rebuild Database",
      [this] {
        // Does nothing when the application holds no database object.
        if (wcsDatabase* db = Database()) RebuildDatabaseCommand(*db);
      },
      "refresh.gif");
  buttons->Add<wcsButton>(
      "Exit", [this] { Close(); }, "logout.gif");
}

void TessaroMainFrame::OnStart() {
  SetIconPath(wcsApplication::Instance().ImagePath(App_Software::Instance().WindowIconFile()));
  // The day's first backup is made behind the window, which shows now.
  backupWatch_.Start();
  // The timer is already running; the first-of-day backup and the version check need an open
  // database, so both are skipped when it failed to open.
  if (wcsDatabase* database = Database()) {
    if (database->IsOpen()) {
      backups::StartFirstOfDay(*database);
      // Shows the line at once instead of waiting for the first tick.
      ShowBackupProgress();
      CheckDatabaseVersion(*database);
    }
  }
}

bool TessaroMainFrame::Login(const std::string& userName, const std::string& password) {
  wcsDatabase* db = Database();
  // Both fields are trimmed of blanks before use, so a user name of only blanks counts as empty.
  std::string user = text::TrimBlanks(userName);
  // An empty field is named rather than reported as a wrong password.
  for (auto [typed, field, message] :
       {std::tuple{user, userName_, "Please enter your user name"},
        std::tuple{text::TrimBlanks(password), password_, "Please enter your password"}}) {
    if (typed.empty()) {
      wcsMessageBox(message, "Login", wcsMB_OK, wcsICON_EXCLAMATION, this);
      field->SetFocus();
      return false;
    }
  }
  Employee employee;
  // A missing database is treated as a wrong pair: it is logged, the password is emptied and the
  // focus returns to the user name.
  if (!db || !Authenticate(*db, user, text::TrimBlanks(password), employee)) {
    wcsApplication::Instance().WriteLog("Failed login for user name \"" + user + "\"");
    password_->SetText("");
    wcsMessageBox("Invalid User/password", "Login", wcsMB_OK, wcsICON_EXCLAMATION, this);
    userName_->SetFocus();
    return false;
  }
  CurrentLogin& login = wcsApplication::Instance().Login();
  login.loggedIn = true;
  // An employee without a uid is recorded with the key "0".
  login.employeeKey = employee.wcsuid.empty() ? "0" : employee.wcsuid;
  login.userName = user;
  login.employee = employee;
  // The location is set before the log line, so the line names the location this login moved to.
  SetLocation(*db, employee.LocationNumber);
  wcsApplication::Instance().WriteLog("User " + user + " logged in at location " +
                                      db->GetLocationCode());
  password_->SetText("");
  SetTitle("Logged In as " + user + "  ");
  // The main page is built on the first login only; later logins reuse it, and Logout empties its
  // search and selection instead.
  if (!mainBuilt_) {
    // Built whole before it joins the window, so the window realizes it once.
    auto content = std::make_unique<wcsPanel>(wcsLayout::kHorizontal);
    content->SetStretch(1);
    BuildMainPanel(*content);
    mainPanel_->Adopt(std::move(content));
    mainBuilt_ = true;
  }
  // Must follow the build: RefreshCaption does nothing until BuildMainPanel has set dashboard_.
  RefreshCaption();
  // The hooks run after the login is recorded and before the main page shows.
  wcsApplication::Instance().RunLoginHooks(*db);
  panels_->ShowPage("Main");
  return true;
}

void TessaroMainFrame::Logout() {
  wcsApplication& app = wcsApplication::Instance();
  if (app.Login().loggedIn) app.WriteLog("User " + app.Login().userName + " logged out");
  // The login is replaced by a default one before the customer is cleared, so nothing after this
  // runs as the old employee.
  app.Login() = CurrentLogin{};
  // The next login starts from the main location again.
  if (wcsDatabase* db = Database()) db->SetLocationCode(kMainLocationCode);
  SelectCustomer("");
  // results_ and customerSearch_ stay null until the first login builds the main page, so a logout
  // before that skips them.
  if (results_) results_->SetRows({});
  resultKeys_.clear();
  if (customerSearch_) customerSearch_->SetText("");
  userName_->SetText("");
  password_->SetText("");
  SetTitle(App_Software::Instance().applicationName);
  panels_->ShowPage("Login");
  userName_->SetFocus();
}

void TessaroMainFrame::RefreshCaption() {
  // Does nothing before the main page exists.
  if (!dashboard_) return;
  std::string date = wcsClock::DateText(wcsClock::Now());
  BusinessSettings settings;
  // With no database, or when no row loads, the settings keep their defaults for the date shown.
  if (wcsDatabase* db = Database()) BusinessSettings::LoadFirst(*db, settings);
  dashboard_->SetCaption(
      DashboardCaption(*dashboard_, settings.ShowDate(date), App_Software::Instance().edition));
}

void TessaroMainFrame::BuildMainPanel(wcsPanel& panel) {
  // Every command button here and on the dashboard goes through this, so each press runs
  // RunCommand with the current database.
  auto run = [this](CommandId command) { RunCommand(command); };
  auto* commands = panel.Add<wcsPanel>(wcsLayout::kVertical, "Commands");
  const ScreenRegistry& registry = ProgramScreens();
  const App_Software& software = App_Software::Instance();
  std::vector<CommandButton> list = {{CommandId::kSettings, "administration.gif"},
                                     {CommandId::kAdmin, "processed.gif"},
                                     {CommandId::kChangePassword, "changepassword.gif"}};
  // The commands depend on the edition: rental adds Return Rental, restaurant adds Kitchen Monitor
  // and Main Menu, and salon adds Send Reminders.
  if (software.IsRental()) list.push_back({CommandId::kReturnRental, "returnrental.gif"});
  list.push_back({CommandId::kLogout, "logout.gif"});
  list.push_back({CommandId::kClockInOut, "clockin.gif"});
  list.push_back({CommandId::kShiftOpeningClosing, "cashier_inout.gif"});
  if (software.IsRestaurant()) {
    list.push_back({CommandId::kKitchenMonitor, "kitchenmonitor.gif"});
    list.push_back({CommandId::kMainMenu, "home.gif"});
  }
  if (software.IsSalon()) list.push_back({CommandId::kSendReminders, "sendsms.gif"});
  list.push_back({CommandId::kHelp, "order.gif"});
  // A command no part of the program brings a screen for is not offered.
  for (const CommandButton& c : list) {
    if (!registry.Has(c.id)) continue;
    // Copied out so each lambda holds its own id, not a reference to the loop variable.
    CommandId id = c.id;
    commands->Add<wcsButton>(
        c.Label(), [run, id] { run(id); }, c.icon);
  }
  // An empty panel that stretches takes the spare height, keeping the buttons together at the top.
  commands->Add<wcsPanel>()->SetStretch(1);

  // Kept as a pointer for RefreshCaption, which sets the dashboard's caption after every login and
  // after Settings closes.
  dashboard_ = &EditionDashboard(App_Software::Instance());
  auto dashboardPanel = dashboard_->BuildPanel("", registry, run);
  dashboardPanel->SetStretch(2);
  panel.Adopt(std::move(dashboardPanel));

  auto* customers = panel.Add<wcsPanel>(wcsLayout::kVertical, "Customers");
  // The widest part: names and telephones are read in full.
  customers->SetStretch(3);
  auto* search = customers->Add<wcsPanel>(wcsLayout::kVertical);
  search->SetTitle("CUSTOMER SEARCH");
  customerSearch_ = search->Add<wcsTextField>("Name or Telephone");
  customerSearch_->SetOnEnter([this] { SearchCustomers(customerSearch_->Text()); });
  search->Add<wcsButton>(
      "Search", [this] { SearchCustomers(customerSearch_->Text()); }, "find.gif");
  auto* resultsPanel = customers->Add<wcsPanel>(wcsLayout::kVertical);
  resultsPanel->SetTitle("SEARCH RESULTS");
  resultsPanel->SetStretch(1);
  // Row i of the list matches resultKeys_[i]; SearchCustomers fills both together.
  results_ = resultsPanel->Add<wcsListView>(
      std::vector<std::string>{"First Name", "Last Name", "Telephone", "Select"}, "SEARCH RESULTS");
  results_->SetStretch(1);
  results_->SetOnSelect([this](int row) {
    // A row index outside the keys, such as -1 when nothing is chosen, selects nothing.
    if (row >= 0 && row < static_cast<int>(resultKeys_.size())) SelectCustomer(resultKeys_[row]);
  });
  auto* selected = customers->Add<wcsPanel>(wcsLayout::kVertical);
  selected->SetTitle("SELECTED CUSTOMER");
  selectedLabel_ = selected->Add<wcsLabel>("No Customer Is Selected", wcsTextStyle::kHeading);
  auto* actions = selected->Add<wcsPanel>(wcsLayout::kGrid);
  actions->SetColumns(2);
  const CommandButton customerCommands[] = {
      {CommandId::kNewCustomer, "add.gif"},     {CommandId::kEditCustomer, "edit.gif"},
      {CommandId::kSendEmail, "sendemail.gif"}, {CommandId::kNewOrder, "neworder.gif"},
      {CommandId::kEditOrder, "editorder.gif"}, {CommandId::kGiftCard, "giftcard.gif"}};
  // As with the main commands, an action with no screen in the registry gets no button.
  for (const CommandButton& c : customerCommands) {
    if (!registry.Has(c.id)) continue;
    CommandId id = c.id;
    actions->Add<wcsButton>(
        c.Label(), [run, id] { run(id); }, c.icon);
  }
}

void TessaroMainFrame::SearchCustomers(const std::string& searchText) {
  wcsDatabase* db = Database();
  if (!db || !results_) return;
  std::vector<std::vector<std::string>> rows;
  // Emptied together with the rows, so a row index never points at a key from an earlier search.
  resultKeys_.clear();
  const record::RowList<Customer> found = ::SearchCustomers(*db, searchText, kCustomerResults);
  // After the error message the list is still replaced with whatever rows the result holds.
  if (found.Failed()) {
    wcsMessageBox("The customers could not be searched: " + found.Failure(), "CUSTOMER SEARCH",
                  wcsMB_OK, wcsICON_ERROR, this);
  }
  for (const Customer& c : found) {
    resultKeys_.push_back(c.wcsuid);
    // A customer with no first name shows the Name field in the first column.
    rows.push_back({c.FirstName.empty() ? c.Name : c.FirstName, c.LastName, c.Telephone, "Select"});
  }
  results_->SetRows(std::move(rows));
}

void TessaroMainFrame::SelectCustomer(std::string key) {
  // Emptied first, so a key that is empty or fails to load leaves no customer selected and the
  // label reads "No Customer Is Selected".
  selectedCustomer_.clear();
  Customer customer;
  wcsDatabase* db = Database();
  if (!key.empty() && db && record::LoadByWcsuid(*db, customer, key)) {
    selectedCustomer_ = key;
  }
  if (selectedLabel_) {
    selectedLabel_->SetText(selectedCustomer_.empty() ? "No Customer Is Selected"
                                                      : customer.DisplayName());
  }
}

void TessaroMainFrame::RunCommand(CommandId command) {
  wcsDatabase* db = Database();
  // Without a database a command does nothing.
  if (!db) return;
  const ScreenRegistry& registry = ProgramScreens();
  // A fresh context is made for each press, holding the database at that time and this frame as
  // both window and controller.
  CommandContext context{*db, this, *this, registry};
  registry.Run(command, context);
}

void TessaroMainFrame::AddScreenButtons(wcsPanel& grid, ScreenGroup group, wcsComponent* owner) {
  wcsDatabase* db = Database();
  const CurrentLogin& login = wcsApplication::Instance().Login();
  for (const ScreenEntry* entry : ProgramScreens().Screens(group)) {
    // Only the screens this employee may use are offered.
    if (entry->permission && (!db || !MayDo(*db, login, entry->permission))) continue;
    grid.Add<wcsButton>(
        entry->title,
        [db, &login, entry, owner] {
          if (!db) return;
          // The permission is checked again on each press, this time with the entry's action.
          if (entry->permission && !CheckPermission(*db, login, entry->permission, entry->action)) {
            return;
          }
          entry->open(*db, owner, "");
        },
        "administration.gif");
  }
}

void TessaroMainFrame::ShowSettings() {
  wcsDialog dialog("Settings");
  dialog.SetPreferredSize(640, 480);
  auto* grid = dialog.Add<wcsPanel>(wcsLayout::kGrid);
  grid->SetColumns(3);
  grid->SetStretch(1);
  // The screens open over the dialog, not the main frame.
  AddScreenButtons(*grid, ScreenGroup::kSettings, &dialog);
  dialog.Add<wcsButton>("Close", [&dialog] { dialog.EndModal(wcsIDOK); });
  dialog.ShowModal(this);
  // Read again after the dialog closes, so a settings change that affects the caption shows at
  // once.
  RefreshCaption();
}

void TessaroMainFrame::ShowAdmin() {
  // Built again each time: the screens offered follow who is logged in.
  auto content = std::make_unique<wcsPanel>(wcsLayout::kVertical);
  content->SetStretch(1);
  content->Add<wcsLabel>("Admin", wcsTextStyle::kTitle);
  auto* grid = content->Add<wcsPanel>(wcsLayout::kGrid);
  grid->SetColumns(3);
  AddScreenButtons(*grid, ScreenGroup::kAdmin, this);
  if (grid->Children().empty()) {
    content->Add<wcsLabel>("No back-office screen is open to this login");
  }
  content->Add<wcsPanel>()->SetStretch(1);
  content->Add<wcsButton>(
      "Back", [this] { panels_->ShowPage("Main"); }, "home.gif");
  // The old page is removed first; otherwise each visit would add another copy under the last one.
  adminPanel_->RemoveChildren();
  adminPanel_->Adopt(std::move(content));
  panels_->ShowPage("Admin");
}

void TessaroMainFrame::ChangePassword() {
  wcsDatabase* db = Database();
  CurrentLogin& login = wcsApplication::Instance().Login();
  const wcsApplication& app = wcsApplication::Instance();
  auto logFailure = [&app, &login](const std::string& reason) {
    app.WriteLog("Password change failed for user " + login.userName + ": " + reason);
  };
  // A mistake keeps the dialog open: only the fields that were wrong are
  // emptied for typing again.
  auto check = [&](std::vector<wcsPromptField>& fields) {
    // Logs the message, shows it and empties the fields at the given indexes. Indexes: 0 is the
    // old password, 1 the new one, 2 the confirmation.
    auto refuse = [&](const std::string& message, std::initializer_list<size_t> clear) {
      logFailure(message);
      wcsMessageBox(message, "Change Password", wcsMB_OK, wcsICON_EXCLAMATION, this);
      for (size_t i : clear) fields[i].value.clear();
      return false;
    };
    // A mismatch is caught before the database is asked, and it empties both new fields.
    if (fields[1].value != fields[2].value) {
      return refuse("The new passwords do not match", {1, 2});
    }
    std::string message;
    Employee saved;
    switch (::ChangePassword(*db, login.employee.wcsuid, fields[0].value, fields[1].value, message,
                             &saved)) {
      case PasswordChange::kRefused:
        // The old password was wrong, or the new one is empty.
        return refuse(message, {fields[1].value.empty() ? size_t{1} : size_t{0}});
      case PasswordChange::kFailed:
        logFailure(message);
        wcsMessageBox(message, "Database Error", wcsMB_OK, wcsICON_ERROR, this);
        // A database failure empties no field.
        return false;
      case PasswordChange::kChanged:
        // The stored employee is replaced with the saved row only when the login has an employee
        // uid.
        if (!login.employee.wcsuid.empty()) login.employee = saved;
        break;
    }
    return true;
  };
  std::vector<wcsPromptField> fields{
      {"Old Password", "", true}, {"New Password", "", true}, {"Confirm New Password", "", true}};
  // Returns false when the prompt is cancelled; after a change the prompt closes once check
  // returns true.
  if (!wcsPrompt("Change Password", fields, this, check)) return;
  app.WriteLog("Password changed for user " + login.userName);
  wcsMessageBox("Your password has been changed", "Change Password", wcsMB_OK, wcsICON_INFORMATION,
                this);
}

void TessaroMainFrame::OpenHelp() {
  const std::string& path = wcsApplication::Instance().HelpPath();
  // Checked before opening, so a missing file gets a different message from one the desktop cannot
  // open.
  if (!folders::FileExists(path)) {
    wcsMessageBox("The help file " + path + " could not be found", "Help", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  if (!wcsOpenDocument(path)) {
    wcsMessageBox("The help file " + path + " could not be opened", "Help", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
  }
}
