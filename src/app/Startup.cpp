#include "app/Startup.h"

#include "app/DatabaseVersionCheck.h"
#include "app/GatewaySettings.h"
#include "app/LanguageSettings.h"
#include "app/TessaroMainFrame.h"
#include "app/Theme.h"
#include "app/wcsApplication.h"
#include "db/Backups.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/SealedSecrets.h"
#include "model/UpgradeSchema.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/FileLock.h"
#include "platform/Flags.h"
#include "platform/Folders.h"
#include "shell/App_Software.h"
#include "shell/DatabaseSettings.h"
#include "shell/wcsIniFile.h"
#include "ui/wcsToolkit.h"

namespace {

std::string& IniPathSetting() {
  static std::string path;
  return path;
}

// The one-shot rebuild that the ini can ask for: a separate database object
// creates the database, runs the schema pass and is dropped again. The request
// is always cleared afterwards, whether or not it worked.
//
// A database that held no version yet (a new one) is current after the
// schema pass, so its version is written here and the first start goes
// straight to the login panel. One that holds an older version keeps it, and
// the main frame still tells the user that it is outdated.
void RebuildDatabase(const DatabaseSettings& settings, const std::string& iniPath) {
  const wcsApplication& app = wcsApplication::Instance();
  app.WriteLog("Database rebuild asked for in " + iniPath + ": " + DescribeDatabase(settings));
  {
    wcsDatabase database;
    ChooseDatabaseKind(database, settings.dialect);
    if (!settings.serverLoginPassword.empty()) {
      database.SetServerLoginPassword(settings.serverLoginPassword);
    }
    database.CreateDatabase(settings.databaseName, settings.provider, settings.server,
                            DatabasePort(), settings.userName, settings.password,
                            settings.trusted ? 1 : 0);
    if (OpenWithSettings(database, settings)) {
      bool brandNew = StoredDatabaseVersion(database).empty();
      // A database with data in it is copied before its tables change.
      if (!brandNew) backups::MakeAutomatic(database, "before the schema upgrade");
      UpgradeSchema(database);
      if (brandNew) {
        std::string message;
        if (StoreProgramVersion(database, message)) {
          app.WriteLog(std::string("New database: version ") + kProgramVersion + " recorded");
        } else {
          app.WriteLog("The new database's version could not be recorded: " + message);
        }
      }
      database.Close();
      if (OpenWithSettings(database, settings)) database.Close();
      app.WriteLog("Database rebuild finished");
    } else {
      std::string error;
      database.GetLastError(error);
      app.WriteLog("Database rebuild skipped, the database could not be opened: " +
                   WithoutPassword(error, settings.password));
    }
  }
  SaveRebuildFlag(iniPath, false);
}

}  // namespace

const char* const kRestoreRunningText =
    "The database is being restored from a backup right now.\nStart the program again when the "
    "restore has finished.";

std::string ConnectionErrorText(const std::string& error, const std::string& iniPath) {
  return error + "\nMake sure the application settings file " + iniPath +
         " is configured with the correct database path/name";
}

std::string ReadOnlyDatabaseText(const std::string& path, const std::string& iniPath) {
  return "The database " + path +
         " lies where it cannot be written (a read-only folder, disk or share), so no sale could "
         "be saved.\nCopy it to a folder that can be written and name the copy in " +
         iniPath + ", or make its folder writable, then start the program again.";
}

