// The product side of the catalogue: categories, departments, products with
// their serialized units, received stock, combos, costing, add-ons, kitchen
// modifiers, inventory adjustments, rentals and consignment.
#pragma once

#include <string>
#include <vector>

#include "model/Record.h"

struct Category {
  std::string wcsuid, NativeID;
  std::string CategoryType = "STOCK";
  std::string Name;
  std::string BackgroundColor = "255,255,255";
  std::string ForegroundColor = "0,0,0";
  double SortOrder = 0;

  static const TableDescriptor<Category>& Descriptor();
  static int LoadByName(wcsDatabase& db, Category& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
};

struct Department {
  std::string wcsuid, NativeID;
  std::string Location;
  std::string Name;

  static const TableDescriptor<Department>& Descriptor();
  static int LoadByName(wcsDatabase& db, Department& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
};

// The yes/no flags of a product are written as "Y" or "N"; a cleared product
// holds "N" in each of them.
struct Product {
  std::string wcsuid, NativeID;
  std::string Sku;
  std::string SkuType;
  std::string IsSerialized = "N";
  std::string ImportedProductID;
  std::string CategoryID;
  std::string DepartmentID;
  std::string IsServiceProduct = "N";
  std::string IsRentalProduct = "N";
  std::string IsCombo = "N";
  double CommissionRate = 0;
  std::string IsTaxExempt = "N";
  std::string VATIncluded = "N";
  double VATAmount = 0;
  double ServiceDuration = 0;
  double ProductCost = 0;
  double Price = 0;
  double WholesalePrice = 0;
  double ReturnPrice = 0;
  double InitialInventory = 0;
  double CurrentInventory = 0;
  double MinimumInventory = 0;
  double MaximumInventory = 0;
  double ReorderLevel = 0;
  std::string Name;
  std::string ManufacturerSku;
  std::string Size;
  std::string Color;
  std::string Make;
  std::string Weight;
  std::string Style;
  std::string ReleaseDate;
  std::string BackgroundColor;
  std::string ForegroundColor;
  std::string ProductAddOn;  // the add-on set offered with the product
  std::string Picture;
  std::string CustomField1Label;
  std::string CustomField1Value;
  std::string CustomField2Label;
  std::string CustomField2Value;
  std::string CustomField3Label;
  std::string CustomField3Value;
  std::string CustomField4Label;
  std::string CustomField4Value;
  std::string IsConsignment = "N";
  double SortOrder = 0;
  double RentalDurationLength = 0;
  std::string RentalDurationPeriod;

  static const TableDescriptor<Product>& Descriptor();
  // The product with this SKU, upper and lower case alike. A SKU as it is
  // stored (a scanner's) is found by the index at once; only other letters
  // take the slower comparison that ignores case.
  static int LoadBySku(wcsDatabase& db, Product& r, const std::string& value) {
    std::string message;
    if (record::Find(db, record::Equals("Sku", value), r, message) == record::ReadResult::kFound)
      return 1;
    return record::LoadBy(db, r, "Sku", value);
  }
  static int LoadByName(wcsDatabase& db, Product& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
  static int LoadByImportedProductID(wcsDatabase& db, Product& r, const std::string& value) {
    return record::LoadBy(db, r, "ImportedProductID", value);
  }

  // Moves stock by a whole quantity. With a serial number the unit's
  // `ProductPart` row is marked in stock (quantity above 0) or out of stock
  // (below 0) and `CurrentInventory` stays as it is; without one the
  // product's `CurrentInventory` moves. A quantity of 0 writes nothing, and
  // the gift-certificate product's count never moves (movements::MovesStock).
  static int AdjustStock(wcsDatabase& db, const std::string& productId,
                         const std::string& serialNumber, int quantity, std::string& message);
  // Moves the CurrentInventory of several products (key, units) with one
  // relative statement; pairs with 0 units or no key are left out, and so is
  // the gift-certificate product.
  static int AdjustStocks(wcsDatabase& db,
                          const std::vector<std::pair<std::string, long long>>& moves,
                          std::string& message);

  // Gives the product a new sku, refusing a sku another live product has.
  static int ChangeSku(wcsDatabase& db, const std::string& productId, const std::string& oldSku,
                       const std::string& newSku, std::string& message);
};

struct ProductPart {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string SerialNumber;
  std::string IsInStock;
  std::string IsConsignment;
  std::string RentalStartDateTime;
  std::string RentalLastReturnDateTime;
  std::string RentedByCustomerID;

