// Every all-or-nothing write of the orders and payments tables, failed at
// each of its statements in turn: the database must be exactly as before
// every time, and the write must succeed once no statement fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "support/AllOrNothing.h"
#include "support/TemplateDatabase.h"
#include "support/TestSupport.h"

namespace {

// The fixture behind both tests. SetUp builds the database from a template whose lambda declares
// every record type the order, quote, refund and fulfilment writes touch. It then seeds customers,
// products, serial units, payment methods and one gift certificate, all in a single transaction
// that must commit.
class OrderSaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::OpenFromTemplate(db, folder.File("shop.db"), "orderfailures",
                                              [](wcsDatabase& d) {
                                                record::Declare<Customer>(d);
                                                record::Declare<Product>(d);
                                                record::Declare<ProductPart>(d);
                                                record::Declare<PaymentMethod>(d);
                                                record::Declare<OrderHeader>(d);
                                                record::Declare<OrderDetail>(d);
                                                record::Declare<OrderDetailAddOn>(d);
                                                record::Declare<OrderPayment>(d);
                                                record::Declare<GiftCertificate>(d);
                                                record::Declare<Refund>(d);
                                                record::Declare<OrderFullfilment>(d);
                                                record::Declare<QuoteHeader>(d);
                                                record::Declare<QuoteDetail>(d);
                                                record::Declare<QuoteDetailAddOn>(d);
                                              }));
    // The seeding is wrapped in one transaction committed at the end of SetUp, so a failed assert
    // leaves no half-seeded commit behind.
    db.BeginTransaction();
    for (const char* name : {"Ann Lee", "Bob Stone"}) {
      Customer c;
      c.Name = name;
      ASSERT_EQ(Customer::Save(db, c, message), 1) << message;
      // Keys are kept in seeding order. customers[0] (Ann Lee) owns the orders and the
      // certificate, and customers[1] is the customer the changed order is moved to.
      customers.push_back(c.wcsuid);
    }
    for (int i = 0; i < 4; ++i) {
      Product p;
      p.Sku = "SKU-" + std::to_string(i);
      p.Name = "Product " + std::to_string(i);
      p.CategoryID = "CAT";
      p.InitialInventory = 100;
      // Each product gets its own cost and commission: product i costs 2 + i and has rate i, so
      // product 3 costs 5 at rate 3.
      p.ProductCost = 2 + i;
      p.CommissionRate = i;
      ASSERT_EQ(record::Save(db, p, message), 1) << message;
      products.push_back(p.wcsuid);
    }
    for (const char* serial : {"SN-1", "SN-2"}) {
      ProductPart unit;
      unit.ProductID = products[3];
      unit.SerialNumber = serial;
      unit.IsInStock = "Y";
      ASSERT_EQ(record::Save(db, unit, message), 1) << message;
    }
    // These methods carry the two payment types RealisticOrder uses, Cash and CreditCard.
    for (const char* type : {"Cash", "CreditCard"}) {
      PaymentMethod m;
      m.PaymentType = type;
      m.Name = std::string(type) + " method";
      ASSERT_EQ(record::Save(db, m, message), 1) << message;
    }
    GiftCertificate g;
    g.CertificateNumber = "GC-1";
    g.CustomerID = customers[0];
    g.IssuedToName = "Ann";
    g.PurchaseValue = 25;
    ASSERT_EQ(record::Save(db, g, message), 1) << message;
    certificate = g.wcsuid;
    ASSERT_EQ(db.CommitTransaction(), 1);
  }

  // Twenty lines: sixteen sales of three products, two returns, a serialized
  // unit and a gift certificate; add-ons on three lines; two payments.
  OrderHeader RealisticOrder() {
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = customers[0];
    order.OrderNote = "Customer's order";
    order.ReferenceID = "T7";
    order.ReferenceType = "Table";
    order.GratuityAmount = 2;
    for (int i = 0; i < 20; ++i) {
      OrderDetail line;
      line.ItemType = i == 5 || i == 11 ? "RETURN" : "SALE";
      line.ProductID = products[i % 3];
      line.Name = "Line " + std::to_string(i);
      line.OrderQuantity = 1 + i % 3;
      line.UnitPrice = 4.5 + i;
      line.Tax1Rate = 7;
      line.Tax2Rate = 1;
      line.DiscountRate = i % 4 == 0 ? 10 : 0;
      if (i % 7 == 0) {
        OrderDetailAddOn addOn;
        addOn.Description = "Add-on " + std::to_string(i);
        addOn.Price = 0.75;
        line.AddOnsPricePerUnit = 0.75;
        line.AddOns.push_back(addOn);
      }
      order.Lines.push_back(line);
    }
    order.Lines[18].ProductID = products[3];
    order.Lines[18].SerialNumber = "SN-1";
    order.Lines[19].ProductID.clear();
    order.Lines[19].Sku = "giftcard";
    order.Lines[19].GiftCertificateID = certificate;
    OrderPayment cash;
    cash.PaymentType = "Cash";
    cash.PaymentAmount = 100;
    // The card starts as a copy of the cash payment, so only type, amount and transaction differ.
    // Together the two pay 150.25.
    OrderPayment card = cash;
    card.PaymentType = "CreditCard";
    card.PaymentAmount = 50.25;
    card.GatewayTransactionID = "T-1";
    order.Payments = {cash, card};
    return order;
  }

  // The write lambda must be repeatable, so each test lambda copies its input inside itself rather
  // than reusing one object across attempts.
  void ExpectAllOrNothing(const std::string& what, const std::function<int()>& write) {
    testsupport::ExpectAllOrNothing(db, what, write);
  }

  TempFolder folder;
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  wcsDatabase db;
  // One context is shared by every order and quote save in this fixture, with E1 as its first
  // member.
  const OrderSaveContext context{"E1", false};
  std::string message;
  std::vector<std::string> customers, products;
  std::string certificate;
};

