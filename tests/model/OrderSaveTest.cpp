// The order save with its stock and balance effects, loading an order with
// its lines, status changes and the payments total.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "support/TemplateDatabase.h"
#include "support/TestSupport.h"

namespace {

class OrderSaveTest : public ::testing::Test {
 protected:
  // SetUp declares every record type an order save touches before opening the database from the
  // "orders" template; the ASSERT stops the test before any seeding if the open fails.
  void SetUp() override {
    ASSERT_TRUE(
        testsupport::OpenFromTemplate(db, folder.File("shop.db"), "orders", [](wcsDatabase& d) {
          record::Declare<Customer>(d);
          record::Declare<Product>(d);
          record::Declare<ProductPart>(d);
          record::Declare<PaymentMethod>(d);
          record::Declare<OrderHeader>(d);
          record::Declare<OrderDetail>(d);
          record::Declare<OrderDetailAddOn>(d);
          record::Declare<OrderPayment>(d);
          record::Declare<Refund>(d);
          record::Declare<GiftCertificate>(d);
        }));
    // Ann is the customer of every order built by NewOrder; Bob only receives the order moved to
    // him in the resave test.
    ann = AddCustomer("Ann's Bakery");
    bob = AddCustomer("Bob Stone");
    // This customer is inserted through plain SQL with a fixed key and a zero balance, so the
    // walk-in test can read that balance back by the key.
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO Customer (wcsuid,locationid,isactive,Name,Balance) "
                            "VALUES ('99999999','1','Y','Walk-in','0')"),
              1);
    // The arguments are starting stock, product cost and commission rate: ten rings costing 4.25
    // (the cost later copied onto a ring line), five chains, and no counted watches, since watches
    // are tracked through their serial units below.
    ring = AddProduct("RING", 10, 4.25, 2.5);
    chain = AddProduct("CHAIN", 5, 1, 0.005);
    watch = AddProduct("WATCH", 0, 80, 5);
    AddUnit(watch, "SN-1");
    AddUnit(watch, "SN-2");
    AddMethod("Cash", "Cash Drawer");
    AddMethod("CreditCard", "Visa/MC");
  }

  // Returns the key the save assigns to the new customer; EXPECT rather than ASSERT lets a helper
  // that returns a value keep going after a failure.
  std::string AddCustomer(const std::string& name) {
    Customer c;
    c.Name = name;
    std::string why;
    EXPECT_EQ(Customer::Save(db, c, why), 1) << why;
    return c.wcsuid;
  }
  std::string AddProduct(const std::string& sku, double stock, double cost, double commission) {
    Product p;
    p.Sku = sku;
    p.Name = sku;
    p.CategoryID = "CAT";
    p.InitialInventory = stock;
    p.ProductCost = cost;
    p.CommissionRate = commission;
    std::string why;
    EXPECT_EQ(record::Save(db, p, why), 1) << why;
    return p.wcsuid;
  }
  void AddUnit(const std::string& product, const std::string& serial) {
    ProductPart unit;
    unit.ProductID = product;
    unit.SerialNumber = serial;
    unit.IsInStock = "Y";
    std::string why;
    EXPECT_EQ(record::Save(db, unit, why), 1) << why;
  }
  void AddMethod(const std::string& type, const std::string& name) {
    PaymentMethod m;
    m.PaymentType = type;
    m.Name = name;
    std::string why;
    EXPECT_EQ(record::Save(db, m, why), 1) << why;
  }

  // The rate is a percentage, as the worked totals show: rate1 = 5 on 2 × 10 gives a tax of 1.00.
  // The item type defaults to "SALE"; "RETURN" makes the line move stock and balance the other
  // way.
  static OrderDetail Line(const std::string& product, double quantity, double price, double rate1,
                          const std::string& itemType = "SALE") {
    OrderDetail line;
    line.ItemType = itemType;
    line.ProductID = product;
    line.OrderQuantity = quantity;
    line.UnitPrice = price;
    line.Tax1Rate = rate1;
    return line;
  }
  // A payment carries only a type and an amount; the save fills in its order, customer, employee,
  // date and method name.
  static OrderPayment Payment(const std::string& type, double amount) {
    OrderPayment p;
    p.PaymentType = type;
    p.PaymentAmount = amount;
    return p;
  }

  // Two rings at 10 with 5 % tax (21.00) and a chain at 3.50 with a gift wrap
  // of 1.00 and 8 % tax (4.86): 25.86, of which 20 are paid.
  OrderHeader NewOrder() {
    // Total: 2 × 10 = 20 plus 5 % = 21.00, and (3.50 + 1.00 add-on) = 4.50 plus 8 % (0.36) = 4.86,
    // giving 25.86. The payments come to 15 + 5 = 20, which leaves 5.86 on Ann's balance.
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = ann;
    order.Lines.push_back(Line(ring, 2, 10, 5));
    order.Lines.back().Name = "Ring";
    OrderDetail chainLine = Line(chain, 1, 3.5, 8);
    chainLine.Name = "Chain";
    chainLine.EmployeeID = "E-7";
    chainLine.AddOnsPricePerUnit = 1;
    OrderDetailAddOn wrap;
    wrap.Description = "Gift wrap";
    wrap.Price = 1;
    chainLine.AddOns.push_back(wrap);
    order.Lines.push_back(chainLine);
    order.Payments = {Payment("Cash", 15), Payment("CreditCard", 5)};
    return order;
  }

  int Save(OrderHeader& order, bool payments = true) {
    // Presetting the message to "?" shows whether the save actually wrote one, since a successful
    // save is expected to leave it empty.
    message = "?";
    return OrderHeader::Save(db, order, payments, message, context);
  }

  // Collects the first column of every row as text. A cursor that fails to open is reported but
  // yields an empty list.
  std::vector<std::string> Column(const std::string& statement) {
    std::vector<std::string> values;
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    while (cursor.Next()) values.push_back(cursor.Get(size_t{0}));
    return values;
  }
  std::string Value(const std::string& statement) {
    std::vector<std::string> values = Column(statement);
    return values.empty() ? "<none>" : values.front();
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
  // Every statement that reaches the database from now on.
  std::vector<std::string>& Record() {
    // The hook stays installed until a test clears it with SetStatementHook({}). Returning true
    // lets every statement run, and the list keeps growing across calls because it is never
    // cleared here.
    db.SetStatementHook([this](std::string_view s, std::string&) {
      statements.emplace_back(s);
      return true;
    });
    return statements;
  }

  TempFolder folder;
  // The fixed clock sets "today" for the save, which is why fresh payments are dated 20260402.
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  wcsDatabase db;
  // The context supplies the employee put on lines and payments that have none, and the fulfilment
  // flag, which is off unless a test sets it.
  OrderSaveContext context{"E-LOGGED", false};
  std::string message;
  std::vector<std::string> statements;
  std::string ann, bob, ring, chain, watch;
};

