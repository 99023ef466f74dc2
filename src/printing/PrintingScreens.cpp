/*
 * Registers the "Printer Setup" screen, open only with the business-settings permission. Its
 * handler ignores the database and the text argument, shows the dialog modally over `owner`, and
 * returns the dialog's result.
 */
#include "printing/PrintingScreens.h"

#include "model/PeopleTables.h"
#include "printing/PrintersSetupDialog.h"
#include "screens/ScreenRegistry.h"

void RegisterPrintingScreens(ScreenRegistry& registry) {
  registry.AddScreen({"Printer Setup", &EmployeePermissions::EditBusinessSettings,
                      "edit the business settings",
                      [](wcsDatabase&, wcsComponent* owner, const std::string&) {
                        PrintersSetupDialog dialog;
                        return dialog.ShowModal(owner);
                      }});
}