TEST_F(OrderSaveFailureTest, OrderSavesAreAllOrNothingAtEveryStatement) {
  // Each attempt copies fresh. A try therefore never starts from keys written into the object by
  // an earlier try.
  const OrderHeader fresh = RealisticOrder();
  ExpectAllOrNothing("a new order", [&] {
    OrderHeader order = fresh;
    const int result = OrderHeader::Save(db, order, true, message, context);
    // On failure the save must report a message and leave the header and its first line without
    // keys. Otherwise a later attempt would update rows that were rolled back.
    if (!result) {
      EXPECT_FALSE(message.empty());
      EXPECT_EQ(order.wcsuid, "");
      EXPECT_EQ(order.Lines[0].wcsuid, "");
    }
    return result;
  });

  // The stored order changed: other quantities, another customer, the
  // serialized unit swapped, a payment changed.
  OrderHeader stored;
  // The order is reloaded through its reference T7/Table, which RealisticOrder set. All 20 lines
  // must come back.
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, OrderHeader::FindByReference(db, "T7", "Table")),
            1);
  ASSERT_EQ(stored.Lines.size(), 20u);
  OrderHeader changed = stored;
  changed.CustomerID = customers[1];
  changed.Lines[0].OrderQuantity = 7;
  changed.Lines[18].SerialNumber = "SN-2";
  changed.Lines.erase(changed.Lines.begin() + 3);
  changed.Payments[1].PaymentAmount = 60;
  Refund change;
  change.PaymentType = "Cash";
  change.Note = "Change Amount";
  change.RefundAmount = 4.5;
  changed.Refunds.push_back(change);
  ExpectAllOrNothing("a stored order saved again", [&] {
    OrderHeader order = changed;
    const int result = OrderHeader::Save(db, order, true, message, context);
    if (!result) {
      // A failed resave must keep the loaded line keys, so the next attempt still targets the same
      // stored rows.
      EXPECT_EQ(order.Lines[0].wcsuid, changed.Lines[0].wcsuid);
    }
    return result;
  });

  // The void runs against the order as last saved by the successful resave. The check below
  // expects the certificate row to be gone afterwards.
  ExpectAllOrNothing("a void that deletes the order's gift certificate",
                     [&] { return OrderHeader::SetStatus(db, stored.wcsuid, "Voided"); });
  GiftCertificate g;
  EXPECT_EQ(record::LoadByWcsuid(db, g, certificate), 0);
}

// Each write is first stored once outside the failure loop to give a baseline. Only the changing
// save or delete is then run through ExpectAllOrNothing.
TEST_F(OrderSaveFailureTest, PaymentRefundFulfilmentAndQuoteWritesAreAllOrNothing) {
  OrderPayment payment;
  payment.CustomerID = customers[0];
  payment.PaymentDate = "20260402";
  payment.PaymentType = "Cash";
  payment.PaymentAmount = 30;
  ASSERT_EQ(OrderPayment::Save(db, payment, message), 1) << message;
  ExpectAllOrNothing("a payment moved to another customer", [&] {
    OrderPayment p = payment;
    p.CustomerID = customers[1];
    p.PaymentAmount = 31;
    return OrderPayment::Save(db, p, message);
  });

  Refund refund;
  refund.CustomerID = customers[0];
  refund.RefundDate = "20260402";
  refund.RefundAmount = 8;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;
  ExpectAllOrNothing("a refund changed", [&] {
    Refund r = refund;
    r.CustomerID = customers[1];
    r.RefundAmount = 9;
    return Refund::Save(db, r, message);
  });

  OrderFullfilment shipped;
  shipped.ProductID = products[0];
  shipped.Quantity = 2;
  ASSERT_EQ(OrderFullfilment::Save(db, shipped, message), 1) << message;
  // The move goes from a plain product quantity of 2 to the serialized unit SN-2 of products[3].
  ExpectAllOrNothing("a fulfilment moved to a serialized unit", [&] {
    OrderFullfilment f = shipped;
    f.ProductID = products[3];
    f.SerialNumber = "SN-2";
    f.Quantity = 1;
    return OrderFullfilment::Save(db, f, message);
  });

  QuoteHeader quote;
  quote.QuoteDate = "20260402";
  quote.CustomerID = customers[0];
  for (int i = 0; i < 3; ++i) {
    QuoteDetail line;
    line.QuoteQuantity = 1;
    line.UnitPrice = 10 + i;
    // resize(1) gives each line one default add-on, and then its description is set.
    line.AddOns.resize(1);
    line.AddOns[0].Description = "Engraving";
    quote.Lines.push_back(line);
  }
  ASSERT_EQ(QuoteHeader::Save(db, quote, message, context), 1) << message;
  ExpectAllOrNothing("a quote saved again", [&] {
    QuoteHeader q = quote;
    // The resave drops the last of the three lines, so lines and add-ons must both be rewritten.
    q.Lines.pop_back();
    return QuoteHeader::Save(db, q, message, context);
  });
  ExpectAllOrNothing("a quote deleted", [&] { return QuoteHeader::Delete(db, quote.wcsuid); });
}

}  // namespace