// Checks a first save end to end: keys and totals on the in-memory order, then the reloaded
// header, lines, add-ons and payments, then stock and balance.
TEST_F(OrderSaveTest, ANewOrderIsStoredWithItsLinesAddOnsPaymentsAndEffects) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(message, "");
  ASSERT_FALSE(order.wcsuid.empty());
  EXPECT_FALSE(order.NativeID.empty());
  EXPECT_NEAR(order.OrderTotal, 25.86, 1e-9);
  EXPECT_NEAR(order.PaymentsTotal, 20, 1e-9);

  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, order.wcsuid), 1);
  EXPECT_EQ(stored.OrderStatus, "New");
  EXPECT_EQ(stored.OrderType, "DineIn");
  EXPECT_NEAR(stored.OrderTotal, 25.86, 1e-9);
  EXPECT_NEAR(stored.PaymentsTotal, 20, 1e-9);

  // The lines, in order, with what the save fills in.
  ASSERT_EQ(stored.Lines.size(), 2u);
  const OrderDetail& r = stored.Lines[0];
  const OrderDetail& c = stored.Lines[1];
  EXPECT_EQ(r.Name, "Ring");
  EXPECT_EQ(r.wcsuid, order.Lines[0].wcsuid);
  EXPECT_EQ(r.OrderID, order.wcsuid);
  EXPECT_EQ(r.CustomerID, ann);
  // The ring line had no employee and takes the logged-in one from the context, while the chain
  // keeps its own "E-7".
  EXPECT_EQ(r.EmployeeID, "E-LOGGED");
  EXPECT_EQ(c.EmployeeID, "E-7");
  EXPECT_NEAR(r.ShippedQuantity, 2, 1e-9);
  EXPECT_NEAR(r.ProductCost, 4.25, 1e-9);
  // 5 % of 2 × 10 gives 1.00. For the chain, 8 % of 3.50 + 1.00 gives 0.36, so the add-on price is
  // taxed with its line.
  EXPECT_NEAR(r.Tax1Amount, 1, 1e-9);
  EXPECT_NEAR(c.Tax1Amount, 0.36, 1e-9);
  // The chain's commission (0.01 once stored on the product) is written as "0".
  EXPECT_EQ(Column("SELECT CommissionRate FROM OrderDetail ORDER BY NativeID"),
            (std::vector<std::string>{"2.5", "0"}));

  // The add-on hangs under its line's new key.
  ASSERT_EQ(c.AddOns.size(), 1u);
  EXPECT_EQ(c.AddOns[0].Description, "Gift wrap");
  EXPECT_EQ(c.AddOns[0].OrderID, order.wcsuid);
  EXPECT_EQ(c.AddOns[0].OrderDetailID, c.wcsuid);
  EXPECT_TRUE(r.AddOns.empty());

  // The payments, dated today, named after their methods.
  ASSERT_EQ(stored.Payments.size(), 2u);
  for (const OrderPayment& p : stored.Payments) {
    EXPECT_EQ(p.OrderID, order.wcsuid);
    EXPECT_EQ(p.CustomerID, ann);
    EXPECT_EQ(p.PaymentDate, "20260402");
    EXPECT_EQ(p.EmployeeID, "E-LOGGED");
  }
  EXPECT_EQ(stored.Payments[0].PaymentMethodName, "Cash Drawer");
  EXPECT_EQ(stored.Payments[1].PaymentMethodName, "Visa/MC");

  // Stock out by the quantities; the balance up by the lines, down by the
  // payments.
  EXPECT_NEAR(Stock(ring), 8, 1e-9);
  EXPECT_NEAR(Stock(chain), 4, 1e-9);
  // 25.86 charged less the 20 paid gives 5.86.
  EXPECT_NEAR(Balance(ann), 5.86, 1e-9);
}

