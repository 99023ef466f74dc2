/*
 * Gathers the main window's commands and screens into one ScreenRegistry per edition by running
 * each part's registration function in a fixed order. The main screen's own commands and the shop
 * settings screens are registered here; the rest come from the other parts' functions.
 * ProgramScreens builds a registry the first time an edition asks and keeps it in a map keyed by
 * that edition. OpenCustomerScreen opens the customer screen directly and returns the key it
 * closed on.
 */
#include "app/ProgramScreens.h"

#include <map>
#include <memory>

#include "cash/CashScreens.h"
#include "cellphone/CellphoneScreens.h"
#include "inventory/InventoryScreens.h"
#include "model/CatalogueTables.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "orders/OrderScreens.h"
#include "payments/PaymentScreens.h"
#include "printing/PrintingScreens.h"
#include "restaurant/RestaurantScreens.h"
#include "sales/SaleScreens.h"
#include "screens/RecordMaintenanceDialog.h"
#include "shell/App_Software.h"
#include "staff/StaffScreens.h"
#include "ui/wcsToolkit.h"
#include "wholesale/WholesaleScreens.h"

namespace {

// The customer layout, shared by the Customers settings screen and OpenCustomerScreen so both show
// the same fields.
MaintenanceScreen CustomerScreen() {
  MaintenanceScreen s;
  s.title = "Customers";
  s.recordName = "Customer";
  s.listColumns = {"FirstName", "LastName", "Telephone"};
  s.searchColumn = "LastName";
  s.fields = {ChoiceField("CreditCardType", {"VISA", "MASTER", "AMEX", "DICOVER", "OTHER"}),
              ChoiceField("MarketingMethod", {"EMAIL", "TELEPHONE", "MAIL", "OTHER"}),
              {"Name", "Company Name", FieldKind::kText, {}, {}}};
  s.firstColumns = {"FirstName",   "LastName",    "Name",         "Telephone",
                    "MobilePhone", "Email",       "AddressLine1", "AddressLine2",
                    "DateOfBirth", "CreditLimit", "Balance",      "Note"};
  s.deactivatePermission = &EmployeePermissions::DeleteCustomers;
  s.deactivateAction = "delete customers";
  return s;
}

// The main screen's own commands and the customer area.
void RegisterMainScreen(ScreenRegistry& registry) {
  // Each of these commands only forwards to the application object carried in the context.
  registry.AddCommand(CommandId::kSettings, [](CommandContext& c) { c.app.ShowSettings(); });
  registry.AddCommand(CommandId::kAdmin, [](CommandContext& c) { c.app.ShowAdmin(); });
  registry.AddCommand(CommandId::kChangePassword,
                      [](CommandContext& c) { c.app.ChangePassword(); });
  registry.AddCommand(CommandId::kLogout, [](CommandContext& c) { c.app.Logout(); });
  registry.AddCommand(CommandId::kHelp, [](CommandContext& c) { c.app.OpenHelp(); });
  // A new customer is selected only when the dialog closed on one; an empty key leaves the
  // selection alone.
  registry.AddCommand(CommandId::kNewCustomer, [](CommandContext& c) {
    std::string key = OpenCustomerScreen(c.db, c.owner, "");
    if (!key.empty()) c.app.SelectCustomer(key);
  });
  registry.AddCommand(CommandId::kEditCustomer, [](CommandContext& c) {
    const std::string selected = c.app.SelectedCustomer();
    // Without a selected customer only a message is shown and no dialog opens.
    if (selected.empty()) {
      wcsMessageBox("No Customer Is Selected", "Edit Customer", wcsMB_OK, wcsICON_INFORMATION,
                    c.owner);
      return;
    }
    OpenCustomerScreen(c.db, c.owner, selected);
    // The same key is selected again afterwards; the key the dialog returns is not used here.
    c.app.SelectCustomer(selected);
  });
}

// The shop's own settings: customers, taxes, the business, its locations.
void RegisterShopSettings(ScreenRegistry& registry) {
  // No permission is given for the Customers screen, and its refusal text is empty.
  registry.AddScreen(RecordScreen<Customer>("Customers", nullptr, "", CustomerScreen()));
  {
    MaintenanceScreen s;
    s.recordName = "Tax Rate";
    s.listColumns = {"TaxEffectiveDate", "Tax1Rate", "Tax2Rate", "Tax3Rate"};
    s.searchColumn = "TaxEffectiveDate";
    // The dates are the program's: a changed rate starts today and closes
    // the period before it.
    s.fields = {{"TaxEffectiveDate", "", FieldKind::kText, {}, {}, true},
                {"TaxEndDate", "", FieldKind::kText, {}, {}, true}};
    s.firstColumns = {"Tax1Rate", "Tax2Rate", "Tax3Rate"};
    registry.AddScreen(RecordScreen<TaxRate>("Tax Rates", &EmployeePermissions::EditTaxRates,
                                             "edit tax rates", s));
  }
  // Business settings, company profile and locations share this permission and refusal text.
  const auto business = &EmployeePermissions::EditBusinessSettings;
  const std::string action = "edit the business settings";
  {
    MaintenanceScreen s;
    s.recordName = "Business Settings";
    s.singleRow = true;
    s.listColumns = {"CurrencyName"};
    s.fields = {ChoiceField("DateFormatPartOne", {"MONTH", "DAY", "YEAR"}),
                ChoiceField("DateFormatPartTwo", {"MONTH", "DAY", "YEAR"}),
                ChoiceField("DateFormatPartThree", {"MONTH", "DAY", "YEAR"}),
                {"IsReservationSystemEnabled", "", FieldKind::kFlag, {}, {}},
                {"IsWaitingListEnabled", "", FieldKind::kFlag, {}, {}}};
    registry.AddScreen(RecordScreen<BusinessSettings>("Business Settings", business, action, s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Company Profile";
    s.singleRow = true;
    s.listColumns = {"companyname"};
    registry.AddScreen(RecordScreen<BusinessProfile>("Company Profile", business, action, s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Location";
    s.listColumns = {"code", "address", "telephone"};
    s.searchColumn = "code";
    registry.AddScreen(RecordScreen<BusinessLocation>("Locations", business, action, s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "SMS Carrier";
    s.listColumns = {"CarrierName", "Prefix", "EmailDomain"};
    s.searchColumn = "CarrierName";
    // SMS carriers have their own permission, EditSMSCarriers.
    registry.AddScreen(RecordScreen<SMSCarrier>(
        "SMS Carriers", &EmployeePermissions::EditSMSCarriers, "edit SMS carriers", s));
  }
}

std::unique_ptr<ScreenRegistry> BuildProgramScreens() {
  // The registry is made for the running App_Software instance, and each registration function
  // below adds to it in turn.
  auto registry = std::make_unique<ScreenRegistry>(App_Software::Instance());
  // The parts of the program that bring screens, one line each, in the
  // order their "Settings" entries show.
  for (auto registerScreens : {
           RegisterMainScreen,
           RegisterInventoryScreens,
           RegisterShopSettings,
           RegisterStaffScreens,
           RegisterPaymentScreens,
           RegisterPrintingScreens,
           RegisterCashScreens,
           RegisterSaleScreens,
           RegisterOrderScreens,
           RegisterRestaurantScreens,
           RegisterWholesaleScreens,
           RegisterCellphoneScreens,
       }) {
    registerScreens(*registry);
  }
  return registry;
}

}  // namespace

const ScreenRegistry& ProgramScreens() {
  // One registry per edition: a test may run the program as several.
  static std::map<std::string, std::unique_ptr<ScreenRegistry>> byEdition;
  // operator[] inserts an empty pointer for an edition seen for the first time; the map owns each
  // registry, so the returned reference stays valid while the map holds it.
  std::unique_ptr<ScreenRegistry>& registry = byEdition[App_Software::Instance().edition];
  // Built once per edition; later calls with the same edition reuse it.
  if (!registry) registry = BuildProgramScreens();
  return *registry;
}

// Uses the same layout as the Customers screen; the modal result is dropped and the key of the
// dialog's current record is returned.
std::string OpenCustomerScreen(wcsDatabase& db, wcsComponent* owner, const std::string& key) {
  RecordMaintenanceDialog dialog(db, CustomerScreen(),
                                 std::make_unique<RecordAdapterFor<Customer>>());
  if (!key.empty()) dialog.Edit(key);
  dialog.ShowModal(owner);
  return dialog.Current().Key();
}
