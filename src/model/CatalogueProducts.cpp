/*
 * Builds the table layouts and save rules of the product-side catalogue records, and the stock
 * moves tied to them. Each Descriptor fills a TableDescriptor once, in a function-local static:
 * columns with widths and value kinds, the deletion kind, indexes, an optional beforeInsert and a
 * validate callback that refuses a row with a message. Product adds direct SQL updates that move
 * CurrentInventory, mark serial-number units in ProductPart in or out of stock, and change a sku.
 * ProductInventory and InventoryAdjustment save and delete through SaveWithEffect and
 * DeleteWithEffect, handing over a callback that moves stock through movements::MoveStock. Their
 * Save runs validate and a whole-quantity check first.
 */
#include "model/CatalogueProducts.h"

#include <cmath>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/Movements.h"
#include "platform/Text.h"

namespace {

using record::Refuse;

// Any row of the current location, live or not, with this sku and name.
bool ProductRowExists(wcsDatabase& db, const std::string& sku, const std::string& name) {
  // Scoped to db.GetLocationCode(), so a row of another location with the same sku and name does
  // not count.
  ReadOnlyCursor cursor(db, "SELECT wcsuid FROM " + Product::Descriptor().table +
                                " WHERE Sku=" + sql::Quote(sku) + " AND Name=" + sql::Quote(name) +
                                " AND locationid=" + sql::Quote(db.GetLocationCode()));
  // True only when the query opens and returns a row; a query that fails to open reads the same as
  // no row.
  return cursor.Open() && cursor.Next();
}

// Runs one statement: 1 when ExecuteSQL succeeds, else 0 with the database's last error put into
// message. It does not look at how many rows changed, so a statement that matches nothing still
// returns 1.
int Execute(wcsDatabase& db, const std::string& statement, std::string& message) {
  if (db.ExecuteSQL(statement)) return 1;
  db.GetLastError(message);
  return 0;
}

}  // namespace

