/*
 * Registers the catalogue's commands and record-maintenance screens with a screen registry. Four
 * look-up commands each get a closure from LookUp that prompts for a Sku, calls LookUpProduct and
 * shows its answer in a message box. Each of the five record screens is given a MaintenanceScreen
 * naming its record, list columns and search column, and for some the columns set first and any
 * choice fields. Products, categories, departments and promotions share the EditProducts
 * permission, while suppliers use EditSuppliers.
 */
#include "inventory/InventoryScreens.h"

#include "inventory/ProductLookup.h"
#include "model/CatalogueTables.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"
#include "screens/RecordMaintenanceDialog.h"
#include "screens/ScreenRegistry.h"
#include "ui/wcsToolkit.h"

namespace {

MaintenanceScreen ProductScreen() {
  MaintenanceScreen s;
  s.recordName = "Product";
  s.listColumns = {"Sku", "Name", "Price", "CurrentInventory"};
  s.searchColumn = "Name";
  // Only these two columns get fixed choice lists; the Sku type choices are barcode symbologies.
  s.fields = {
      ChoiceField("SkuType", {"128A", "QRCODE", "EAN13", "128B", "128C", "CODE39", "CODE93", "EAN8",
                              "UPCA", "UPCE", "CODABAR", "PLESSEY_UK", "DATAMATRIX"}),
      ChoiceField("RentalDurationPeriod",
                  {"HOURS", "DAYS", "WEEKS", "MONTHS", "QUARTERS", "YEARS"})};
  s.firstColumns = {"Name",
                    "Sku",
                    "Price",
                    "CategoryID",
                    "InitialInventory",
                    "CurrentInventory",
                    "MinimumInventory",
                    "ReorderLevel",
                    "ProductCost",
                    "WholesalePrice",
                    "DepartmentID",
                    "IsTaxExempt"};
  return s;
}

// Asks for "Product Sku" under the command's label and shows what the
// look-up tells.
CommandAction LookUp(CommandId command, ProductLookup kind) {
  // The command id and look-up kind are captured by value, so each registered command keeps its
  // own pair after LookUp returns.
  return [command, kind](CommandContext& context) {
    const std::string& label = CommandLabel(command);
    std::vector<wcsPromptField> fields{{"Product Sku", ""}};
    // When the prompt returns false nothing is shown; otherwise the single field holds what was
    // typed.
    if (!wcsPrompt(label, fields, context.owner)) return;
    const std::string sku = text::TrimBlanks(fields[0].value);
    // A Sku made only of blanks trims to empty and is dropped without any message.
    if (sku.empty()) return;
    const ProductLookupAnswer answer = LookUpProduct(context.db, sku, kind);
    // A found record is shown under the answer's own title with an information icon; a failure
    // keeps the command label as the title and uses the exclamation icon.
    if (answer.found) {
      wcsMessageBox(answer.text, answer.title, wcsMB_OK, wcsICON_INFORMATION, context.owner);
    } else {
      wcsMessageBox(answer.text, label, wcsMB_OK, wcsICON_EXCLAMATION, context.owner);
    }
  };
}

}  // namespace

void RegisterInventoryScreens(ScreenRegistry& registry) {
  registry.AddCommand(CommandId::kPriceCheck,
                      LookUp(CommandId::kPriceCheck, ProductLookup::kPrice));
  registry.AddCommand(CommandId::kInventoryCheck,
                      LookUp(CommandId::kInventoryCheck, ProductLookup::kInventory));
  // Looking up a product uses the price kind, so it shows the same answer and line order as the
  // price check.
  registry.AddCommand(CommandId::kLookupProduct,
                      LookUp(CommandId::kLookupProduct, ProductLookup::kPrice));
  registry.AddCommand(CommandId::kLookupService,
                      LookUp(CommandId::kLookupService, ProductLookup::kService));
  // This one permission pointer serves every screen registered here except suppliers.
  const auto edit = &EmployeePermissions::EditProducts;
  registry.AddScreen(RecordScreen<Product>("Products", edit, "edit products", ProductScreen()));
  {
    MaintenanceScreen s;
    s.recordName = "Category";
    s.listColumns = {"Name", "CategoryType", "SortOrder"};
    s.firstColumns = {"Name", "CategoryType", "SortOrder"};
    s.searchColumn = "Name";
    registry.AddScreen(RecordScreen<Category>("Categories", edit, "edit products", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Department";
    s.listColumns = {"Name", "Location"};
    s.searchColumn = "Name";
    registry.AddScreen(RecordScreen<Department>("Departments", edit, "edit products", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Supplier";
    s.listColumns = {"Name", "ContactName", "ContactTelephone"};
    s.firstColumns = {"Name", "ContactName", "ContactTelephone", "ContactEmail"};
    s.searchColumn = "Name";
    registry.AddScreen(RecordScreen<Supplier>("Suppliers", &EmployeePermissions::EditSuppliers,
                                              "edit suppliers", s));
  }
  {
    MaintenanceScreen s;
    s.recordName = "Promotion";
    s.listColumns = {"PromotionNumber", "PromotionName", "EffectiveDate", "ExpirationDate"};
    s.searchColumn = "PromotionName";
    registry.AddScreen(RecordScreen<Promotion>("Promotions", edit, "edit products", s));
  }
}