TEST_F(OrderSaveTest, EmptyTypeAndStatusTakeTheirDefaults) {
  // Each row gives the type and status passed in, followed by what both the in-memory order and
  // the stored row must hold: an empty type becomes "DineIn" and an empty status becomes "New",
  // while given values are kept.
  struct {
    const char* type;
    const char* status;
    const char* storedType;
    const char* storedStatus;
  } cases[] = {{"", "", "DineIn", "New"},
               {"Pickup", "", "Pickup", "New"},
               {"", "Settled", "DineIn", "Settled"},
               {"Delivery", "New", "Delivery", "New"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.status);
    OrderHeader order = NewOrder();
    order.OrderType = c.type;
    order.OrderStatus = c.status;
    ASSERT_EQ(Save(order), 1) << message;
    EXPECT_EQ(order.OrderType, c.storedType);
    EXPECT_EQ(order.OrderStatus, c.storedStatus);
    OrderHeader stored;
    ASSERT_EQ(record::LoadByWcsuid(db, stored, order.wcsuid), 1);
    EXPECT_EQ(stored.OrderType, c.storedType);
    EXPECT_EQ(stored.OrderStatus, c.storedStatus);
  }
}

// Resaving replaces the lines and add-ons with new keys but keeps the header key. Stock and
// balance must move only by the difference from what was stored before.
TEST_F(OrderSaveTest, ResavingGivesNewKeysAndMovesStockAndBalanceOnlyByTheChanges) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  const std::string key = order.wcsuid;
  const std::string firstLine = order.Lines[0].wcsuid;
  const std::string firstAddOn = order.Lines[1].AddOns[0].wcsuid;

  // Saved again unchanged: new line and add-on keys, the same effects. The
  // stored payments stay as they are, so the balance does not drop by them a
  // second time.
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(order.wcsuid, key);
  EXPECT_NE(order.Lines[0].wcsuid, firstLine);
  EXPECT_NE(order.Lines[1].AddOns[0].wcsuid, firstAddOn);
  EXPECT_EQ(order.Lines[1].AddOns[0].OrderDetailID, order.Lines[1].wcsuid);
  EXPECT_EQ(Column("SELECT wcsuid FROM OrderDetail ORDER BY NativeID"),
            (std::vector<std::string>{order.Lines[0].wcsuid, order.Lines[1].wcsuid}));
  EXPECT_EQ(Value("SELECT count(*) FROM OrderDetailAddOn"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "2");
  EXPECT_NEAR(Stock(ring), 8, 1e-9);
  EXPECT_NEAR(Stock(chain), 4, 1e-9);
  EXPECT_NEAR(Balance(ann), 5.86, 1e-9);

  // A stored order loaded and saved again changes nothing either, the day
  // its payments were received included.
  clock.Set({2026, 4, 5, 9, 0, 0, 0});
  OrderHeader loaded;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, loaded, key), 1);
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_NEAR(Balance(ann), 5.86, 1e-9);
  EXPECT_EQ(Column("SELECT DISTINCT PaymentDate FROM OrderPayment"),
            std::vector<std::string>{"20260402"});

  // One more ring and another customer: the old lines and payments are taken
  // back from Ann, the new ones charged to Bob (31.50 + 4.86 − 20).
  loaded.Lines[0].OrderQuantity = 3;
  loaded.CustomerID = bob;
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_NEAR(Stock(ring), 7, 1e-9);
  EXPECT_NEAR(Stock(chain), 4, 1e-9);
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  EXPECT_NEAR(Balance(bob), 16.36, 1e-9);
  EXPECT_EQ(Column("SELECT DISTINCT CustomerID FROM OrderDetail"), std::vector<std::string>{bob});
  EXPECT_EQ(Column("SELECT DISTINCT CustomerID FROM OrderPayment"), std::vector<std::string>{bob});
}