int RunZaDividOrErav(const std::string& root) {
  folders::MakeNewFilesPrivate();
  App_Software& software = App_Software::Instance();
  software.applicationName = "ZaDividOrErav";
  std::string edition, editionNote;
  const wcsFileLocations files =
      ChosenLocations(root, software.applicationName, edition, editionNote);
  software.SetEdition(edition);
  software.switchOne = 0;
  software.switchTwo = 1;

  // Wrong calls found by the database layer reach the user as messages.
  wcsDatabase::SetMessageHandler([](const std::string& text, const std::string& title) {
    wcsMessageBox(text, title, wcsMB_OK, wcsICON_EXCLAMATION);
  });

  // Everything below writes into the data folder (theme, log, the default
  // database), so it exists before anything is written, even when the
  // database cannot be reached.
  folders::MakeFolder(files.dataFolder);
  LoadTheme(files.themeFile);
  IniPathSetting() = files.iniFile;

  wcsApplication& app = wcsApplication::Instance();
  app.SetDefaultDatabaseFile(files.databaseFile);
  app.InitDatabase(files.iniFile);
  app.SetPaths(files.dataFolder, files.imagesFolder, files.iniFile);
  // The key that secrets in the database are sealed under stays beside it,
  // out of the database and out of its backups.
  secrets::SetKeyFile(files.keyFile);
  app.WriteLog(software.applicationName + " " + kProgramVersion + " started, edition " +
               software.edition);
  if (!editionNote.empty()) app.WriteLog(editionNote);

  if (!folders::FileExists(files.iniFile)) {
    app.WriteLog("The settings file " + files.iniFile + " is missing");
  }
  // How every line of every order is taxed, for the whole run.
  SetPricingRule(LoadPricingRule(files.iniFile));
  if (CurrentPricingRule().taxDiscountedPrice) {
    app.WriteLog("Taxes are charged on the discounted price");
  }
  // Where an order's stock leaves the shop, for the whole run.
  SetStockLeavesAtFulfilment(LoadStockAtFulfilment(files.iniFile));
  if (StockLeavesAtFulfilment()) app.WriteLog("Stock leaves when an order's lines are shipped");
  // The card gateway: its hosts from the settings, its account after login.
  wcsPaymentGatewayHelper::SetEndpoints(LoadGatewaySettings(files.iniFile));
  app.AddLoginHook([](wcsDatabase& db) {
    std::string why;
    wcsPaymentGatewayHelper::ConfigureFromDatabase(db, &why);
    if (!why.empty()) wcsApplication::Instance().WriteLog(why);
  });

  // Backups of the embedded database go to the data folder's backups folder.
  backups::Configure({{files.backupsFolder, software.edition, LoadBackupsKept(files.iniFile)},
                      [&app](const std::string& line) { app.WriteLog(line); },
                      [](const std::string& text, const std::string& title) {
                        wcsMessageBox(text, title, wcsMB_OK, wcsICON_EXCLAMATION);
                      }});

  DatabaseSettings settings;
  LoadDatabaseSettings(files.iniFile, files.databaseFile, settings);
  if (settings.rebuild) RebuildDatabase(settings, files.iniFile);

  wcsDatabase* database = app.GetDatabase();
  // Every program on the database file holds it shared while it runs; a
  // restore of a backup holds it alone, and the program does not start
  // in the middle of one.
  FileLock inUse;
  if (database->GetType() == kDatabaseSQLite) {
    bool busy = false;
    std::string error;
    if (!inUse.Take(backups::InUseLockPath(settings.databaseName), FileLock::Kind::kShared, busy,
                    error) &&
        busy) {
      app.WriteLog("The database is being restored from a backup; the program did not start");
      wcsMessageBox(kRestoreRunningText, "Database in use", wcsMB_OK, wcsICON_EXCLAMATION, nullptr);
      return 0;
    }
  }
  // A database file is made only when the ini asks for a new one (as the
  // first start's ini does): a typing error in its name, or a file moved
  // away, never starts an empty shop.
  const bool missing = database->GetType() == kDatabaseSQLite && !settings.databaseName.empty() &&
                       !folders::FileExists(settings.databaseName);
  if (missing || !app.ConnectDatabase(*database, files.iniFile)) {
    std::string error = "The database file " + settings.databaseName + " does not exist";
    if (!missing) database->GetLastError(error);
    app.WriteLog("The database could not be opened (" + DescribeDatabase(settings) +
                 "): " + WithoutPassword(error, settings.password));
    wcsMessageBox(ConnectionErrorText(error, files.iniFile), "Connection Error", wcsMB_OK,
                  wcsICON_EXCLAMATION, nullptr);
    return 0;
  }
  // A till that cannot write would take money it cannot record: a file on
  // storage that cannot be written is read by the admin tool's backup, not
  // sold on.
  if (database->IsReadOnly()) {
    app.WriteLog("The database lies where it cannot be written; the program did not start (" +
                 DescribeDatabase(settings) + ")");
    wcsMessageBox(ReadOnlyDatabaseText(settings.databaseName, files.iniFile), "Read-Only Database",
                  wcsMB_OK, wcsICON_EXCLAMATION, nullptr);
    database->Close();
    return 0;
  }
  app.WriteLog("Database opened: " + DescribeDatabase(settings));

  UpgradeLoginColumns(*database);
  LoadLanguageSettings(database);
  {
    // The main window makes the day's first backup behind it; closing the
    // program waits for the backups still being made.
    TessaroMainFrame frame;
    frame.Run();
    backups::WaitForBackups();
    database->Close();
  }
  app.WriteLog(software.applicationName + " closed");
  return 0;
}
