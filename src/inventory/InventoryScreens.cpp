#include "inventory/InventoryScreens.h"

#include "model/CatalogueTables.h"
#include "model/PeopleTables.h"
#include "screens/RecordMaintenanceDialog.h"
#include "screens/ScreenRegistry.h"

namespace {

MaintenanceScreen ProductScreen() {
  MaintenanceScreen s;
  s.recordName = "Product";
  s.listColumns = {"Sku", "Name", "Price", "CurrentInventory"};
  s.searchColumn = "Name";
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

}  // namespace

void RegisterInventoryScreens(ScreenRegistry& registry) {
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