TEST_F(OrderSaveTest, SavedWithoutPaymentsTheStoredPaymentsStay) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  // These new in-memory payments must not reach the table when the save is told to skip payments,
  // so the stored 15 and 5 and the 5.86 balance must stay.
  order.Payments = {Payment("Cash", 25.86)};
  ASSERT_EQ(Save(order, false), 1) << message;
  EXPECT_EQ(Column("SELECT PaymentAmount FROM OrderPayment ORDER BY NativeID"),
            (std::vector<std::string>{"15", "5"}));
  EXPECT_NEAR(Balance(ann), 5.86, 1e-9);
  // PaymentsTotal is the sum of the order's payment sequence.
  EXPECT_EQ(Value("SELECT PaymentsTotal FROM OrderHeader"), "25.86");
}

TEST_F(OrderSaveTest, ReturnLinesAndSerializedUnitsMoveStockTheirWay) {
  // A returned ring (−10 − 0.50 tax = −10.50) and a sold watch at 100 with no tax give a total of
  // 89.50.
  OrderHeader order;
  order.OrderDate = "20260402";
  order.CustomerID = ann;
  order.Lines.push_back(Line(ring, 1, 10, 5, "RETURN"));
  order.Lines.push_back(Line(watch, 1, 100, 0));
  order.Lines.back().SerialNumber = "SN-1";
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_NEAR(order.OrderTotal, 89.5, 1e-9);
  EXPECT_NEAR(Stock(ring), 11, 1e-9);  // the returned ring is back
  EXPECT_EQ(InStock("SN-1"), "N");     // the sold watch is out
  EXPECT_EQ(InStock("SN-2"), "Y");
  EXPECT_NEAR(Stock(watch), 0, 1e-9);  // a serialized product's count stays
  EXPECT_NEAR(Balance(ann), 89.5, 1e-9);

  // Saved again: the unit stays sold.
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(InStock("SN-1"), "N");
  EXPECT_NEAR(Stock(ring), 11, 1e-9);
  EXPECT_NEAR(Balance(ann), 89.5, 1e-9);

  // Another unit sold instead: the first one is back in stock.
  order.Lines[1].SerialNumber = "SN-2";
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(InStock("SN-1"), "Y");
  EXPECT_EQ(InStock("SN-2"), "N");

  // A watch returned on another order comes back in stock.
  OrderHeader back;
  back.OrderDate = "20260403";
  back.CustomerID = ann;
  back.Lines.push_back(Line(watch, 1, 100, 0, "RETURN"));
  back.Lines.back().SerialNumber = "SN-2";
  ASSERT_EQ(Save(back), 1) << message;
  EXPECT_EQ(InStock("SN-2"), "Y");
  // The returned watch credits 100, so 89.50 − 100 = −10.50.
  EXPECT_NEAR(Balance(ann), -10.5, 1e-9);
}

