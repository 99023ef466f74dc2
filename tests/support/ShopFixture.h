// A small shop for the money and stock rules: two customers and the walk-in,
// a ring with ten in stock, a watch sold by serial number (two units), the
// cash, card and gift-card tenders, and a gift certificate worth 25.
//
// The sale and payment tests stand at the counter instead (SetUpCounter): the
// database as the schema pass leaves it, with the same two customers, and the
// goods, tenders and taxes each of them sets out for itself.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"
#include "support/AllOrNothing.h"
#include "support/TemplateDatabase.h"
#include "support/TestSupport.h"

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::OpenFromTemplate(db, folder.File("shop.db"), "shop", Declare));
    ASSERT_NO_FATAL_FAILURE(AddPeople());
    ASSERT_NO_FATAL_FAILURE(AddGoods());
    ASSERT_NO_FATAL_FAILURE(AddTenders());
    ASSERT_NO_FATAL_FAILURE(AddCertificate());
  }

  // The counter's shop on 13 December 2026: every table, the cash and
  // gift-card methods the schema pass seeds, and the two customers.
  void SetUpCounter() {
    clock.Set({2026, 12, 13, 10, 0, 0, 0});
    ASSERT_TRUE(testsupport::OpenUpgraded(db, folder.File("shop.db")));
    AddPeople();
  }

  void AddPeople() {
    ann = AddCustomer("Ann Lee");
    bob = AddCustomer("Bob Stone");
  }
  void AddGoods() {
    ring = AddProduct("RING", 10);
    watch = AddProduct("WATCH", 0);
    for (const char* serial : {"SN-1", "SN-2"}) {
      ProductPart unit;
      unit.ProductID = watch;
      unit.SerialNumber = serial;
      unit.IsInStock = "Y";
      ASSERT_EQ(record::Save(db, unit, message), 1) << message;
    }
  }
  void AddTenders() {
    for (const char* type : {"Cash", "CreditCard", "GiftCard"}) {
      PaymentMethod m;
      m.PaymentType = type;
      m.Name = std::string(type) + " tender";
      ASSERT_EQ(record::Save(db, m, message), 1) << message;
    }
  }
  // Ann's gift certificate GC-25, worth 25.
  void AddCertificate() {
    GiftCertificate g;
    g.CertificateNumber = "GC-25";
    g.CustomerID = ann;
    g.IssuedToName = "Ann";
    g.PurchaseValue = 25;
    g.Value = 25;
    ASSERT_EQ(record::Save(db, g, message), 1) << message;
  }

  static void Declare(wcsDatabase& d) {
    record::Declare<Customer>(d);
    record::Declare<Product>(d);
    record::Declare<ProductPart>(d);
    record::Declare<ProductInventory>(d);
    record::Declare<InventoryAdjustment>(d);
    record::Declare<PaymentMethod>(d);
    record::Declare<OrderHeader>(d);
    record::Declare<OrderDetail>(d);
    record::Declare<OrderDetailAddOn>(d);
    record::Declare<OrderPayment>(d);
    record::Declare<GiftCertificate>(d);
    record::Declare<Refund>(d);
    record::Declare<Returns>(d);
    record::Declare<Layaway>(d);
    record::Declare<OrderFullfilment>(d);
  }

  std::string AddCustomer(const std::string& name) {
    Customer c;
    c.Name = name;
    EXPECT_EQ(Customer::Save(db, c, message), 1) << message;
    return c.wcsuid;
  }
  std::string AddProduct(const std::string& sku, double stock) {
    Product p;
    p.Sku = sku;
    p.Name = sku;
    p.CategoryID = "CAT";
    p.InitialInventory = stock;
    EXPECT_EQ(record::Save(db, p, message), 1) << message;
    return p.wcsuid;
  }
  // A product on the shelves of the counter, five in stock unless said.
  std::string AddProduct(const std::string& sku, const std::string& name, double price,
                         const std::string& category = "CAT", double stock = 5) {
    Product p;
    p.Sku = sku;
    p.Name = name;
    p.Price = price;
    p.CategoryID = category;
    p.InitialInventory = stock;
    EXPECT_EQ(record::Save(db, p, message), 1) << message;
    return p.wcsuid;
  }
  // The shop's tax rates, in percent.
  void AddTaxRate(const std::string& tax1, const std::string& tax2 = "0") {
    TaxRate rate;
    rate.Tax1Rate = tax1;
    rate.Tax2Rate = tax2;
    rate.Tax3Rate = "0";
    ASSERT_EQ(TaxRate::Save(db, rate, message), 1) << message;
  }

  static OrderDetail Line(const std::string& product, double quantity, double price,
                          double rate1 = 0, const std::string& itemType = "SALE") {
    OrderDetail line;
    line.ItemType = itemType;
    line.ProductID = product;
    line.Name = "Line";
    line.OrderQuantity = quantity;
    line.UnitPrice = price;
    line.Tax1Rate = rate1;
    return line;
  }
  static OrderPayment Payment(const std::string& type, double amount,
                              const std::string& reference = "") {
    OrderPayment p;
    p.PaymentType = type;
    p.PaymentAmount = amount;
    p.PaymentReferenceNo = reference;
    p.PaymentDate = "20260402";
    return p;
  }
  OrderHeader Order(const std::string& customer, std::vector<OrderDetail> lines,
                    std::vector<OrderPayment> payments = {}) {
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = customer;
    order.Lines = std::move(lines);
    order.Payments = std::move(payments);
    return order;
  }
  int Save(OrderHeader& order, bool payments = true) {
    message = "?";
    return OrderHeader::Save(db, order, payments, message, context);
  }

  std::string Value(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    return cursor.Next() ? cursor.Get(size_t{0}) : "<none>";
  }
  double Stock(const std::string& product) {
    return text::ToDouble(
        Value("SELECT CurrentInventory FROM Product WHERE wcsuid='" + product + "'"));
  }
  double Balance(const std::string& customer) {
    return text::ToDouble(
        Value("SELECT COALESCE(Balance,0) FROM Customer WHERE wcsuid='" + customer + "'"));
  }
  std::string InStock(const std::string& serial) {
    return Value("SELECT IsInStock FROM ProductPart WHERE SerialNumber='" + serial + "'");
  }

  TempFolder folder;
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  wcsDatabase db;
  OrderSaveContext context{"E1", false};
  std::string message;
  std::string ann, bob, ring, watch;
};