  static const TableDescriptor<ProductPart>& Descriptor();
  static int LoadByProductAndSerial(wcsDatabase& db, ProductPart& r, const std::string& productId,
                                    const std::string& serialNumber) {
    return record::LoadWhere(db, r, {{"ProductID", productId}, {"SerialNumber", serialNumber}});
  }
};

// The product's live units that are still in stock (IsInStock is not "N"),
// by serial number: what the sale screen offers when a product sold by
// serial number is added. Empty when there are none or the read fails.
std::vector<ProductPart> InStockUnits(wcsDatabase& db, const std::string& productId);

struct ProductInventory {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string PurchaseOrderID;
  std::string SupplierID;
  std::string SupplierInvoiceNo;
  std::string ShipmentDate;
  double Cost = 0;
  double Quantity = 0;

  static const TableDescriptor<ProductInventory>& Descriptor();

  // Saves a receipt together with its stock effect, all or nothing: a new
  // receipt adds its quantity to the product's stock; an updated one first
  // takes the stored quantity back from the stored product, then adds the
  // new quantity. A quantity that is not whole is refused.
  static int Save(wcsDatabase& db, ProductInventory& r, std::string& message);
  // Deletes the receipt and takes its quantity back out of stock, all or
  // nothing; 0 when the row is not there.
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);
};

struct ProductComboItem {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string SubProductID;
  double Quantity = 0;

  static const TableDescriptor<ProductComboItem>& Descriptor();
};

struct ProductCosting {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string Description;
  double Quantity = 0;
  double Cost = 0;

  static const TableDescriptor<ProductCosting>& Descriptor();
};

struct ProductAddOn {
  std::string wcsuid, NativeID;
  std::string ProductAddOnName;
  std::string GroupName;
  std::string AddOnName;
  std::string AddOnDescription;
  double AddOnPrice = 0;
  std::string IsMultiSelect;
  std::string IsDefaultSelection;

  static const TableDescriptor<ProductAddOn>& Descriptor();

  // Renames a group of an add-on set and sets whether several of its
  // choices may be picked.
  static int RenameGroup(wcsDatabase& db, const std::string& addOnSet, const std::string& oldGroup,
                         const std::string& newGroup, bool isMultiSelect, std::string& message);
  // Soft-deletes every choice of a group of an add-on set.
  static int DeleteGroup(wcsDatabase& db, const std::string& addOnSet, const std::string& group,
                         std::string& message);
};

struct Modifier {
  std::string wcsuid, NativeID;
  std::string CategoryID;
  std::string Name;
  double Price = 0;

  static const TableDescriptor<Modifier>& Descriptor();
};

struct InventoryAdjustment {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string EnteredBy;
  std::string AdjustmentReason;
  double AdjustmentQuantity = 0;

  static const TableDescriptor<InventoryAdjustment>& Descriptor();
  // Saves the adjustment with its stock move (the quantity, signed, as a
  // whole number), all or nothing; an update first takes the stored move
  // back. Deleting gives the move back in the same transaction.
  static int Save(wcsDatabase& db, InventoryAdjustment& r, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
  static int Delete(wcsDatabase& db, const std::string& key);
};

struct ProductRentalHistory {
  std::string wcsuid, NativeID;
  std::string SerialNumber;
  std::string RentedByCustomerID;
  std::string RentalDateTime;
  std::string RentalReturnDateTime;
  double RentalLateFeeAmount = 0;

  static const TableDescriptor<ProductRentalHistory>& Descriptor();
};

struct Consignment {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string SerialNumber;
  std::string OwnerName;
  std::string OwnerIdentification;
  double MinimumSellingPrice = 0;

  static const TableDescriptor<Consignment>& Descriptor();
  static int LoadByProductAndSerial(wcsDatabase& db, Consignment& r, const std::string& productId,
                                    const std::string& serialNumber) {
    return record::LoadWhere(db, r, {{"ProductID", productId}, {"SerialNumber", serialNumber}});
  }
};