TEST_F(OrderSaveTest, TheWalkInCustomerIsNeverCharged) {
  OrderHeader order = NewOrder();
  order.CustomerID = Customer::kWalkInKey;
  // All statements are captured so the test can show that no balance update was even attempted,
  // rather than only checking that the balance stayed at zero.
  std::vector<std::string>& seen = Record();
  ASSERT_EQ(Save(order), 1) << message;
  db.SetStatementHook({});
  for (const std::string& s : seen)
    EXPECT_EQ(s.find("Customer set Balance"), std::string::npos) << s;
  EXPECT_EQ(Value("SELECT Balance FROM Customer WHERE wcsuid='99999999'"), "0");
  // Stock still moves for the walk-in customer; only the balance is left untouched.
  EXPECT_NEAR(Stock(ring), 8, 1e-9);
}

// Each invalid order must be rejected with its message before anything is written, whether it is
// new or already stored.
TEST_F(OrderSaveTest, ARefusedOrderWritesNothing) {
  OrderHeader saved = NewOrder();
  ASSERT_EQ(Save(saved), 1) << message;
  struct Case {
    const char* what;
    void (*change)(OrderHeader&);
    const char* message;
  };
  const Case cases[] = {
      {"short date", [](OrderHeader& o) { o.OrderDate = "2026042"; }, "Invalid Order Date"},
      {"no customer", [](OrderHeader& o) { o.CustomerID = ""; }, "CustomerID not set"},
      {"a payment below one cent", [](OrderHeader& o) { o.Payments[1].PaymentAmount = 0.004; },
       "Payment amount cannot be zero"},
      {"a payment without a type", [](OrderHeader& o) { o.Payments[0].PaymentType = ""; },
       "Payment Type is not set"},
      {"a payment with a bad date", [](OrderHeader& o) { o.Payments[0].PaymentDate = "2026042"; },
       "Payment date is invalid"},
  };
  // The lines, balances, stock and payments as stored.
  auto stored = [&] {
    std::vector<std::string> all;
    for (const char* query : {"SELECT wcsuid FROM OrderDetail ORDER BY wcsuid",
                              "SELECT Balance FROM Customer ORDER BY wcsuid",
                              "SELECT CurrentInventory FROM Product ORDER BY wcsuid",
                              "SELECT wcsuid FROM OrderPayment ORDER BY wcsuid"}) {
      for (const std::string& value : Column(query)) all.push_back(value);
      all.push_back("/");
    }
    return all;
  };
  // A snapshot of the lines, balances, stock and payments, compared after every rejected save.
  const std::vector<std::string> before = stored();
  for (const bool existing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (existing ? " (stored order)" : " (new order)"));
      OrderHeader order = existing ? saved : NewOrder();
      // Raising the ring quantity means that any partial write would show up as a stock or balance
      // change in the snapshot.
      order.Lines[0].OrderQuantity = 5;
      c.change(order);
      // This copy checks that a refused save leaves the order's keys and defaults as they were, so
      // the type stays empty and is not defaulted.
      const OrderHeader given = order;
      EXPECT_EQ(Save(order), 0);
      EXPECT_EQ(message, c.message);
      EXPECT_EQ(order.wcsuid, given.wcsuid);
      EXPECT_EQ(order.Lines[0].wcsuid, given.Lines[0].wcsuid);
      EXPECT_EQ(order.OrderType, given.OrderType);
      EXPECT_EQ(Value("SELECT count(*) FROM OrderHeader"), "1");
      EXPECT_EQ(stored(), before);
    }
  }
}