// Built on the first call and kept in a function-local static, so every call returns the same
// descriptor, and C++ makes that first build happen once even across threads. The other Descriptor
// functions here follow the same pattern.
const TableDescriptor<Category>& Category::Descriptor() {
  static const TableDescriptor<Category> d = [] {
    using R = Category;
    TableDescriptor<R> t;
    t.table = "Category";
    t.deletion = Deletion::kSoft;
    // Each builder call returns the descriptor, so the layout reads as one chain.
    // Holds(ValueKind::kColour) comes right after each colour column it marks, and Index names the
    // columns to index.
    t.Varchar("CategoryType", 20, &R::CategoryType)
        .Varchar("Name", 80, &R::Name)
        .Varchar("BackgroundColor", 15, &R::BackgroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("ForegroundColor", 15, &R::ForegroundColor)
        .Holds(ValueKind::kColour)
        .Decimal("SortOrder", &R::SortOrder)
        .Index("Name")
        .Index("SortOrder");
    // Refuses an unnamed category, then one whose name another live category already has. `r` is
    // passed so NoOtherLiveRow can leave the category's own row out, letting an unchanged name be
    // saved again.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.Name.empty()) return Refuse(message, "Category name is not set");
      if (!catalogue::NoOtherLiveRow(db, r, {{"Name", r.Name}},
                                     "Another category with the same name already exists", message))
        return false;
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<Department>& Department::Descriptor() {
  static const TableDescriptor<Department> d = [] {
    using R = Department;
    TableDescriptor<R> t;
    t.table = "Department";
    t.deletion = Deletion::kSoft;
    t.Varchar("Location", 80, &R::Location).Varchar("Name", 80, &R::Name).Index("Name");
    // Same two rules as Category: a name is required and must not be held by another live
    // department. Location is not checked.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.Name.empty()) return Refuse(message, "Department name is not set");
      if (!catalogue::NoOtherLiveRow(db, r, {{"Name", r.Name}},
                                     "Another department with the same name already exists",
                                     message))
        return false;
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<Product>& Product::Descriptor() {
  static const TableDescriptor<Product> d = [] {
    using R = Product;
    TableDescriptor<R> t;
    t.table = "Product";
    t.deletion = Deletion::kNone;
    // CurrentInventory is marked Counter, the column the stock methods below move with relative
    // updates. NotNegative marks the duration, opening stock and stock limit columns, but not
    // CurrentInventory, the prices or the cost.
    t.Varchar("Sku", 40, &R::Sku)
        .Varchar("SkuType", 40, &R::SkuType)
        .Varchar("IsSerialized", 1, &R::IsSerialized)
        .Varchar("ImportedProductID", 40, &R::ImportedProductID)
        .Varchar("CategoryID", 40, &R::CategoryID)
        .References("Category")
        .Varchar("DepartmentID", 40, &R::DepartmentID)
        .References("Department")
        .Varchar("IsServiceProduct", 1, &R::IsServiceProduct)
        .Varchar("IsRentalProduct", 1, &R::IsRentalProduct)
        .Varchar("IsCombo", 1, &R::IsCombo)
        .Decimal("CommissionRate", &R::CommissionRate)
        .Varchar("IsTaxExempt", 1, &R::IsTaxExempt)
        .Varchar("VATIncluded", 1, &R::VATIncluded)
        .Decimal("VATAmount", &R::VATAmount)
        .Decimal("ServiceDuration", &R::ServiceDuration)
        .NotNegative()
        .Decimal("ProductCost", &R::ProductCost)
        .Decimal("Price", &R::Price)
        .Decimal("WholesalePrice", &R::WholesalePrice)
        .Decimal("ReturnPrice", &R::ReturnPrice)
        .Decimal("InitialInventory", &R::InitialInventory)
        .NotNegative()
        .Decimal("CurrentInventory", &R::CurrentInventory)
        .Counter()
        .Decimal("MinimumInventory", &R::MinimumInventory)
        .NotNegative()
        .Decimal("MaximumInventory", &R::MaximumInventory)
        .NotNegative()
        .Decimal("ReorderLevel", &R::ReorderLevel)
        .NotNegative()
        .Varchar("Name", 50, &R::Name)
        .Varchar("ManufacturerSku", 30, &R::ManufacturerSku)
        .Varchar("Size", 10, &R::Size)
        .Varchar("Color", 20, &R::Color)
        .Varchar("Make", 20, &R::Make)
        .Varchar("Weight", 20, &R::Weight)
        .Varchar("Style", 20, &R::Style)
        .Varchar("ReleaseDate", 10, &R::ReleaseDate)
        .Holds(ValueKind::kDate)
        .Varchar("BackgroundColor", 15, &R::BackgroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("ForegroundColor", 15, &R::ForegroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("ProductAddOn", 40, &R::ProductAddOn)
        .Varchar("Picture", 40, &R::Picture)
        .Varchar("CustomField1Label", 40, &R::CustomField1Label)
        .Varchar("CustomField1Value", 80, &R::CustomField1Value)
        .Varchar("CustomField2Label", 40, &R::CustomField2Label)
        .Varchar("CustomField2Value", 80, &R::CustomField2Value)
        .Varchar("CustomField3Label", 40, &R::CustomField3Label)
        .Varchar("CustomField3Value", 80, &R::CustomField3Value)
        .Varchar("CustomField4Label", 40, &R::CustomField4Label)
        .Varchar("CustomField4Value", 80, &R::CustomField4Value)
        .Varchar("IsConsignment", 1, &R::IsConsignment)
        .Decimal("SortOrder", &R::SortOrder)
        .Decimal("RentalDurationLength", &R::RentalDurationLength)
        .NotNegative()
        .Varchar("RentalDurationPeriod", 10, &R::RentalDurationPeriod)
        .Index("Name")
        .Index("Sku")
        .Index("CategoryID")
        .Index("DepartmentID")
        .Index("SortOrder");
    // A new product starts with its opening stock; after that only sales,
    // returns, receipts and adjustments move it.
    t.beforeInsert = [](R& r) { r.CurrentInventory = r.InitialInventory; };
    // Checks run in order and stop at the first refusal: sku, name and category must be set, no
    // other live product may hold the sku, and a new product (empty wcsuid) may not repeat any
    // stored row's sku and name. Example: a new A1 named Cola is refused when an A1/Cola row is
    // stored but not live, and also when a live product already holds A1.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.Sku.empty()) return Refuse(message, "Sku is not set");
      if (r.Name.empty()) return Refuse(message, "Product name is not set");
      if (r.CategoryID.empty()) return Refuse(message, "Category is not set");
      if (!catalogue::NoOtherLiveRow(db, r, {{"Sku", r.Sku}},
                                     "This sku is already assigned to another product", message))
        return false;
      // A new product may not repeat the sku and name of any stored row,
      // including one no longer live.
      if (r.wcsuid.empty() && ProductRowExists(db, r.Sku, r.Name)) {
        return Refuse(message, "Record Already Exists");
      }
      return true;
    };
    return t;
  }();
  return d;
}

namespace {

// The products whose count moves: all but the gift-certificate product
// (movements::MovesStock), whose certificates are money owed, not goods.
std::string KeepsStock() {
  // Builds the SQL condition that leaves the gift-certificate product out. The stored sku, with
  // NULL read as empty, is upper-cased by the database and compared with movements::kGiftCardSku
  // upper-cased here, so the match does not depend on letter case.
  return "UPPER(COALESCE(Sku," + sql::Quote("") + "))<>" +
         sql::Quote(text::ToUpperAscii(movements::kGiftCardSku));
}

}  // namespace

int Product::AdjustStock(wcsDatabase& db, const std::string& productId,
                         const std::string& serialNumber, int quantity, std::string& message) {
  // A zero quantity writes nothing and counts as success, before the serial number is even looked
  // at.
  if (quantity == 0) return 1;
  // With a serial number only the sign of quantity matters: flag::Text(quantity >= 0) gives the
  // in-stock flag, so -3 and -1 both just mark the one unit out. The update matches on serial
  // number and product only.
  if (!serialNumber.empty()) {
    if (!Execute(db,
                 "UPDATE " + ProductPart::Descriptor().table +
                     " SET IsInStock=" + sql::Quote(flag::Text(quantity >= 0)) +
                     " WHERE SerialNumber=" + sql::Quote(serialNumber) +
                     " AND ProductID=" + sql::Quote(productId),
                 message)) {
      return 0;
    }
    // A serial number that names no unit of the product moved nothing, and
    // must not pass for a unit sold or taken back.
    if (db.RowsAffected() == 0) {
      return Refuse(message, "Serial Number " + serialNumber + " is not a unit of this product");
    }
    return 1;
  }
  // A relative update, CurrentInventory = COALESCE(CurrentInventory,0) + quantity, so a NULL count
  // starts from 0 and no read of the old value is needed. Example: a count of 10 and a quantity of
  // -3 leave 7. The gift-certificate product, or an id that matches no row, changes nothing and
  // still returns 1.
  return Execute(db,
                 "UPDATE " + Descriptor().table +
                     " SET CurrentInventory=COALESCE(CurrentInventory,0)+" +
                     std::to_string(quantity) + " WHERE wcsuid=" + sql::Quote(productId) + " AND " +
                     KeepsStock(),
                 message);
}

int Product::AdjustStocks(wcsDatabase& db,
                          const std::vector<std::pair<std::string, long long>>& moves,
                          std::string& message) {
  // cases gathers one WHEN per product and keys the matching IN list, so the whole batch goes out
  // as one statement.
  std::string cases, keys;
  for (const auto& [product, units] : moves) {
    // Leaving out empty keys and zero moves keeps each key in the IN list paired with a WHEN.
    // Example: (p1, 2), ("", 5), (p2, -1), (p3, 0) become CASE wcsuid WHEN p1 THEN 2 WHEN p2 THEN
    // -1 END over the keys p1 and p2, each passed through sql::Quote.
    if (product.empty() || units == 0) continue;
    cases += " WHEN " + sql::Quote(product) + " THEN " + std::to_string(units);
    keys += (keys.empty() ? "" : ",") + sql::Quote(product);
  }
  // Nothing left to move: no statement runs and the call counts as success.
  if (keys.empty()) return 1;
  return Execute(db,
                 "UPDATE " + Descriptor().table +
                     " SET CurrentInventory=COALESCE(CurrentInventory,0)+CASE wcsuid" + cases +
                     " END WHERE wcsuid IN (" + keys + ") AND " + KeepsStock(),
                 message);
}

int Product::ChangeSku(wcsDatabase& db, const std::string& productId, const std::string& oldSku,
                       const std::string& newSku, std::string& message) {
  // All three values are checked for presence before the database is read.
  if (productId.empty()) return Refuse(message, "Product ID cannot be blank");
  if (oldSku.empty()) return Refuse(message, "Old Sku cannot be blank");
  if (newSku.empty()) return Refuse(message, "New Sku cannot be blank");
  // self carries productId as its wcsuid, so the sku check leaves this product out; a product that
  // already holds newSku therefore passes.
  Product self;
  self.wcsuid = productId;
  if (!catalogue::NoOtherLiveRow(db, self, {{"Sku", newSku}},
                                 "This new sku is already assigned to another product", message))
    return false;
  // The update is keyed by the old sku as well; a product that no longer has
  // it would change nothing, which must not pass for success.
  if (!record::LoadByWcsuid(db, self, productId)) return Refuse(message, "Product not found");
  if (self.Sku != oldSku)
    return Refuse(message, "Old Sku does not match the product's current sku");
  // Only the Product row's Sku column is written; nothing else that holds the old sku is changed
  // by this method.
  return Execute(db,
                 "UPDATE " + Descriptor().table + " SET Sku=" + sql::Quote(newSku) +
                     " WHERE Sku=" + sql::Quote(oldSku) + " and wcsuid=" + sql::Quote(productId),
                 message);
}

std::vector<ProductPart> InStockUnits(wcsDatabase& db, const std::string& productId) {
  std::vector<ProductPart> units;
  if (productId.empty()) return units;
  std::string message;
  // Live rows of the product whose IsInStock, compared upper-cased, is not N, so NULL or empty
  // counts as in stock. Equal serial numbers are ordered by NativeID.
  if (!record::SelectWhere(db,
                           record::LiveRows(db) + " AND " + record::Equals("ProductID", productId) +
                               " AND COALESCE(UPPER(IsInStock),'')<>'N'",
                           "SerialNumber ASC, NativeID ASC", units, message)) {
    units.clear();
  }
  return units;
}

const TableDescriptor<ProductPart>& ProductPart::Descriptor() {
  static const TableDescriptor<ProductPart> d = [] {
    using R = ProductPart;
    TableDescriptor<R> t;
    t.table = "ProductPart";
    // Units are soft-deleted, and InStockUnits reads only live ones.
    t.deletion = Deletion::kSoft;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("SerialNumber", 30, &R::SerialNumber)
        .Varchar("IsInStock", 1, &R::IsInStock)
        .Varchar("IsConsignment", 1, &R::IsConsignment)
        .Varchar("RentalStartDateTime", 20, &R::RentalStartDateTime)
        .Varchar("RentalLastReturnDateTime", 20, &R::RentalLastReturnDateTime)
        .Varchar("RentedByCustomerID", 40, &R::RentedByCustomerID)
        .Index("ProductID")
        .Index("SerialNumber");
    // Reads the rows LoadAll gives for this serial number and skips the unit's own. A row under
    // another product refuses at once; one under the same product refuses after the loop. Example:
    // saving S9 for P while S9 is stored under Q gives the other-product refusal; if S9 is stored
    // under P as a different row, the already-exists one.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.SerialNumber.empty()) return Refuse(message, "SerialNumber is not set");
      if (r.ProductID.empty()) return Refuse(message, "Product ID is not set");
      bool sameProduct = false;
      const record::RowList<R> units = record::LoadAll<R>(db, {{"SerialNumber", r.SerialNumber}});
      // A failed read refuses the save, so a duplicate serial cannot pass unchecked.
      if (units.Failed()) {
        return Refuse(message, "The database could not be read: " + units.Failure());
      }
      for (const R& other : units) {
        if (other.wcsuid == r.wcsuid) continue;
        if (other.ProductID != r.ProductID) {
          return Refuse(message, "This Serial Number is assigned to another product");
        }
        sameProduct = true;
      }
      if (sameProduct) return Refuse(message, "This Serial Number already exists for this product");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<ProductInventory>& ProductInventory::Descriptor() {
  static const TableDescriptor<ProductInventory> d = [] {
    using R = ProductInventory;
    TableDescriptor<R> t;
    t.table = "ProductInventory";
    // Receipts are hard-deleted, as are InventoryAdjustment and Consignment rows; Delete pairs the
    // removal with the stock undo.
    t.deletion = Deletion::kHard;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("PurchaseOrderID", 40, &R::PurchaseOrderID)
        .Varchar("SupplierID", 40, &R::SupplierID)
        .References("Supplier")
        .Varchar("SupplierInvoiceNo", 40, &R::SupplierInvoiceNo)
        .Varchar("ShipmentDate", 10, &R::ShipmentDate)
        .Decimal("Cost", &R::Cost)
        .Decimal("Quantity", &R::Quantity)
        .Index("ProductID")
        .Index("SupplierID");
    // Only ProductID is required here. A zero or fractional quantity passes validate, and Save
    // adds the whole-quantity check.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.ProductID.empty()) return Refuse(message, "Product ID is not set");
      return true;
    };
    return t;
  }();
  return d;
}

namespace {

// A receipt's units come into stock; an adjustment's move it either way.
bool ReceiveStock(wcsDatabase& db, const ProductInventory& r, int direction, std::string& message) {
  return movements::MoveStock(db, r.ProductID, "", direction * movements::Units(r.Quantity),
                              message);
}

// As ReceiveStock, but the adjustment's own sign counts too. Example: an AdjustmentQuantity of -5
// moves -5 with direction 1 and +5 when undone with -1.
bool AdjustStock(wcsDatabase& db, const InventoryAdjustment& r, int direction,
                 std::string& message) {
  return movements::MoveStock(db, r.ProductID, "",
                              direction * movements::Units(r.AdjustmentQuantity), message);
}

}  // namespace

// validate runs before the whole-quantity check, and both run before any write, so a receipt with
// no product is reported as such even when its quantity is also fractional.
int ProductInventory::Save(wcsDatabase& db, ProductInventory& r, std::string& message) {
  if (!Descriptor().validate(db, r, message)) return 0;
  if (!movements::CheckWholeQuantity(r.Quantity, message)) return 0;
  return SaveWithEffect(db, r, message, ReceiveStock);
}

int ProductInventory::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  return DeleteWithEffect<ProductInventory>(db, key, message, ReceiveStock);
}

// For callers that do not need the reason; the message is dropped.
int ProductInventory::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

const TableDescriptor<ProductComboItem>& ProductComboItem::Descriptor() {
  static const TableDescriptor<ProductComboItem> d = [] {
    using R = ProductComboItem;
    TableDescriptor<R> t;
    t.table = "ProductComboItem";
    t.deletion = Deletion::kNone;
    // Combo items set no validate callback and no index, and SubProductID is not marked as a
    // reference.
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("SubProductID", 40, &R::SubProductID)
        .Decimal("Quantity", &R::Quantity);
    return t;
  }();
  return d;
}

const TableDescriptor<ProductCosting>& ProductCosting::Descriptor() {
  static const TableDescriptor<ProductCosting> d = [] {
    using R = ProductCosting;
    TableDescriptor<R> t;
    t.table = "ProductCosting";
    t.deletion = Deletion::kHard;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("Description", 80, &R::Description)
        .Decimal("Quantity", &R::Quantity)
        .Decimal("Cost", &R::Cost)
        .Index("ProductID");
    // A zero Quantity, as judged by catalogue::IsZeroAmount, is refused. A description may repeat
    // across products but not within one product's live rows.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.ProductID.empty()) return Refuse(message, "ProductID is not set");
      if (r.Description.empty()) return Refuse(message, "Description is not set");
      if (catalogue::IsZeroAmount(r.Quantity)) return Refuse(message, "Quantity is not set");
      if (!catalogue::NoOtherLiveRow(db, r,
                                     {{"ProductID", r.ProductID}, {"Description", r.Description}},
                                     "This description already exists for this product", message))
        return false;
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<ProductAddOn>& ProductAddOn::Descriptor() {
  static const TableDescriptor<ProductAddOn> d = [] {
    using R = ProductAddOn;
    TableDescriptor<R> t;
    t.table = "ProductAddOn";
    t.deletion = Deletion::kSoft;
    t.Varchar("ProductAddOnName", 30, &R::ProductAddOnName)
        .Varchar("GroupName", 40, &R::GroupName)
        .Varchar("AddOnName", 30, &R::AddOnName)
        .Varchar("AddOnDescription", 50, &R::AddOnDescription)
        .Decimal("AddOnPrice", &R::AddOnPrice)
        .Varchar("IsMultiSelect", 1, &R::IsMultiSelect)
        .Varchar("IsDefaultSelection", 1, &R::IsDefaultSelection);
    // Group and choice names are required; ProductAddOnName, the set, is not checked.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.GroupName.empty()) return Refuse(message, "Group Name is not set");
      if (r.AddOnName.empty()) return Refuse(message, "AddOn Name is not set");
      return true;
    };
    return t;
  }();
  return d;
}

int ProductAddOn::RenameGroup(wcsDatabase& db, const std::string& addOnSet,
                              const std::string& oldGroup, const std::string& newGroup,
                              bool isMultiSelect, std::string& message) {
  // Choices without a group could never be saved again.
  if (newGroup.empty()) return Refuse(message, "Group Name is not set");
  // Updates every row of the set and old group, live or not, in one statement and rewrites
  // IsMultiSelect on all of them, so passing the same group name changes only the flag. Renaming
  // to a group that already exists in the set merges the two.
  return Execute(db,
                 "UPDATE " + Descriptor().table + " SET GroupName=" + sql::Quote(newGroup) +
                     ",IsMultiSelect=" + sql::Quote(flag::Text(isMultiSelect)) +
                     " WHERE ProductAddOnName=" + sql::Quote(addOnSet) +
                     " and GroupName=" + sql::Quote(oldGroup),
                 message);
}

int ProductAddOn::DeleteGroup(wcsDatabase& db, const std::string& addOnSet,
                              const std::string& group, std::string& message) {
  // Soft-deletes by writing isactive directly rather than through the descriptor. A set or group
  // that matches no row still returns 1.
  return Execute(db,
                 "UPDATE " + Descriptor().table + " SET isactive='N' WHERE ProductAddOnName=" +
                     sql::Quote(addOnSet) + " and GroupName=" + sql::Quote(group),
                 message);
}

const TableDescriptor<Modifier>& Modifier::Descriptor() {
  static const TableDescriptor<Modifier> d = [] {
    using R = Modifier;
    TableDescriptor<R> t;
    t.table = "Modifier";
    t.deletion = Deletion::kSoft;
    t.Varchar("CategoryID", 40, &R::CategoryID)
        .References("Category")
        .Varchar("Name", 60, &R::Name)
        .Decimal("Price", &R::Price);
    // Name and category are required; Price may be any value, zero included.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.Name.empty()) return Refuse(message, "Modifier Name is not set");
      if (r.CategoryID.empty()) return Refuse(message, "Category ID is not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<InventoryAdjustment>& InventoryAdjustment::Descriptor() {
  static const TableDescriptor<InventoryAdjustment> d = [] {
    using R = InventoryAdjustment;
    TableDescriptor<R> t;
    t.table = "InventoryAdjustment";
    t.deletion = Deletion::kHard;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("EnteredBy", 40, &R::EnteredBy)
        .Varchar("AdjustmentReason", 80, &R::AdjustmentReason)
        .Decimal("AdjustmentQuantity", &R::AdjustmentQuantity)
        .Index("ProductID");
    // A zero adjustment is refused. The sign is free: positive adds stock and negative takes it
    // out.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.ProductID.empty()) return Refuse(message, "ProductID is not set");
      if (catalogue::IsZeroAmount(r.AdjustmentQuantity)) {
        return Refuse(message, "Adjustment Quantity is not set");
      }
      return true;
    };
    return t;
  }();
  return d;
}

// Same order as ProductInventory::Save: validate, then CheckWholeQuantity, which refuses an
// adjustment such as 2.5 before anything is written.
int InventoryAdjustment::Save(wcsDatabase& db, InventoryAdjustment& r, std::string& message) {
  if (!Descriptor().validate(db, r, message)) return 0;
  if (!movements::CheckWholeQuantity(r.AdjustmentQuantity, message)) return 0;
  return SaveWithEffect(db, r, message, AdjustStock);
}

int InventoryAdjustment::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  return DeleteWithEffect<InventoryAdjustment>(db, key, message, AdjustStock);
}

int InventoryAdjustment::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

const TableDescriptor<ProductRentalHistory>& ProductRentalHistory::Descriptor() {
  static const TableDescriptor<ProductRentalHistory> d = [] {
    using R = ProductRentalHistory;
    TableDescriptor<R> t;
    t.table = "ProductRentalHistory";
    t.deletion = Deletion::kNone;
    t.Varchar("SerialNumber", 40, &R::SerialNumber)
        .Varchar("RentedByCustomerID", 40, &R::RentedByCustomerID)
        .Varchar("RentalDateTime", 20, &R::RentalDateTime)
        .Varchar("RentalReturnDateTime", 20, &R::RentalReturnDateTime)
        .Decimal("RentalLateFeeAmount", &R::RentalLateFeeAmount)
        .Index("SerialNumber")
        .Index("RentedByCustomerID")
        .Index("RentalDateTime")
        .Index("RentalReturnDateTime");
    // All three are required, so a rental is stored here only once its return time is known.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.SerialNumber.empty()) return Refuse(message, "Serial Number is not set");
      if (r.RentalDateTime.empty()) return Refuse(message, "Rental DateTime is not set");
      if (r.RentalReturnDateTime.empty()) {
        return Refuse(message, "Rental Return DateTime is not set");
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<Consignment>& Consignment::Descriptor() {
  static const TableDescriptor<Consignment> d = [] {
    using R = Consignment;
    TableDescriptor<R> t;
    t.table = "Consignment";
    t.deletion = Deletion::kHard;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("SerialNumber", 30, &R::SerialNumber)
        .Varchar("OwnerName", 50, &R::OwnerName)
        .Varchar("OwnerIdentification", 40, &R::OwnerIdentification)
        .Decimal("MinimumSellingPrice", &R::MinimumSellingPrice)
        .Index("ProductID")
        .Index("SerialNumber")
        .Index("OwnerName");
    // SerialNumber is not required, and the uniqueness check pairs ProductID with whatever
    // SerialNumber holds, so the same unit cannot be put on consignment twice while its first row
    // is live.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.ProductID.empty()) return Refuse(message, "Product ID is not set");
      if (r.OwnerName.empty()) return Refuse(message, "Owner Name is not set");
      if (!catalogue::NoOtherLiveRow(db, r,
                                     {{"ProductID", r.ProductID}, {"SerialNumber", r.SerialNumber}},
                                     "The specified Product is already on consignment", message))
        return false;
      return true;
    };
    return t;
  }();
  return d;
}
