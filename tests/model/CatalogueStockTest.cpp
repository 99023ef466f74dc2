/*
 * Checks stock keeping on catalogue products, using a database opened from the "stock" template
 * with the product, part, inventory-receipt and add-on tables declared. It covers plain count
 * adjustments, per-unit in-stock flags for serial numbers, sku changes, the gift-certificate
 * product that keeps no count, receipts that move stock along with their own save, and add-on
 * group edits. Stock and InStock reload a record by key, so every check reads what the database
 * holds. FailStatements makes statements with a given prefix fail with a disk error, so tests can
 * show that a failing update leaves both the stored row and the count unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/Movements.h"
#include "support/SchemaSupport.h"
#include "support/TemplateDatabase.h"
#include "support/TestSupport.h"

namespace {

class CatalogueStockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda declares the four tables this fixture uses. ASSERT_TRUE stops the test when
    // opening from the template fails.
    ASSERT_TRUE(testsupport::OpenFromTemplate(db, folder.File("t.db"), "stock", [](wcsDatabase& d) {
      record::Declare<Product>(d);
      record::Declare<ProductPart>(d);
      record::Declare<ProductInventory>(d);
      record::Declare<ProductAddOn>(d);
    }));
  }
  void TearDown() override { db.SetStatementHook({}); }

  std::string Scalar(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    if (!cursor.Open() || !cursor.Next()) return "<none>";
    return cursor.Get(size_t{0});
  }
  double Stock(const std::string& productId) {
    Product p;
    EXPECT_EQ(record::LoadByWcsuid(db, p, productId), 1);
    return p.CurrentInventory;
  }
  std::string InStock(const std::string& partId) {
    ProductPart p;
    EXPECT_EQ(record::LoadByWcsuid(db, p, partId), 1);
    return p.IsInStock;
  }
  // InitialInventory is the only stock this helper sets, and the tests expect the count to start
  // from it: 5 plus an adjustment of 3 reads back as 8.
  Product NewProduct(const std::string& sku, double stock) {
    Product p;
    p.Sku = sku;
    p.Name = "Item " + sku;
    p.CategoryID = "c";
    p.InitialInventory = stock;
    std::string message;
    EXPECT_EQ(record::Save(db, p, message), 1) << message;
    return p;
  }
  // New parts start with IsInStock "Y", so a serial adjustment shows up as a flip to "N" and back.
  ProductPart NewPart(const std::string& productId, const std::string& serial) {
    ProductPart p;
    p.ProductID = productId;
    p.SerialNumber = serial;
    p.IsInStock = "Y";
    std::string message;
    EXPECT_EQ(record::Save(db, p, message), 1) << message;
    return p;
  }
  // Fails every statement that starts with `prefix`.
  void FailStatements(const std::string& prefix) {
    db.SetStatementHook([prefix](std::string_view statement, std::string& error) {
      if (statement.substr(0, prefix.size()) != prefix) return true;
      error = "disk I/O error";
      return false;
    });
  }

  TempFolder folder;
  wcsDatabase db;
};

TEST_F(CatalogueStockTest, WithoutASerialNumberTheProductCountMoves) {
  Product shirt = NewProduct("S-1", 5);
  std::string message;
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "", 3, message), 1);
  EXPECT_DOUBLE_EQ(Stock(shirt.wcsuid), 8);
  // Stock may go negative: 8 - 10 = -2 is stored, not refused.
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "", -10, message), 1);
  EXPECT_DOUBLE_EQ(Stock(shirt.wcsuid), -2);

  // A count never written starts from 0.
  ASSERT_EQ(db.ExecuteSQL("UPDATE Product SET CurrentInventory=NULL"), 1);
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "", 2, message), 1);
  EXPECT_DOUBLE_EQ(Stock(shirt.wcsuid), 2);

  // A quantity of 0 runs no statement at all.
  int statements = 0;
  db.SetStatementHook([&](std::string_view, std::string&) {
    ++statements;
    return true;
  });
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "", 0, message), 1);
  // A zero quantity with a serial number also runs nothing, so neither the product nor a part is
  // read.
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "X-1", 0, message), 1);
  EXPECT_EQ(statements, 0);

  // Failing the product update returns 0 with the hook's text, and the count stays at the 2 it
  // held before.
  FailStatements("UPDATE Product");
  message.clear();
  EXPECT_EQ(Product::AdjustStock(db, shirt.wcsuid, "", 1, message), 0);
  EXPECT_EQ(message, "disk I/O error");
  db.SetStatementHook({});
  EXPECT_DOUBLE_EQ(Stock(shirt.wcsuid), 2);
}

TEST_F(CatalogueStockTest, WithASerialNumberOnlyThatUnitMoves) {
  Product phone = NewProduct("PH-1", 4);
  Product other = NewProduct("PH-2", 0);
  // The apostrophe in the serial has to reach the lookup and the update intact for this unit to be
  // found.
  ProductPart unit = NewPart(phone.wcsuid, "IMEI'77");
  ProductPart sibling = NewPart(phone.wcsuid, "IMEI-78");
  // The same serial under another product (written directly) stays apart.
  std::string key, id;
  // The direct insert puts the same serial under the other product. The adjustment has to match
  // both product and serial, so this row stays "Y".
  ASSERT_EQ(
      db.InsertRecord(
          "ProductPart",
          {{"ProductID", other.wcsuid}, {"SerialNumber", "IMEI'77"}, {"IsInStock", "Y"}}, key, id),
      1);

  std::string message;
  // With a serial number, -1 flips that unit to "N" and +1 flips it back to "Y". The product's
  // count of 4 does not move either way.
  EXPECT_EQ(Product::AdjustStock(db, phone.wcsuid, "IMEI'77", -1, message), 1);
  EXPECT_EQ(InStock(unit.wcsuid), "N");
  EXPECT_EQ(InStock(sibling.wcsuid), "Y");
  EXPECT_EQ(InStock(key), "Y");
  EXPECT_DOUBLE_EQ(Stock(phone.wcsuid), 4);

  EXPECT_EQ(Product::AdjustStock(db, phone.wcsuid, "IMEI'77", 1, message), 1);
  EXPECT_EQ(InStock(unit.wcsuid), "Y");
  EXPECT_DOUBLE_EQ(Stock(phone.wcsuid), 4);

  // A failed part update returns 0 with the hook's message, and the unit reloads as "Y".
  FailStatements("UPDATE ProductPart");
  EXPECT_EQ(Product::AdjustStock(db, phone.wcsuid, "IMEI'77", -1, message), 0);
  EXPECT_EQ(message, "disk I/O error");
  db.SetStatementHook({});
  EXPECT_EQ(InStock(unit.wcsuid), "Y");
}

TEST_F(CatalogueStockTest, ChangingASkuRefusesBlanksTakenSkusAndStaleOnes) {
  Product cap = NewProduct("CAP-1", 0);
  Product hat = NewProduct("HAT-1", 0);
  struct Case {
    std::string product, oldSku, newSku, message;
  };
  // Each row breaks one rule and is otherwise a valid change: a blank field, a new sku held by
  // another product, an old sku that is not current, or a key with no product. The expected
  // message therefore names the one check that refuses it.
  const Case refusals[] = {
      {"", "CAP-1", "CAP-2", "Product ID cannot be blank"},
      {cap.wcsuid, "", "CAP-2", "Old Sku cannot be blank"},
      {cap.wcsuid, "CAP-1", "", "New Sku cannot be blank"},
      {cap.wcsuid, "CAP-1", "HAT-1", "This new sku is already assigned to another product"},
      {cap.wcsuid, "CAP-9", "CAP-2", "Old Sku does not match the product's current sku"},
      {"no-such-key", "CAP-1", "CAP-2", "Product not found"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.message);
    std::string message;
    EXPECT_EQ(Product::ChangeSku(db, c.product, c.oldSku, c.newSku, message), 0);
    EXPECT_EQ(message, c.message);
  }
  // Rows returns each result row as text. After all six refusals both products still hold their
  // first sku, so no refused change wrote anything.
  EXPECT_EQ(Rows(db, "SELECT Sku FROM Product ORDER BY NativeID"),
            (std::vector<std::string>{"CAP-1", "HAT-1"}));

  std::string message;
  // The apostrophe in the new sku must survive both the change and the LoadBySku lookup.
  EXPECT_EQ(Product::ChangeSku(db, cap.wcsuid, "CAP-1", "CAP'S-2", message), 1) << message;
  Product found;
  ASSERT_EQ(Product::LoadBySku(db, found, "CAP'S-2"), 1);
  EXPECT_EQ(found.wcsuid, cap.wcsuid);
  // Its own sku again, or a sku a product held before: both allowed.
  EXPECT_EQ(Product::ChangeSku(db, cap.wcsuid, "CAP'S-2", "CAP'S-2", message), 1) << message;
  // The hat can take CAP-1 because the cap gave that sku up in the earlier change; only a
  // product's current sku counts as taken.
  EXPECT_EQ(Product::ChangeSku(db, hat.wcsuid, "HAT-1", "CAP-1", message), 1) << message;
}

// A gift certificate is money owed, not goods: its product keeps no count,
// whichever way stock would move it.
TEST_F(CatalogueStockTest, TheGiftCertificateProductKeepsNoStock) {
  const struct {
    const char* sku;
    bool moves;
  } skus[] = {{"giftcard", false}, {"GiftCard", false}, {"GIFTCARD", false},
              {"giftcards", true}, {"RING", true},      {"", true}};
  for (const auto& c : skus) EXPECT_EQ(movements::MovesStock(c.sku), c.moves) << c.sku;

  Product card = NewProduct("GiftCard", 0);
  Product ring = NewProduct("RING", 4);
  std::string message;
  // Every path that moves stock is tried on the card: the single adjustment both ways, MoveStock,
  // and the batch AdjustStocks. In the batch only the ring moves, 4 - 1 = 3, while the card stays
  // at 0.
  EXPECT_EQ(Product::AdjustStock(db, card.wcsuid, "", -3, message), 1) << message;
  EXPECT_EQ(Product::AdjustStock(db, card.wcsuid, "", 2, message), 1) << message;
  EXPECT_TRUE(movements::MoveStock(db, card.wcsuid, "", -1, message)) << message;
  EXPECT_EQ(Product::AdjustStocks(db, {{card.wcsuid, -2}, {ring.wcsuid, -1}}, message), 1)
      << message;
  EXPECT_DOUBLE_EQ(Stock(card.wcsuid), 0);
  EXPECT_DOUBLE_EQ(Stock(ring.wcsuid), 3);

  // Nor does a receipt of certificates move it.
  ProductInventory receipt;
  receipt.ProductID = card.wcsuid;
  receipt.Quantity = 10;
  // The receipt of 10 saves with 1 and still leaves the card at 0, so receipt saving goes through
  // the same exclusion.
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stock(card.wcsuid), 0);
}

TEST_F(CatalogueStockTest, AReceiptMovesStockWithItsSaveAllOrNothing) {
  Product soap = NewProduct("SOAP", 2);
  ProductInventory receipt;
  receipt.ProductID = soap.wcsuid;
  receipt.Quantity = 5;
  receipt.Cost = 1.10;
  std::string message;
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_NE(receipt.wcsuid, "");
  // A receipt of 5 on an initial 2 gives 7, and the save gives the receipt its key.
  EXPECT_DOUBLE_EQ(Stock(soap.wcsuid), 7);

  // A correction gives back the stored quantity and takes the new one.
  receipt.Quantity = 3;
  // In numbers: 7 - 5 + 3 = 5.
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stock(soap.wcsuid), 5);

  // Moved to another product: the first one gives its 3 back.
  Product towel = NewProduct("TOWEL", 0);
  receipt.ProductID = towel.wcsuid;
  // Changing ProductID moves the whole stored quantity: soap 5 - 3 = 2, towel 0 + 3 = 3.
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stock(soap.wcsuid), 2);
  EXPECT_DOUBLE_EQ(Stock(towel.wcsuid), 3);

  // When the stock cannot move, the receipt is not stored either.
  ProductInventory second;
  second.ProductID = soap.wcsuid;
  second.Quantity = 4;
  // The trailing space keeps the prefix from matching "UPDATE ProductInventory", so only the
  // product count update fails. The receipt is then not stored: the table still holds one row and
  // second keeps an empty key.
  FailStatements("UPDATE Product ");
  message.clear();
  EXPECT_EQ(ProductInventory::Save(db, second, message), 0);
  EXPECT_EQ(message, "disk I/O error");
  EXPECT_EQ(second.wcsuid, "");
  db.SetStatementHook({});
  EXPECT_EQ(Scalar("SELECT count(*) FROM ProductInventory"), "1");
  EXPECT_DOUBLE_EQ(Stock(soap.wcsuid), 2);

  // Refused by its rule: nothing moves.
  ProductInventory blank;
  blank.Quantity = 9;
  // Only Quantity is set, so the product check refuses it with its own message.
  EXPECT_EQ(ProductInventory::Save(db, blank, message), 0);
  EXPECT_EQ(message, "Product ID is not set");
}

// Stock moves in whole units: a fractional receipt is refused, and a
// corrected receipt moves stock by exactly the difference.
TEST_F(CatalogueStockTest, FractionalReceiptsAreRefusedAndCorrectionsMoveTheDifference) {
  Product gold = NewProduct("GOLD", 0);
  ProductInventory receipt;
  receipt.ProductID = gold.wcsuid;
  receipt.Quantity = 2.499;  // would be stored as 2.50
  std::string message;
  // The refusal writes no row, so the receipt table stays empty.
  EXPECT_EQ(ProductInventory::Save(db, receipt, message), 0);
  EXPECT_EQ(message, "Quantity must be a whole number");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ProductInventory"), "0");
  receipt.Quantity = 2.001;  // stored as 2.00
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stock(gold.wcsuid), 2);
  // Correcting 2 to 5 moves the count by the difference of 3, reaching 5. The later 0.5 is refused
  // and the count stays at 5.
  receipt.Quantity = 5;
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_DOUBLE_EQ(Stock(gold.wcsuid), 5);
  receipt.Quantity = 0.5;
  EXPECT_EQ(ProductInventory::Save(db, receipt, message), 0);
  EXPECT_DOUBLE_EQ(Stock(gold.wcsuid), 5);
}

TEST_F(CatalogueStockTest, AddOnGroupsAreRenamedAndDeletedWithinTheirSet) {
  // Each row added here starts single-select, so the rename's change to "Y" is visible.
  auto add = [&](const std::string& set, const std::string& group, const std::string& name) {
    ProductAddOn a;
    a.ProductAddOnName = set;
    a.GroupName = group;
    a.AddOnName = name;
    a.IsMultiSelect = "N";
    std::string message;
    EXPECT_EQ(record::Save(db, a, message), 1) << message;
  };
  add("Pizza", "Size", "Small");
  add("Pizza", "Size", "Large");
  add("Pizza", "Crust", "Thin");
  add("Pasta", "Size", "Small");
  std::string message;
  // Renaming Size in Pizza with the flag true renames both Pizza Size rows and makes them
  // multi-select. Pizza's Crust group and Pasta's Size group, the same group name in another set,
  // keep their values.
  EXPECT_EQ(ProductAddOn::RenameGroup(db, "Pizza", "Size", "Pizza's size", true, message), 1);
  EXPECT_EQ(Rows(db,
                 "SELECT ProductAddOnName, GroupName, IsMultiSelect FROM ProductAddOn ORDER BY "
                 "NativeID"),
            (std::vector<std::string>{"Pizza|Pizza's size|Y", "Pizza|Pizza's size|Y",
                                      "Pizza|Crust|N", "Pasta|Size|N"}));
  // A blank new group name is refused with the same message a save gives for a blank group.
  EXPECT_EQ(ProductAddOn::RenameGroup(db, "Pizza", "Crust", "", false, message), 0);
  EXPECT_EQ(message, "Group Name is not set");

  // Deleting the group soft-deletes its two rows. LoadAll then returns only the two live rows, in
  // the order they were added, and two rows hold isactive 'N'.
  EXPECT_EQ(ProductAddOn::DeleteGroup(db, "Pizza", "Pizza's size", message), 1);
  std::vector<ProductAddOn> live = record::LoadAll<ProductAddOn>(db);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].GroupName, "Crust");
  EXPECT_EQ(live[1].ProductAddOnName, "Pasta");
  EXPECT_EQ(Scalar("SELECT count(*) FROM ProductAddOn WHERE isactive='N'"), "2");
}

}  // namespace