// The hook fails the second payment insert partway through the save. The save must then return 0
// with the hook's error, leave no header row, and clear every key it had handed to the in-memory
// order.
TEST_F(OrderSaveTest, AfterAFailedSaveTheRecordIsAsItWasAndARetrySaves) {
  OrderHeader order = NewOrder();
  // The second payment cannot be written.
  int payments = 0;
  db.SetStatementHook([&](std::string_view s, std::string& error) {
    if (s.rfind("INSERT INTO OrderPayment", 0) == 0 && ++payments == 2) {
      error = "disk I/O error";
      return false;
    }
    return true;
  });
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message, "disk I/O error");
  EXPECT_EQ(order.wcsuid, "");
  EXPECT_EQ(order.Lines[0].wcsuid, "");
  EXPECT_EQ(order.Lines[0].OrderID, "");
  EXPECT_EQ(order.Payments[0].wcsuid, "");
  db.SetStatementHook({});
  EXPECT_EQ(Value("SELECT count(*) FROM OrderHeader"), "0");
  // A retry of the same object then saves fully, and the balance moves only once, to 5.86, with no
  // leftover from the failed attempt.
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Value("SELECT count(*) FROM OrderHeader"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderDetail"), "2");
  EXPECT_NEAR(Balance(ann), 5.86, 1e-9);
}

// The header is deleted behind the save's back. Resaving must then write nothing and report no
// message: stock stays at 8 and the two old lines remain.
TEST_F(OrderSaveTest, AnOrderWhoseRowIsGoneIsNotWrittenAgain) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(db.ExecuteSQL("DELETE FROM OrderHeader"), 1);
  order.Lines[0].OrderQuantity = 4;
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message, "");
  EXPECT_NEAR(Stock(ring), 8, 1e-9);
  EXPECT_EQ(Value("SELECT count(*) FROM OrderDetail"), "2");
}

// With the fulfilment flag set, lines are stored with a shipped quantity of 0 instead of their
// ordered quantity.
TEST_F(OrderSaveTest, WithTheFulfilmentFlagLinesAreNotShippedAtSave) {
  context.fulfilmentFlag = true;
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Column("SELECT ShippedQuantity FROM OrderDetail ORDER BY NativeID"),
            (std::vector<std::string>{"0", "0"}));
}

