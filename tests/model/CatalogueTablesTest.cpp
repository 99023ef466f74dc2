/*
 * Checks the catalogue tables as a whole: the columns, indexes and kind of deletion each table is
 * declared with, the defaults a fresh record holds, the order in which each table's save refuses
 * bad records, soft deletion, lookups by column, and how a failed read differs from an empty one.
 * kTables drives both the declaration test and DeclareAll, which declares every listed table
 * inside one transaction. Climb walks a record through its refusals one message at a time, fixing
 * fields after each, then expects the final save to succeed and no refused attempt to have written
 * a row. Scalar reads one value as text, and Saved saves a record and expects success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "support/TestSupport.h"

namespace {

std::string Scalar(wcsDatabase& db, const std::string& statement) {
  ReadOnlyCursor cursor(db, statement);
  if (!cursor.Open() || !cursor.Next()) return "<none>";
  return cursor.Get(size_t{0});
}

// Splits on commas and strips leading spaces only, dropping empty items. So "Name, SortOrder"
// gives two items, an empty list gives none, and "PromotionNumber unique" stays one item because
// inner spaces are kept.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    item.erase(0, item.find_first_not_of(' '));
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

class CatalogueTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1); }

  // One transaction, as the schema pass runs them.
  void DeclareAll();

  int Count(const std::string& table) {
    return std::stoi(Scalar(db, "SELECT count(*) FROM " + table));
  }

  TempFolder folder;
  wcsDatabase db;
};

// What each table looks like after it is declared: its columns after the
// system columns, its indexes and how its rows are deleted.
struct TableCase {
  const char* table;
  int (*declare)(wcsDatabase&);
  int (*erase)(wcsDatabase&, const std::string&);
  // Columns after the eight system columns, as "name type" pairs joined with ", ", exactly as the
  // test rebuilds them from ListColumns.
  const char* columns;
  // Indexed columns other than wcsuid and lastupdatedate, comma-separated in any order; a trailing
  // " unique" marks a unique index.
  const char* indexes;
  // none: Delete returns 0 and the row stays live with isactive Y. soft: Delete returns 1 and
  // isactive becomes N. hard: Delete returns 1 and the row is gone.
  const char* deletion;
};

// One entry per table. DeclareAll declares them in this order, so a table left out here is neither
// declared nor checked by these tests.
const TableCase kTables[] = {
    {"Category", &record::Declare<Category>, &record::Delete<Category>,
     "CategoryType varchar(20), Name varchar(80), BackgroundColor varchar(15), "
     "ForegroundColor varchar(15), SortOrder decimal(30,2)",
     "Name, SortOrder", "soft"},
    {"Department", &record::Declare<Department>, &record::Delete<Department>,
     "Location varchar(80), Name varchar(80)", "Name", "soft"},
    {"Product", &record::Declare<Product>, &record::Delete<Product>,
     "Sku varchar(40), SkuType varchar(40), IsSerialized varchar(1), "
     "ImportedProductID varchar(40), CategoryID varchar(40), DepartmentID varchar(40), "
     "IsServiceProduct varchar(1), IsRentalProduct varchar(1), IsCombo varchar(1), "
     "CommissionRate decimal(30,2), IsTaxExempt varchar(1), VATIncluded varchar(1), "
     "VATAmount decimal(30,2), ServiceDuration decimal(30,2), "
     "ProductCost decimal(30,2), Price decimal(30,2), WholesalePrice decimal(30,2), "
     "ReturnPrice decimal(30,2), InitialInventory decimal(30,2), "
     "CurrentInventory decimal(30,2), MinimumInventory decimal(30,2), "
     "MaximumInventory decimal(30,2), ReorderLevel decimal(30,2), Name varchar(50), "
     "ManufacturerSku varchar(30), Size varchar(10), Color varchar(20), "
     "Make varchar(20), Weight varchar(20), Style varchar(20), ReleaseDate varchar(10), "
     "BackgroundColor varchar(15), ForegroundColor varchar(15), "
     "ProductAddOn varchar(40), Picture varchar(40), CustomField1Label varchar(40), "
     "CustomField1Value varchar(80), CustomField2Label varchar(40), "
     "CustomField2Value varchar(80), CustomField3Label varchar(40), "
     "CustomField3Value varchar(80), CustomField4Label varchar(40), "
     "CustomField4Value varchar(80), IsConsignment varchar(1), SortOrder decimal(30,2), "
     "RentalDurationLength decimal(30,2), RentalDurationPeriod varchar(10)",
     "Name, Sku, CategoryID, DepartmentID, SortOrder", "none"},
    {"ProductPart", &record::Declare<ProductPart>, &record::Delete<ProductPart>,
     "ProductID varchar(40), SerialNumber varchar(30), IsInStock varchar(1), "
     "IsConsignment varchar(1), RentalStartDateTime varchar(20), "
     "RentalLastReturnDateTime varchar(20), RentedByCustomerID varchar(40)",
     "ProductID, SerialNumber", "soft"},
    {"ProductInventory", &record::Declare<ProductInventory>, &record::Delete<ProductInventory>,
     "ProductID varchar(40), PurchaseOrderID varchar(40), SupplierID varchar(40), "
     "SupplierInvoiceNo varchar(40), ShipmentDate varchar(10), Cost decimal(30,2), "
     "Quantity decimal(30,2)",
     "ProductID, SupplierID", "hard"},
    {"ProductComboItem", &record::Declare<ProductComboItem>, &record::Delete<ProductComboItem>,
     "ProductID varchar(40), SubProductID varchar(40), Quantity decimal(30,2)", "", "none"},
    {"ProductCosting", &record::Declare<ProductCosting>, &record::Delete<ProductCosting>,
     "ProductID varchar(40), Description varchar(80), Quantity decimal(30,2), "
     "Cost decimal(30,2)",
     "ProductID", "hard"},
    {"ProductAddOn", &record::Declare<ProductAddOn>, &record::Delete<ProductAddOn>,
     "ProductAddOnName varchar(30), GroupName varchar(40), AddOnName varchar(30), "
     "AddOnDescription varchar(50), AddOnPrice decimal(30,2), IsMultiSelect varchar(1), "
     "IsDefaultSelection varchar(1)",
     "", "soft"},
    {"Modifier", &record::Declare<Modifier>, &record::Delete<Modifier>,
     "CategoryID varchar(40), Name varchar(60), Price decimal(30,2)", "", "soft"},
    {"InventoryAdjustment", &record::Declare<InventoryAdjustment>,
     &record::Delete<InventoryAdjustment>,
     "ProductID varchar(40), EnteredBy varchar(40), AdjustmentReason varchar(80), "
     "AdjustmentQuantity decimal(30,2)",
     "ProductID", "hard"},
    {"ProductRentalHistory", &record::Declare<ProductRentalHistory>,
     &record::Delete<ProductRentalHistory>,
     "SerialNumber varchar(40), RentedByCustomerID varchar(40), "
     "RentalDateTime varchar(20), RentalReturnDateTime varchar(20), "
     "RentalLateFeeAmount decimal(30,2)",
     "SerialNumber, RentedByCustomerID, RentalDateTime, RentalReturnDateTime", "none"},
    {"Consignment", &record::Declare<Consignment>, &record::Delete<Consignment>,
     "ProductID varchar(40), SerialNumber varchar(30), OwnerName varchar(50), "
     "OwnerIdentification varchar(40), MinimumSellingPrice decimal(30,2)",
     "ProductID, SerialNumber, OwnerName", "hard"},
    {"TaxRate", &record::Declare<TaxRate>, &record::Delete<TaxRate>,
     "TaxEffectiveDate varchar(10), TaxEndDate varchar(10), Tax1Rate decimal(30,2), "
     "Tax2Rate decimal(30,2), Tax3Rate decimal(30,2)",
     "", "none"},
    {"Promotion", &record::Declare<Promotion>, &record::Delete<Promotion>,
     "ProductID varchar(40), PromotionNumber varchar(40), PromotionName varchar(40), "
     "EffectiveDate varchar(10), ExpirationDate varchar(10), "
     "DiscountRate decimal(30,2), DiscountRateIsPercentagePoint varchar(1)",
     "PromotionNumber unique", "hard"},
    {"Supplier", &record::Declare<Supplier>, &record::Delete<Supplier>,
     "Name varchar(40), ContactName varchar(40), ContactTelephone varchar(20), "
     "ContactEmail varchar(60), AddressLine1 varchar(70), AddressLine2 varchar(70), "
     "Website varchar(100), AccountNumber varchar(40), PaymentTerm varchar(10)",
     "Name, AccountNumber", "none"},
    {"PurchaseOrderHeader", &record::Declare<PurchaseOrderHeader>,
     &record::Delete<PurchaseOrderHeader>,
     "OrderDate varchar(10), SupplierID varchar(40), PaymentTerm varchar(10), "
     "OrderNote varchar(255)",
     "SupplierID", "hard"},
    {"PurchaseOrderDetail", &record::Declare<PurchaseOrderDetail>,
     &record::Delete<PurchaseOrderDetail>,
     "OrderID varchar(40), Sku varchar(40), SupplierSku varchar(30), "
     "ProductID varchar(40), Name varchar(60), OrderQuantity decimal(30,2), "
     "ReceivedQuantity decimal(30,2), UnitCost decimal(30,2)",
     "OrderID, Name, Sku", "none"},
    {"FuelType", &record::Declare<FuelType>, &record::Delete<FuelType>,
     "Code varchar(40), Name varchar(40), IsBlended varchar(1), Blend1ID varchar(40), "
     "Blend1Percent decimal(30,2), Blend2ID varchar(40), Blend2Percent decimal(30,2), "
     "FuelCategory varchar(20), MappedFuelGradeID varchar(20)",
     "", "soft"},
    {"FuelTank", &record::Declare<FuelTank>, &record::Delete<FuelTank>,
     "TankNo varchar(20), Description varchar(50), InitialInventory decimal(30,2), "
     "FuelTypeID varchar(40), TankType varchar(30), TankVolume varchar(20), "
     "DealerDailyPercentage varchar(20), DealerDailyVolume varchar(20), "
     "FederalDailyPercentage varchar(20), FederalDailyVolume varchar(20), "
     "LocalDailyPercentage varchar(20), LocalDailyVolume varchar(20), "
     "MaximumWater varchar(20), OilDailyPercentage varchar(20), "
     "OilDailyVolume varchar(20), Position varchar(40), Depth varchar(20)",
     "", "soft"},
    {"FuelPump", &record::Declare<FuelPump>, &record::Delete<FuelPump>,
     "PumpNo varchar(20), Description varchar(60), Location varchar(40)", "", "soft"},
    // FuelSale has no TankID column, so there is no index on one.
    {"FuelSale", &record::Declare<FuelSale>, &record::Delete<FuelSale>,
     "PositionID varchar(40), FuelTypeID varchar(40), EntryDate varchar(10), "
     "EventDate varchar(10), EventTime varchar(10), Amount decimal(30,2), "
     "Gallons decimal(30,2), StickReading decimal(30,2)",
     "FuelTypeID, EntryDate", "hard"},
    {"FuelPurchase", &record::Declare<FuelPurchase>, &record::Delete<FuelPurchase>,
     "SupplierID varchar(40), InvoiceNo varchar(20), InvoiceDate varchar(10), "
     "FuelTypeID varchar(40), GrossVolume decimal(30,2), Volume decimal(30,2), "
     "CostPerGallon decimal(30,2), FederalExciseTax decimal(30,2), "
     "StateExciseTax decimal(30,2), OtherStateTax decimal(30,2), "
     "SalesTax decimal(30,2), TaxAmount decimal(30,2), "
     "TotalCostPerGallon decimal(30,2)",
     "SupplierID, InvoiceNo, InvoiceDate, FuelTypeID", "none"},
    {"GasStationPollingSettings", &record::Declare<GasStationPollingSettings>,
     &record::Delete<GasStationPollingSettings>,
     "UseFileMonitor varchar(1), MoveFilesAfterProcessing varchar(1), IsFtp varchar(1), "
     "FtpUserName varchar(100), FtpPassword varchar(255), InputFolderPath varchar(512), "
     "ErrorFolderPath varchar(512), SuccessFolderPath varchar(512), "
     "PollingIntervalInSeconds decimal(30,2)",
     "", "none"},
    // The store sale and collected tax rows have no ProductID to index.
    {"GasStationStoreSale", &record::Declare<GasStationStoreSale>,
     &record::Delete<GasStationStoreSale>,
     "EntryDate varchar(10), EventDate varchar(10), EventTime varchar(10), "
     "TransactionID varchar(40), CashierID varchar(40), RegisterID varchar(40), "
     "POSCode varchar(30), POSCodeFormat varchar(30), Description varchar(50), "
     "RegularPrice decimal(30,2), SalePrice decimal(30,2), Amount decimal(30,2), "
     "Quantity decimal(30,2), AdjustmentAmount decimal(30,2)",
     "EntryDate", "hard"},
    {"GasStationStorePurchase", &record::Declare<GasStationStorePurchase>,
     &record::Delete<GasStationStorePurchase>,
     "SupplierID varchar(40), InvoiceNo varchar(20), InvoiceDate varchar(10), "
     "POSCode varchar(30), Description varchar(50), Quantity decimal(30,2), "
     "Amount decimal(30,2)",
     "SupplierID, InvoiceNo, POSCode", "none"},
    {"TenderInfo", &record::Declare<TenderInfo>, &record::Delete<TenderInfo>,
     "EntryDate varchar(10), EventDate varchar(10), EventTime varchar(10), "
     "TransactionID varchar(40), CashierID varchar(40), RegisterID varchar(40), "
     "TenderName varchar(30), Amount decimal(30,2), CardType varchar(30), "
     "AuthorizationResponseCode varchar(30), ApprovalReferenceCode varchar(30), "
     "ApprovalDate varchar(10), ApprovalTime varchar(10), AccountNumber varchar(30), "
     "AccountFirstName varchar(30), AccountLastName varchar(30)",
     "TenderName, EntryDate", "hard"},
    {"CollectedTax", &record::Declare<CollectedTax>, &record::Delete<CollectedTax>,
     "TransactionID varchar(40), CashierID varchar(40), RegisterID varchar(40), "
     "TaxID varchar(30), EntryDate varchar(10), EventDate varchar(10), "
     "EventTime varchar(10), TaxableAmount decimal(30,2), "
     "CollectedTaxAmount decimal(30,2)",
     "EntryDate", "hard"},
};

// Each declare is an EXPECT, so one failing table still lets the rest be declared and is named in
// the failure. The begin and commit are ASSERTs, which return from DeclareAll but not from the
// calling test, because gtest's fatal assertions only leave the current function.
void CatalogueTablesTest::DeclareAll() {
  ASSERT_EQ(db.BeginTransaction(), 1);
  for (const TableCase& c : kTables) EXPECT_EQ(c.declare(db), 1) << c.table;
  ASSERT_EQ(db.CommitTransaction(), 1);
}

TEST_F(CatalogueTablesTest, EachTableIsDeclaredWithItsColumnsIndexesAndDeletion) {
  DeclareAll();
  // The eight system columns every table must start with, in this order.
  const std::vector<std::string> system{"NativeID",       "wcsuid",         "lastupdatedate",
                                        "lastupdatetime", "updatedatetime", "locationid",
                                        "isactive",       "CreatedDate"};
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.table);
    std::vector<wcsColumnInfo> columns = db.ListColumns(c.table);
    // Checked before indexing, so a table with too few columns cannot make the loop read past the
    // end of columns.
    ASSERT_GE(columns.size(), system.size());
    for (size_t i = 0; i < system.size(); ++i) EXPECT_EQ(columns[i].name, system[i]);
    std::string declared;
    // Rebuilds the declared columns in table order, so a reordered, renamed or retyped column
    // fails the comparison.
    for (size_t i = system.size(); i < columns.size(); ++i) {
      declared += (declared.empty() ? "" : ", ") + columns[i].name + " " + columns[i].type;
    }
    EXPECT_EQ(declared, c.columns);

    // Indexes beyond the two every table has, "unique" marking a unique one.
    std::vector<std::string> indexes;
    // index_list gives one row per index on the table. Index names are taken to be the table name,
    // an underscore and the column, so the prefix is cut off to get the column.
    ReadOnlyCursor list(db, std::string("PRAGMA index_list(") + c.table + ")");
    ASSERT_TRUE(list.Open());
    const std::string prefix = std::string(c.table) + "_";
    while (list.Next()) {
      std::string column = list.Get("name").substr(prefix.size());
      // Every table carries these two indexes, so they are skipped instead of being repeated in
      // each case.
      if (column == "wcsuid" || column == "lastupdatedate") continue;
      indexes.push_back(column + (list.Get("unique") == "1" ? " unique" : ""));
    }
    std::vector<std::string> expected = SplitList(c.indexes);
    // Both lists are sorted, so the case may list indexes in any order.
    std::sort(indexes.begin(), indexes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(indexes, expected);

    std::string key, id;
    // Inserts a row with only system values, to try the table's Delete on it.
    ASSERT_EQ(db.InsertRecord(c.table, {}, key, id), 1);
    const std::string row =
        std::string("SELECT isactive FROM ") + c.table + " WHERE wcsuid='" + key + "'";
    const std::string kind = c.deletion;
    EXPECT_EQ(c.erase(db, key), kind == "none" ? 0 : 1);
    EXPECT_EQ(Scalar(db, row), kind == "soft" ? "N" : kind == "hard" ? "<none>" : "Y");
    // A blank key is refused by every kind of Delete, including the soft and hard ones.
    EXPECT_EQ(c.erase(db, ""), 0);
  }
}

TEST_F(CatalogueTablesTest, ClearedRecordsHoldTheirDefaults) {
  Category category;
  EXPECT_EQ(category.CategoryType, "STOCK");
  EXPECT_EQ(category.BackgroundColor, "255,255,255");
  EXPECT_EQ(category.ForegroundColor, "0,0,0");
  // A default-constructed record already holds its cleared defaults, with no load or clear call
  // needed.
  EXPECT_EQ(category.SortOrder, 0);

  Product product;
  for (const std::string* flag :
       {&product.IsSerialized, &product.IsServiceProduct, &product.IsRentalProduct,
        &product.IsCombo, &product.IsTaxExempt, &product.VATIncluded, &product.IsConsignment}) {
    EXPECT_EQ(*flag, "N");
  }
  EXPECT_EQ(product.Sku, "");
  EXPECT_EQ(product.Price, 0);

  // The polling settings are one row, read as the first live row; until one
  // is saved the cleared defaults stand.
  record::Declare<GasStationPollingSettings>(db);
  GasStationPollingSettings settings;
  settings.FtpUserName = "changed";
  // Load returns 0 on an empty table and still resets the record, so the "changed" user name is
  // replaced by the cleared default and every field below reads as cleared.
  EXPECT_EQ(GasStationPollingSettings::Load(db, settings), 0);
  EXPECT_EQ(settings.UseFileMonitor, "N");
  EXPECT_EQ(settings.MoveFilesAfterProcessing, "N");
  EXPECT_EQ(settings.IsFtp, "N");
  EXPECT_EQ(settings.FtpUserName, "GilbarcoFTP");
  EXPECT_EQ(settings.FtpPassword, "");
  EXPECT_EQ(settings.InputFolderPath, "C:\\Passport\\XMLGateway");
  EXPECT_EQ(settings.ErrorFolderPath, "");
  EXPECT_EQ(settings.SuccessFolderPath, "");
  EXPECT_EQ(settings.PollingIntervalInSeconds, 30);

  std::string message;
  // The defaulted record becomes the table's first row. The second row differs in its interval and
  // password.
  ASSERT_EQ(record::Save(db, settings, message), 1) << message;
  GasStationPollingSettings second;
  second.PollingIntervalInSeconds = 45;
  second.FtpPassword = "it's secret";
  ASSERT_EQ(record::Save(db, second, message), 1) << message;
  GasStationPollingSettings loaded;
  // Load reads the first live row, so the first saved row wins and its interval of 30 comes back,
  // not 45.
  ASSERT_EQ(GasStationPollingSettings::Load(db, loaded), 1);
  EXPECT_EQ(loaded.wcsuid, settings.wcsuid);
  EXPECT_EQ(loaded.InputFolderPath, "C:\\Passport\\XMLGateway");
  EXPECT_EQ(loaded.PollingIntervalInSeconds, 30);
  // Once the first row is marked inactive, Load falls through to the second row, and the
  // apostrophe in its password comes back unchanged.
  ASSERT_EQ(db.ExecuteSQL("UPDATE GasStationPollingSettings SET isactive='N' WHERE wcsuid='" +
                          settings.wcsuid + "'"),
            1);
  ASSERT_EQ(GasStationPollingSettings::Load(db, loaded), 1);
  EXPECT_EQ(loaded.wcsuid, second.wcsuid);
  EXPECT_EQ(loaded.PollingIntervalInSeconds, 45);
  EXPECT_EQ(loaded.FtpPassword, "it's secret");
}

// One step of a table's validation: the message saving gives, and the change
// that answers it. Climbing all steps ends in a record that saves.
template <class T>
struct Rung {
  // The exact text the refused save must give.
  std::string message;
  // Applied after the refusal. It need not settle the field named in the message, as long as the
  // record then fails on the next rung's message or, after the last rung, saves.
  std::function<void(T&)> fix;
};

// Starts from a default record unless one is passed. For each rung the save must return 0 with
// exactly the rung's message and leave wcsuid empty; then the fix is applied. After all rungs the
// table's row count must be unchanged, and one more save must succeed and assign a key. With no
// rungs, Climb only checks that the record saves.
template <class T>
void Climb(wcsDatabase& db, const std::vector<Rung<T>>& rungs, T r = T{}) {
  // The table name comes from the record's descriptor, so the row count is read before any
  // attempt.
  const std::string table = T::Descriptor().table;
  const std::string count = Scalar(db, "SELECT count(*) FROM " + table);
  for (const Rung<T>& rung : rungs) {
    std::string message;
    EXPECT_EQ(record::Save(db, r, message), 0) << rung.message;
    EXPECT_EQ(message, rung.message);
    EXPECT_EQ(r.wcsuid, "");
    rung.fix(r);
  }
  EXPECT_EQ(Scalar(db, "SELECT count(*) FROM " + table), count) << "a refused record was written";
  std::string message;
  EXPECT_EQ(record::Save(db, r, message), 1) << message;
  EXPECT_NE(r.wcsuid, "");
}

// Takes the record by value and returns the saved copy; callers that need the key Save assigned
// must use the result.
template <class T>
T Saved(wcsDatabase& db, T r) {
  std::string message;
  EXPECT_EQ(record::Save(db, r, message), 1) << message;
  return r;
}

TEST_F(CatalogueTablesTest, EachTableRefusesInItsOwnOrder) {
  DeclareAll();

  {
    SCOPED_TRACE("Category");
    Category drinks;
    drinks.Name = "Drinks";
    // A saved Drinks category is what makes the duplicate-name rung reachable once the name is set
    // to Drinks.
    Saved(db, drinks);
    Climb<Category>(db, {{"Category name is not set", [](Category& r) { r.Name = "Drinks"; }},
                         {"Another category with the same name already exists",
                          [](Category& r) { r.Name = "Food"; }}});
  }
  {
    SCOPED_TRACE("Department");
    Department bar;
    bar.Name = "Bar";
    // Same pattern: the saved Bar department makes the duplicate-name refusal reachable.
    Saved(db, bar);
    Climb<Department>(db, {{"Department name is not set", [](Department& r) { r.Name = "Bar"; }},
                           {"Another department with the same name already exists",
                            [](Department& r) { r.Name = "Kitchen"; }}});
  }
  {
    SCOPED_TRACE("Product");
    Product apple;
    apple.Sku = "A1";
    apple.Name = "Apple";
    apple.CategoryID = "c";
    apple = Saved(db, apple);
    Product banana = apple;
    banana.wcsuid.clear();
    banana.Sku = "B2";
    banana.Name = "Banana";
    banana = Saved(db, banana);
    // With banana soft-deleted, sku B2 passes the taken-sku check at the fourth rung. The record
    // then carries banana's sku and name and is refused as already existing; renamed, it saves
    // with B2.
    ASSERT_EQ(db.ExecuteSQL("UPDATE Product SET isactive='N' WHERE wcsuid='" + banana.wcsuid + "'"),
              1);
    Climb<Product>(
        db, {{"Sku is not set", [](Product& r) { r.Sku = "A1"; }},
             {"Product name is not set", [](Product& r) { r.Name = "Banana"; }},
             {"Category is not set", [](Product& r) { r.CategoryID = "c"; }},
             {"This sku is already assigned to another product", [](Product& r) { r.Sku = "B2"; }},
             {"Record Already Exists", [](Product& r) { r.Name = "Blueberry"; }}});
    // A product keeps its own sku when saved again.
    std::string message;
    apple.Price = 1.25;
    EXPECT_EQ(record::Save(db, apple, message), 1) << message;
  }
  {
    SCOPED_TRACE("ProductPart");
    ProductPart part;
    part.ProductID = "P1";
    part.SerialNumber = "S1";
    Saved(db, part);
    // S1 already exists under P1. Under P2 it is refused as another product's serial, under P1 as
    // a repeat, and only S2 saves.
    Climb<ProductPart>(db,
                       {{"SerialNumber is not set", [](ProductPart& r) { r.SerialNumber = "S1"; }},
                        {"Product ID is not set", [](ProductPart& r) { r.ProductID = "P2"; }},
                        {"This Serial Number is assigned to another product",
                         [](ProductPart& r) { r.ProductID = "P1"; }},
                        {"This Serial Number already exists for this product",
                         [](ProductPart& r) { r.SerialNumber = "S2"; }}});
  }
  {
    SCOPED_TRACE("Consignment");
    Consignment held;
    held.ProductID = "P1";
    held.SerialNumber = "S1";
    held.OwnerName = "Ann";
    Saved(db, held);
    // A blank serial is not refused on its own. The consignment check is on product and serial, so
    // Bob is still refused with S1, which is already held for Ann, and saves only with S2.
    Climb<Consignment>(db, {{"Product ID is not set", [](Consignment& r) { r.ProductID = "P1"; }},
                            {"Owner Name is not set",
                             [](Consignment& r) {
                               r.OwnerName = "Bob";
                               r.SerialNumber = "S1";
                             }},
                            {"The specified Product is already on consignment",
                             [](Consignment& r) { r.SerialNumber = "S2"; }}});
  }
  {
    SCOPED_TRACE("ProductCosting");
    ProductCosting labour;
    labour.ProductID = "P1";
    labour.Description = "Labour";
    labour.Quantity = 1;
    Saved(db, labour);
    // A quantity of 0 counts as not set. The description check is per product, so Labour again
    // under P1 is refused and Parts saves.
    Climb<ProductCosting>(
        db, {{"ProductID is not set", [](ProductCosting& r) { r.ProductID = "P1"; }},
             {"Description is not set", [](ProductCosting& r) { r.Description = "Labour"; }},
             {"Quantity is not set", [](ProductCosting& r) { r.Quantity = 2; }},
             {"This description already exists for this product",
              [](ProductCosting& r) { r.Description = "Parts"; }}});
  }
  {
    SCOPED_TRACE("ProductInventory");
    Climb<ProductInventory>(
        db, {{"Product ID is not set", [](ProductInventory& r) { r.ProductID = "P1"; }}});
  }
  {
    SCOPED_TRACE("InventoryAdjustment");
    // 0.004 is refused like 0, while a negative quantity of -3 is accepted.
    Climb<InventoryAdjustment>(
        db, {{"ProductID is not set", [](InventoryAdjustment& r) { r.ProductID = "P1"; }},
             {"Adjustment Quantity is not set",
              [](InventoryAdjustment& r) { r.AdjustmentQuantity = 0.004; }},
             {"Adjustment Quantity is not set",
              [](InventoryAdjustment& r) { r.AdjustmentQuantity = -3; }}});
  }
  {
    SCOPED_TRACE("ProductRentalHistory");
    // The serial and both times are required, checked in this order.
    Climb<ProductRentalHistory>(
        db, {{"Serial Number is not set", [](ProductRentalHistory& r) { r.SerialNumber = "S1"; }},
             {"Rental DateTime is not set",
              [](ProductRentalHistory& r) { r.RentalDateTime = "20240105101500"; }},
             {"Rental Return DateTime is not set",
              [](ProductRentalHistory& r) { r.RentalReturnDateTime = "20240107101500"; }}});
  }
  {
    SCOPED_TRACE("ProductAddOn");
    Climb<ProductAddOn>(
        db, {{"Group Name is not set", [](ProductAddOn& r) { r.GroupName = "Size"; }},
             {"AddOn Name is not set", [](ProductAddOn& r) { r.AddOnName = "Large"; }}});
  }
  {
    SCOPED_TRACE("Modifier");
    // The name is checked before the category.
    Climb<Modifier>(db, {{"Modifier Name is not set", [](Modifier& r) { r.Name = "No ice"; }},
                         {"Category ID is not set", [](Modifier& r) { r.CategoryID = "c"; }}});
  }
  {
    SCOPED_TRACE("Promotion");
    // A number of spaces only counts as blank. Rates of 0 and then -5 are both refused. 150 marked
    // as a percentage is refused as over 100, and 10 finally saves.
    Climb<Promotion>(
        db, {{"Promotion number cannot be null or blank",
              [](Promotion& r) { r.PromotionNumber = "  "; }},
             {"Promotion number cannot be null or blank",
              [](Promotion& r) { r.PromotionNumber = "PR-1"; }},
             {"Promotion name cannot be null or blank",
              [](Promotion& r) { r.PromotionName = "Spring"; }},
             {"Discount rate cannot be zero or less", [](Promotion& r) { r.DiscountRate = -5; }},
             {"Discount rate cannot be zero or less",
              [](Promotion& r) {
                r.DiscountRate = 150;
                r.DiscountRateIsPercentagePoint = "Y";
              }},
             {"A percentage discount rate cannot exceed 100",
              [](Promotion& r) { r.DiscountRate = 10; }}});
    // The unique index refuses a second promotion with the same number.
    Promotion again;
    again.PromotionNumber = "PR-1";
    again.PromotionName = "Summer";
    again.DiscountRate = 5;
    std::string message;
    EXPECT_EQ(record::Save(db, again, message), 0);
    // The unique index's own error text comes back as the message, and the table keeps only the
    // climbed row.
    EXPECT_NE(message.find("UNIQUE constraint failed"), std::string::npos) << message;
    EXPECT_EQ(Count("Promotion"), 1);
  }
  {
    SCOPED_TRACE("Supplier");
    Climb<Supplier>(db, {{"Supplier name is not set", [](Supplier& r) { r.Name = "Acme"; }}});
  }
  {
    SCOPED_TRACE("PurchaseOrderHeader");
    // A seven-digit date is refused just like a blank one. The supplier is reached only once the
    // date is valid.
    Climb<PurchaseOrderHeader>(
        db, {{"Invalid Order Date", [](PurchaseOrderHeader& r) { r.OrderDate = "2024011"; }},
             {"Invalid Order Date", [](PurchaseOrderHeader& r) { r.OrderDate = "20240115"; }},
             {"SupplierID not set", [](PurchaseOrderHeader& r) { r.SupplierID = "s"; }}});
  }
  {
    SCOPED_TRACE("FuelType");
    Climb<FuelType>(db, {{"Payment method is not set", [](FuelType& r) { r.Name = "Regular"; }}});
  }
  {
    SCOPED_TRACE("FuelTank");
    Climb<FuelTank>(db, {{"Tank Number is not set", [](FuelTank& r) { r.TankNo = "1"; }},
                         {"Fuel Type is not set", [](FuelTank& r) { r.FuelTypeID = "f"; }}});
  }
  {
    SCOPED_TRACE("FuelPump");
    Climb<FuelPump>(db, {{"Pump number is not set", [](FuelPump& r) { r.PumpNo = "3"; }}});
  }
  {
    SCOPED_TRACE("FuelSale");
    Climb<FuelSale>(db, {{"Fuel Type ID is not set", [](FuelSale& r) { r.FuelTypeID = "f"; }},
                         {"Entry Date not set", [](FuelSale& r) { r.EntryDate = "20240115"; }}});
  }
  {
    SCOPED_TRACE("GasStationStoreSale");
    Climb<GasStationStoreSale>(
        db, {{"POSCode is not set", [](GasStationStoreSale& r) { r.POSCode = "0123"; }},
             {"Entry Date not set", [](GasStationStoreSale& r) { r.EntryDate = "20240115"; }}});
  }
  {
    SCOPED_TRACE("TenderInfo");
    Climb<TenderInfo>(db,
                      {{"Tender Name is not set", [](TenderInfo& r) { r.TenderName = "cash"; }},
                       {"Entry Date not set", [](TenderInfo& r) { r.EntryDate = "20240115"; }}});
  }
  {
    SCOPED_TRACE("CollectedTax");
    Climb<CollectedTax>(
        db, {{"Entry Date not set", [](CollectedTax& r) { r.EntryDate = "20240115"; }}});
  }
  {
    SCOPED_TRACE("GasStationStorePurchase");
    using R = GasStationStorePurchase;
    // Four required fields, refused in this order.
    Climb<R>(db, {{"Supplier ID is not set", [](R& r) { r.SupplierID = "s"; }},
                  {"Invoice Number is not set", [](R& r) { r.InvoiceNo = "INV-7"; }},
                  {"Invoice Date is not set", [](R& r) { r.InvoiceDate = "20240115"; }},
                  {"POSCode is not set", [](R& r) { r.POSCode = "0123"; }}});
  }
  {
    SCOPED_TRACE("tables without rules");
    // These three tables refuse nothing, so a default record saves as it is.
    Saved(db, ProductComboItem{});
    Saved(db, PurchaseOrderDetail{});
    Saved(db, FuelPurchase{});
  }
}

TEST_F(CatalogueTablesTest, SoftDeletedRowsAreInvisibleAndCannotBeSavedAgain) {
  record::Declare<Category>(db);
  record::Declare<ProductPart>(db);
  Category drinks;
  drinks.Name = "Drink's";
  drinks = Saved(db, drinks);
  ProductPart part;
  part.ProductID = "P1";
  part.SerialNumber = "S1";
  part = Saved(db, part);

  // Both tables soft-delete, so each Delete returns 1 and keeps the row.
  EXPECT_EQ(record::Delete<Category>(db, drinks.wcsuid), 1);
  EXPECT_EQ(record::Delete<ProductPart>(db, part.wcsuid), 1);

  Category found;
  // A soft-deleted row is found neither by name nor by key. A failed LoadByName leaves the record
  // cleared, with an empty key and the default type.
  EXPECT_EQ(Category::LoadByName(db, found, "Drink's"), 0);
  EXPECT_EQ(found.wcsuid, "");
  EXPECT_EQ(found.CategoryType, "STOCK");
  EXPECT_EQ(record::LoadByWcsuid(db, found, drinks.wcsuid), 0);
  ProductPart foundPart;
  EXPECT_EQ(ProductPart::LoadByProductAndSerial(db, foundPart, "P1", "S1"), 0);

  std::string message = "untouched";
  drinks.SortOrder = 4;
  // Saving the deleted category again returns 0 without touching the message. The row keeps
  // isactive N and its old SortOrder of 0, so a save does not revive a deleted row.
  EXPECT_EQ(record::Save(db, drinks, message), 0);
  EXPECT_EQ(message, "untouched");
  EXPECT_EQ(Scalar(db, "SELECT isactive || '/' || SortOrder FROM Category"), "N/0");

  // What was deleted no longer counts as taken.
  Category again;
  again.Name = "Drink's";
  again = Saved(db, again);
  ASSERT_EQ(Category::LoadByName(db, found, "Drink's"), 1);
  EXPECT_EQ(found.wcsuid, again.wcsuid);
  ProductPart reused;
  // Under P2, S1 would be refused as another product's serial if the deleted part still counted.
  reused.ProductID = "P2";
  reused.SerialNumber = "S1";
  Saved(db, reused);
}

TEST_F(CatalogueTablesTest, LookupsFindTheFirstLiveRowByTheirColumns) {
  DeclareAll();
  Product product;
  product.Sku = "O'Brien-1";
  product.Name = "Tea \"Earl\"";
  product.CategoryID = "c";
  product.ImportedProductID = "imp-9";
  product = Saved(db, product);
  Product found;
  // Values with quotes are found by exact match, and the flag read back has its default "N".
  ASSERT_EQ(Product::LoadBySku(db, found, "O'Brien-1"), 1);
  EXPECT_EQ(found.wcsuid, product.wcsuid);
  EXPECT_EQ(found.IsSerialized, "N");
  ASSERT_EQ(Product::LoadByName(db, found, "Tea \"Earl\""), 1);
  ASSERT_EQ(Product::LoadByImportedProductID(db, found, "imp-9"), 1);
  EXPECT_EQ(found.Sku, "O'Brien-1");
  // A sku that was never saved returns 0.
  EXPECT_EQ(Product::LoadBySku(db, found, "o'brien-2"), 0);

  Consignment held;
  held.ProductID = "P1";
  held.SerialNumber = "S'1";
  held.OwnerName = "Ann";
  held = Saved(db, held);
  Consignment foundHeld;
  ASSERT_EQ(Consignment::LoadByProductAndSerial(db, foundHeld, "P1", "S'1"), 1);
  EXPECT_EQ(foundHeld.OwnerName, "Ann");
  // The lookup needs both product and serial, so S'1 under P2 finds nothing.
  EXPECT_EQ(Consignment::LoadByProductAndSerial(db, foundHeld, "P2", "S'1"), 0);

  FuelTank tank;
  tank.TankNo = "2";
  tank.FuelTypeID = "f";
  Saved(db, tank);
  FuelPump pump;
  pump.PumpNo = "7";
  Saved(db, pump);
  Supplier supplier;
  supplier.Name = "Acme";
  Saved(db, supplier);
  FuelType fuel;
  fuel.Name = "Diesel";
  Saved(db, fuel);
  Department department;
  department.Name = "Bar";
  Saved(db, department);
  // Each lookup reloads into the record it saved, matching on one column; an unsaved pump number
  // returns 0.
  EXPECT_EQ(FuelTank::LoadByTankNo(db, tank, "2"), 1);
  EXPECT_EQ(FuelPump::LoadByPumpNo(db, pump, "7"), 1);
  EXPECT_EQ(Supplier::LoadByName(db, supplier, "Acme"), 1);
  EXPECT_EQ(FuelType::LoadByName(db, fuel, "Diesel"), 1);
  EXPECT_EQ(Department::LoadByName(db, department, "Bar"), 1);
  EXPECT_EQ(FuelPump::LoadByPumpNo(db, pump, "8"), 0);
}

}  // namespace

// A list read that fails is not a list of none: LoadAll says so, and the
// checks that look for another row refuse with the reason instead of letting
// a repeat through; a tax rate is not changed with the old one left open.
TEST_F(CatalogueTablesTest, AFailedReadIsToldApartFromNoRows) {
  DeclareAll();
  Category rings;
  rings.Name = "Rings";
  Saved(db, rings);
  TaxRate first;
  first.Tax1Rate = "5";
  std::string message;
  ASSERT_EQ(TaxRate::Save(db, first, message), 1) << message;

  // Fails every statement starting with SELECT and lets writes through, so only reads go wrong.
  auto failSelects = [this] {
    db.SetStatementHook([](std::string_view statement, std::string& error) {
      if (statement.rfind("SELECT", 0) != 0) return true;
      error = "disk I/O error";
      return false;
    });
  };
  // A filtered list that matches nothing is empty but not failed.
  const record::RowList<Category> none = record::LoadAll<Category>(db, {{"Name", "Watches"}});
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.Failed());
  failSelects();
  // With reads failing, the list is also empty but reports Failed, and Failure() carries the
  // database error.
  const record::RowList<Category> failed = record::LoadAll<Category>(db);
  EXPECT_TRUE(failed.empty());
  EXPECT_TRUE(failed.Failed());
  EXPECT_NE(failed.Failure().find("disk I/O error"), std::string::npos) << failed.Failure();

  Category again;
  again.Name = "Rings";
  // The duplicate-name check cannot read, so the save refuses with a read-failure message instead
  // of storing a second Rings.
  EXPECT_EQ(record::Save(db, again, message), 0);
  EXPECT_EQ(message.rfind("The database could not be read: ", 0), 0u) << message;
  ProductPart unit;
  unit.ProductID = "p";
  unit.SerialNumber = "SN-1";
  EXPECT_EQ(record::Save(db, unit, message), 0);
  EXPECT_EQ(message.rfind("The database could not be read: ", 0), 0u) << message;
  TaxRate second;
  second.Tax1Rate = "6";
  // The tax rate save refuses in the same way, since it cannot read the rate it would replace.
  EXPECT_EQ(TaxRate::Save(db, second, message), 0);
  EXPECT_EQ(message.rfind("The database could not be read: ", 0), 0u) << message;
  db.SetStatementHook({});
  // After the hook is cleared, the counts show the refused saves wrote nothing: one category, no
  // parts and one rate.
  EXPECT_EQ(Count("Category"), 1);
  EXPECT_EQ(Count("ProductPart"), 0);
  EXPECT_EQ(Count("TaxRate"), 1);
}