// The apostrophes in the note, reference, line name and payment reference must round-trip
// unchanged.
TEST_F(OrderSaveTest, TextsWithQuotesAreStoredIntact) {
  OrderHeader order = NewOrder();
  order.OrderNote = "Don't ring; it's a surprise";
  order.ReferenceID = "T'7";
  order.ReferenceType = "Table";
  order.Lines[0].Name = "Chef's ring";
  order.Payments[0].PaymentReferenceNo = "No. '12'";
  ASSERT_EQ(Save(order), 1) << message;
  OrderHeader stored;
  // The lookup passes "table" in lower case against the stored "Table" and is expected to find the
  // order anyway.
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, OrderHeader::FindByReference(db, "T'7", "table")),
            1);
  EXPECT_EQ(stored.OrderNote, "Don't ring; it's a surprise");
  EXPECT_EQ(stored.Lines[0].Name, "Chef's ring");
  EXPECT_EQ(stored.Payments[0].PaymentReferenceNo, "No. '12'");
}

// A failed load must leave the target empty, not holding the copy of the order it started with.
TEST_F(OrderSaveTest, AnOrderThatCannotBeReadLoadsAsNothing) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  OrderHeader loaded = order;
  EXPECT_EQ(OrderHeader::LoadByWcsuid(db, loaded, "missing"), 0);
  EXPECT_EQ(loaded.wcsuid, "");
  EXPECT_TRUE(loaded.Lines.empty());
  // A header whose lines cannot be read is not handed out without them,
  // where saving it again would drop them.
  db.SetStatementHook([](std::string_view s, std::string& error) {
    if (s.find("FROM OrderDetail ") == std::string_view::npos) return true;
    error = "database is locked";
    return false;
  });
  EXPECT_EQ(OrderHeader::LoadByWcsuid(db, loaded, order.wcsuid), 0);
  EXPECT_EQ(loaded.wcsuid, "");
}

// ---------------------------------------------------------------- status

TEST_F(OrderSaveTest, StatusChangesAndTheVoidRules) {
  // Issues a certificate worth 25 to Ann and returns its key. The message field doubles as the
  // save's error text.
  auto certificate = [&](const std::string& number) {
    GiftCertificate g;
    g.CertificateNumber = number;
    g.CustomerID = ann;
    g.IssuedToName = "Ann";
    g.PurchaseValue = 25;
    g.Value = 25;
    EXPECT_EQ(record::Save(db, g, message), 1) << message;
    return g.wcsuid;
  };
  auto giftLine = [&](const std::string& certificateKey) {
    OrderDetail line = Line("", 1, 25, 0);
    line.Sku = "giftcard";
    line.GiftCertificateID = certificateKey;
    return line;
  };
  const std::string unused = certificate("GC-1");
  const std::string used = certificate("GC-2");
  // The order sells both certificates on top of NewOrder's 25.86, for a total of 75.86. With the
  // extra 55.86 in cash the payments also come to 20 + 55.86 = 75.86.
  OrderHeader order = NewOrder();
  order.ReferenceID = "T7";
  order.ReferenceType = "Table";
  order.Lines.push_back(giftLine(unused));
  order.Lines.push_back(giftLine(used));
  // Paid in full (25.86 and the two certificates), as settling needs.
  order.Payments.push_back(Payment("Cash", 55.86));
  ASSERT_EQ(Save(order), 1) << message;
  // The second certificate already paid for another order.
  OrderHeader other = NewOrder();
  other.Payments = {Payment("GiftCard", 5)};
  other.Payments[0].PaymentReferenceNo = "GC-2";
  ASSERT_EQ(Save(other), 1) << message;

  auto status = [&] {
    return Value("SELECT OrderStatus FROM OrderHeader WHERE wcsuid='" + order.wcsuid + "'");
  };
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 1);
  EXPECT_EQ(status(), "Settled");

  // The status it has already: success, nothing written.
  std::vector<std::string>& seen = Record();
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "settled"), 1);
  for (const std::string& s : seen) EXPECT_EQ(s.rfind("SELECT", 0), 0u) << s;
  db.SetStatementHook({});

  // The sale of a certificate that paid for something is not voided ...
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 0);
  EXPECT_EQ(status(), "Settled");
  // ... until what it paid for is voided itself.
  EXPECT_EQ(OrderHeader::SetStatus(db, other.wcsuid, "Voided"), 1);
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 1);
  EXPECT_EQ(status(), "Voided");
  // Voiding clears both the reference ID and the reference type, so the concatenation is just the
  // separator and the table lookup finds nothing.
  EXPECT_EQ(Value("SELECT ReferenceID || '/' || ReferenceType FROM OrderHeader WHERE wcsuid='" +
                  order.wcsuid + "'"),
            "/");
  EXPECT_EQ(OrderHeader::FindByReference(db, "T7", "Table"), "");
  GiftCertificate g;
  EXPECT_EQ(record::LoadByWcsuid(db, g, unused), 0);  // sold on the voided order: gone
  EXPECT_EQ(record::LoadByWcsuid(db, g, used), 1);    // used as tender: stays

  // Nothing leaves "Voided".
  for (const char* next : {"New", "Settled", "Voided"}) {
    SCOPED_TRACE(next);
    EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, next), 0);
    EXPECT_EQ(status(), "Voided");
  }
  // An unknown order and an empty status are both refused.
  EXPECT_EQ(OrderHeader::SetStatus(db, "missing", "Settled"), 0);
  EXPECT_EQ(OrderHeader::SetStatus(db, other.wcsuid, ""), 0);
}

// The certificate sold on the order cannot be deleted, so the void must fail as a whole: the
// status stays "New" and the reference "T7" stays as well.
TEST_F(OrderSaveTest, AVoidThatCannotDeleteItsCertificateChangesNothing) {
  GiftCertificate g;
  g.CertificateNumber = "GC-9";
  g.CustomerID = ann;
  g.IssuedToName = "Ann";
  g.PurchaseValue = 25;
  ASSERT_EQ(record::Save(db, g, message), 1) << message;
  OrderHeader order = NewOrder();
  order.ReferenceID = "T7";
  order.Lines.push_back(Line("", 1, 25, 0));
  order.Lines.back().Sku = "giftcard";
  order.Lines.back().GiftCertificateID = g.wcsuid;
  ASSERT_EQ(Save(order), 1) << message;
  db.SetStatementHook([](std::string_view s, std::string& error) {
    if (s.rfind("DELETE FROM GiftCertificate", 0) != 0) return true;
    error = "disk full";
    return false;
  });
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 0);
  db.SetStatementHook({});
  EXPECT_EQ(Value("SELECT OrderStatus || '/' || ReferenceID FROM OrderHeader"), "New/T7");
  EXPECT_EQ(record::LoadByWcsuid(db, g, g.wcsuid), 1);
}

// The total is recomputed from the stored payments of this order only: 15 + 5 + 5.50 = 25.50,
// which ignores both the payment saved for another order and any in-memory list. An unknown or
// empty key returns 0.
TEST_F(OrderSaveTest, ThePaymentsTotalIsRecomputedFromTheStoredPayments) {
  OrderHeader order = NewOrder();
  ASSERT_EQ(Save(order), 1) << message;
  OrderPayment extra = Payment("Check", 5.5);
  extra.OrderID = order.wcsuid;
  extra.PaymentDate = "20260403";
  ASSERT_EQ(record::Save(db, extra, message), 1) << message;
  OrderPayment elsewhere = extra;
  elsewhere.wcsuid.clear();
  elsewhere.OrderID = "another order";
  ASSERT_EQ(record::Save(db, elsewhere, message), 1) << message;
  EXPECT_EQ(OrderHeader::UpdatePaymentsTotal(db, order.wcsuid), 1);
  EXPECT_EQ(Value("SELECT PaymentsTotal FROM OrderHeader"), "25.5");
  EXPECT_EQ(OrderHeader::UpdatePaymentsTotal(db, "missing"), 0);
  EXPECT_EQ(OrderHeader::UpdatePaymentsTotal(db, ""), 0);
}

}  // namespace
