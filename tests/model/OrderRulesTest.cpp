// The rules the orders and payments records check before they are written,
// and their lookups.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/Record.h"
#include "support/TestSupport.h"

namespace {

// Checks the rules each order-side record applies before it is written, and the lookups some of
// them offer, against a database file in a temporary folder. SetUp opens the database and declares
// every table inside one transaction. Each rule test builds a valid record and hands ExpectRules a
// list of changes; each change is saved from a fresh copy and checked against the expected result
// and message. All cases of a test share one database, so a successful save stays stored and can
// decide a later case. The lookup tests save a few records, advancing the fixed clock between
// saves, then query them.
class OrderRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open returns 1 on success; the assertion stops SetUp there, so no test runs against an
    // unopened database.
    ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
    // One transaction keeps the declarations quick on a file database.
    db.BeginTransaction();
    // Each record type needs its table declared before any test saves or loads it.
    record::Declare<OrderHeader>(db);
    record::Declare<OrderDetail>(db);
    record::Declare<OrderDetailAddOn>(db);
    record::Declare<QuoteHeader>(db);
    record::Declare<QuoteDetail>(db);
    record::Declare<QuoteDetailAddOn>(db);
    record::Declare<OrderPayment>(db);
    record::Declare<PaymentMethod>(db);
    record::Declare<PaymentGateway>(db);
    record::Declare<Returns>(db);
    record::Declare<Refund>(db);
    record::Declare<Layaway>(db);
    record::Declare<GiftCertificate>(db);
    record::Declare<OrderFullfilment>(db);
    record::Declare<CashierShift>(db);
    record::Declare<CurrencyDenominations>(db);
    record::Declare<CashTip>(db);
    record::Declare<TaxPayment>(db);
    record::Declare<CommissionsPayment>(db);
    record::Declare<Expense>(db);
    record::Declare<AirtimePayment>(db);
    record::Declare<RepairOrder>(db);
    // The commit must return 1, or every declaration above is in doubt and the tests stop here.
    ASSERT_EQ(db.CommitTransaction(), 1);
  }

  // Saves `valid` changed by each case: an empty message means the save
  // succeeds, otherwise it fails with exactly that message.
  template <class T>
  struct Rule {
    // Labels the case in the trace so a failure names the table and the change that caused it.
    const char* what;
    // Applied to a copy of the valid record; a no-op lambda checks that the valid record itself
    // saves.
    std::function<void(T&)> change;
    // An empty text means the save must return 1 with no message; any other text means it must
    // return 0 with exactly that message.
    std::string message;
  };
  template <class T>
  void ExpectRules(const T& valid, const std::vector<Rule<T>>& rules) {
    for (const Rule<T>& rule : rules) {
      // The table name comes from the record's descriptor, so one helper serves every record type.
      SCOPED_TRACE(std::string(T::Descriptor().table) + ": " + rule.what);
      T r = valid;
      rule.change(r);
      std::string message;
      // The return value alone is checked here: 1 for success, 0 for a refusal.
      EXPECT_EQ(record::Save(db, r, message), rule.message.empty() ? 1 : 0);
      EXPECT_EQ(message, rule.message);
      // The valid records start without a wcsuid, so a success must give the record one and a
      // refusal must leave it empty; a refused save that assigned a key would fail here.
      EXPECT_EQ(r.wcsuid.empty(), !rule.message.empty());
    }
  }

  // Holds the database file for the test's lifetime; it is declared before `db`, so it is built
  // before the database that lives inside it.
  TempFolder folder;
  // Pinned to one moment so dated records are the same on every run; lookup tests advance it one
  // step between saves.
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  wcsDatabase db;
};

TEST_F(OrderRulesTest, OrdersQuotesAndAddOns) {
  OrderHeader order;
  order.OrderDate = "20260402";
  order.CustomerID = "C1";
  // Resetting the whole record leaves both date and customer empty, and the date message is the
  // one returned, so the date is checked first. The date must have eight characters: seven and
  // nine are refused.
  const std::vector<Rule<OrderHeader>> orderRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Invalid Order Date"},
      {"short date", [](auto& r) { r.OrderDate = "2026042"; }, "Invalid Order Date"},
      {"long date", [](auto& r) { r.OrderDate = "202604021"; }, "Invalid Order Date"},
      {"no customer", [](auto& r) { r.CustomerID = ""; }, "CustomerID not set"},
  };
  ExpectRules(order, orderRules);

  QuoteHeader quote;
  quote.QuoteDate = "20260402";
  quote.CustomerID = "C1";
  // Quotes repeat the order checks under their own date field; a four-character date is refused.
  const std::vector<Rule<QuoteHeader>> quoteRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Invalid Quote Date"},
      {"short date", [](auto& r) { r.QuoteDate = "2026"; }, "Invalid Quote Date"},
      {"no customer", [](auto& r) { r.CustomerID = ""; }, "CustomerID not set"},
  };
  ExpectRules(quote, quoteRules);

  OrderDetailAddOn addOn;
  addOn.OrderID = "O1";
  // An add-on needs only its order reference, and its message carries the name of the saving
  // routine as a prefix.
  const std::vector<Rule<OrderDetailAddOn>> addOnRules = {
      {"valid", [](auto&) {}, ""},
      {"no order", [](auto& r) { r.OrderID = ""; }, "saveOrderDetailAddOns: Order ID not set"},
  };
  ExpectRules(addOn, addOnRules);
  QuoteDetailAddOn quoteAddOn;
  quoteAddOn.OrderID = "Q1";
  const std::vector<Rule<QuoteDetailAddOn>> quoteAddOnRules = {
      {"valid", [](auto&) {}, ""},
      {"no quote", [](auto& r) { r.OrderID = ""; }, "saveQuoteDetailAddOns: Order ID not set"},
  };
  ExpectRules(quoteAddOn, quoteAddOnRules);

  // Lines and quote lines check nothing of their own.
  std::string message;
  // A default-built line saves with nothing set at all.
  OrderDetail line;
  EXPECT_EQ(record::Save(db, line, message), 1) << message;
  QuoteDetail quoteLine;
  EXPECT_EQ(record::Save(db, quoteLine, message), 1) << message;
}

TEST_F(OrderRulesTest, PaymentsRefundsLayawayCertificatesAndFulfilment) {
  OrderPayment payment;
  payment.PaymentDate = "20260402";
  payment.PaymentAmount = 10;
  payment.PaymentType = "Cash";
  // The amount limit lies between 0.0049 and 0.01: one and two cents pass, 0.0049 does not, and
  // zero and negative amounts get the same message.
  const std::vector<Rule<OrderPayment>> paymentRules = {
      {"valid", [](auto&) {}, ""},
      {"just above a cent", [](auto& r) { r.PaymentAmount = 0.02; }, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Payment date is invalid"},
      {"short date", [](auto& r) { r.PaymentDate = "2026040"; }, "Payment date is invalid"},
      {"one cent", [](auto& r) { r.PaymentAmount = 0.01; }, ""},
      {"below a cent", [](auto& r) { r.PaymentAmount = 0.0049; }, "Payment amount cannot be zero"},
      {"zero", [](auto& r) { r.PaymentAmount = 0; }, "Payment amount cannot be zero"},
      {"negative", [](auto& r) { r.PaymentAmount = -5; }, "Payment amount cannot be zero"},
      {"no type", [](auto& r) { r.PaymentType = ""; }, "Payment Type is not set"},
      {"no amount, no type",
       [](auto& r) {
         // With both amount and type missing, the amount message wins, so the amount is checked
         // before the type.
         r.PaymentAmount = 0;
         r.PaymentType = "";
       },
       "Payment amount cannot be zero"},
  };
  ExpectRules(payment, paymentRules);

  Refund refund;
  refund.RefundDate = "20260402";
  refund.RefundAmount = 5;
  // Unlike a payment, a one-cent refund is refused; a ten-character date written with dashes fails
  // the date check.
  const std::vector<Rule<Refund>> refundRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Refund date is invalid"},
      {"long date", [](auto& r) { r.RefundDate = "2026-04-02"; }, "Refund date is invalid"},
      {"zero", [](auto& r) { r.RefundAmount = 0; }, "Refund amount cannot be zero"},
      {"one cent", [](auto& r) { r.RefundAmount = 0.01; }, "Refund amount cannot be zero"},
  };
  ExpectRules(refund, refundRules);

  Layaway item;
  item.Sku = "RING-1";
  item.ProductID = "P1";
  item.OrderQuantity = 1;
  // With product and quantity both missing the product message wins, so the product is checked
  // before the quantity; an empty record fails on the Sku first.
  const std::vector<Rule<Layaway>> itemRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Sku is invalid"},
      {"no product", [](auto& r) { r.ProductID = ""; }, "Product ID is ivalid"},
      {"no quantity", [](auto& r) { r.OrderQuantity = 0; }, "Quantity cannot be zero"},
      {"no product, no quantity",
       [](auto& r) {
         r.ProductID = "";
         r.OrderQuantity = 0;
       },
       "Product ID is ivalid"},
  };
  ExpectRules(item, itemRules);

  GiftCertificate certificate;
  certificate.CertificateNumber = "1001";
  certificate.CustomerID = "C1";
  certificate.IssuedToName = "Ann";
  certificate.PurchaseValue = 25;
  // A number of spaces alone counts as blank, and the checks run number, customer, name, then
  // purchase value.
  const std::vector<Rule<GiftCertificate>> certificateRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Certificate Number cannot be null or blank"},
      {"blank number", [](auto& r) { r.CertificateNumber = "   "; },
       "Certificate Number cannot be null or blank"},
      {"no customer", [](auto& r) { r.CustomerID = ""; }, "Customer ID is not set"},
      {"no name", [](auto& r) { r.IssuedToName = ""; }, "Issued-To Name is not set"},
      {"no purchase value", [](auto& r) { r.PurchaseValue = 0; }, "Purchase Value is not set"},
  };
  ExpectRules(certificate, certificateRules);

  OrderFullfilment fulfilment;
  fulfilment.ProductID = "P1";
  // Fulfilment records need only a product.
  const std::vector<Rule<OrderFullfilment>> fulfilmentRules = {
      {"valid", [](auto&) {}, ""},
      {"no product", [](auto& r) { r.ProductID = ""; }, "Product ID is not set"},
  };
  ExpectRules(fulfilment, fulfilmentRules);

  PaymentGateway gateway;
  // The gateway code is the only field a gateway needs.
  gateway.Code = "Authorize.Net";
  const std::vector<Rule<PaymentGateway>> gatewayRules = {
      {"valid", [](auto&) {}, ""},
      {"no code", [](auto& r) { r.Code = ""; }, "Payment gateway code is not set"},
  };
  ExpectRules(gateway, gatewayRules);
}

TEST_F(OrderRulesTest, CashTipsAndMoneyPaidOut) {
  CashTip tip;
  tip.TippedEmployeeID = "E1";
  tip.Amount = 3;
  // One cent is refused with the same message as an unset amount.
  const std::vector<Rule<CashTip>> tipRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Tipped Employee ID is not set"},
      {"one cent", [](auto& r) { r.Amount = 0.01; }, "Amount is not set"},
  };
  ExpectRules(tip, tipRules);

  TaxPayment tax;
  tax.PaymentDate = "20260402";
  tax.TaxType_1_2_or3 = "2";
  tax.PaymentAmount = 310.5;
  // The tax type must be one of the three one-character values: "12" is refused, so a leading "1"
  // is not enough.
  const std::vector<Rule<TaxPayment>> taxRules = {
      {"valid", [](auto&) {}, ""},
      {"tax 3", [](auto& r) { r.TaxType_1_2_or3 = "3"; }, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Payment Date is not set"},
      {"no tax type", [](auto& r) { r.TaxType_1_2_or3 = ""; },
       "Tax Type must be set to a value of 1, 2, or 3"},
      {"tax 4", [](auto& r) { r.TaxType_1_2_or3 = "4"; },
       "Tax Type must be set to a value of 1, 2, or 3"},
      {"tax 12", [](auto& r) { r.TaxType_1_2_or3 = "12"; },
       "Tax Type must be set to a value of 1, 2, or 3"},
      {"one cent", [](auto& r) { r.PaymentAmount = 0.01; },
       "Payment Amount must be greater than zero"},
  };
  ExpectRules(tax, taxRules);

  CommissionsPayment commission;
  commission.PaymentDate = "20260402";
  commission.PaymentAmount = 120;
  // Commission payments share the tax payment's date and amount messages, and one cent is refused.
  const std::vector<Rule<CommissionsPayment>> commissionRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Payment Date is not set"},
      {"one cent", [](auto& r) { r.PaymentAmount = 0.01; },
       "Payment Amount must be greater than zero"},
  };
  ExpectRules(commission, commissionRules);

  Expense expense;
  expense.PaymentAmount = 42;
  // An expense needs only a non-zero amount; no date is set here.
  const std::vector<Rule<Expense>> expenseRules = {
      {"valid", [](auto&) {}, ""},
      {"zero", [](auto& r) { r.PaymentAmount = 0; }, "Payment amount is not set"},
  };
  ExpectRules(expense, expenseRules);

  // Shifts and denominations check nothing of their own.
  std::string message;
  // An empty shift saves.
  CashierShift shift;
  EXPECT_EQ(record::Save(db, shift, message), 1) << message;
}

TEST_F(OrderRulesTest, CellphoneDocuments) {
  AirtimePayment airtime;
  airtime.CarrierID = "K1";
  airtime.CustomerID = "C1";
  airtime.EmployeeID = "E1";
  airtime.IMEI = "356938035643809";
  airtime.Telephone = "555-0100";
  airtime.PaymentAmount = 20;
  // The checks run carrier, customer, employee, IMEI, telephone, then amount: with telephone and
  // amount both missing the telephone message comes back.
  const std::vector<Rule<AirtimePayment>> airtimeRules = {
      {"valid", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Carrier ID is not set"},
      {"no customer", [](auto& r) { r.CustomerID = ""; }, "Customer ID is not set"},
      {"no employee", [](auto& r) { r.EmployeeID = ""; }, "Employee ID is not set"},
      {"no IMEI", [](auto& r) { r.IMEI = ""; }, "IMEI is not set"},
      {"no telephone", [](auto& r) { r.Telephone = ""; }, "Telephone number is not set"},
      {"no amount", [](auto& r) { r.PaymentAmount = 0; }, "Invalid payment amount"},
      {"no telephone, no amount",
       [](auto& r) {
         r.Telephone = "";
         r.PaymentAmount = 0;
       },
       "Telephone number is not set"},
  };
  ExpectRules(airtime, airtimeRules);

  RepairOrder repair;
  repair.CarrierID = "K1";
  repair.CustomerID = "C1";
  repair.EmployeeID = "E1";
  repair.IMEI = "356938035643809";
  repair.Telephone = "555-0100";
  // A repair order saves with no amount, unlike an airtime payment.
  const std::vector<Rule<RepairOrder>> repairRules = {
      {"valid, nothing paid yet", [](auto&) {}, ""},
      {"nothing set", [](auto& r) { r = {}; }, "Carrier ID is not set"},
      {"no customer", [](auto& r) { r.CustomerID = ""; }, "Customer ID is not set"},
      {"no employee", [](auto& r) { r.EmployeeID = ""; }, "Employee ID is not set"},
      {"no IMEI", [](auto& r) { r.IMEI = ""; }, "IMEI is not set"},
      {"no telephone", [](auto& r) { r.Telephone = ""; }, "Telephone number is not set"},
  };
  ExpectRules(repair, repairRules);
}

TEST_F(OrderRulesTest, OnePaymentMethodPerPaymentType) {
  PaymentMethod cash;
  cash.Name = "Cash";
  cash.PaymentType = "Cash";
  // Order matters here. The refusals come first, while nothing is stored; "first cash method" then
  // stores a Cash method, so the next two cases are refused, "CASH" included, which shows the type
  // is compared without regard to letter case.
  const std::vector<Rule<PaymentMethod>> cashRules = {
      {"nothing set", [](auto& r) { r = {}; }, "Payment method name is not set"},
      {"no type", [](auto& r) { r.PaymentType = ""; }, "Payment type must be set"},
      {"first cash method", [](auto&) {}, ""},
      {"second cash method", [](auto& r) { r.Name = "Dollars"; },
       "A payment method for the selected payment type already exists"},
      {"same type in other letters", [](auto& r) { r.PaymentType = "CASH"; },
       "A payment method for the selected payment type already exists"},
      {"another type",
       [](auto& r) {
         r.Name = "Visa";
         r.PaymentType = "CreditCard";
       },
       ""},
  };
  ExpectRules(cash, cashRules);

  // The method itself saves again; once deactivated it no longer blocks its type.
  PaymentMethod stored;
  // A lower-case type still finds the stored "Cash" method.
  ASSERT_EQ(PaymentMethod::LoadByPaymentType(db, stored, "cash"), 1);
  EXPECT_EQ(stored.Name, "Cash");
  stored.Code = "CSH";
  std::string message;
  // Saving the stored method again is not refused, so the one-per-type check leaves out the
  // record's own row.
  EXPECT_EQ(record::Save(db, stored, message), 1) << message;
  ASSERT_EQ(record::Delete<PaymentMethod>(db, stored.wcsuid), 1);
  PaymentMethod replacement;
  replacement.Name = "Dollars";
  replacement.PaymentType = "Cash";
  EXPECT_EQ(record::Save(db, replacement, message), 1) << message;
  ASSERT_EQ(PaymentMethod::LoadByPaymentType(db, stored, "Cash"), 1);
  EXPECT_EQ(stored.Name, "Dollars");
  // A lookup that finds nothing returns 0 and clears the record: the name read as "Dollars" just
  // before is empty afterwards.
  EXPECT_EQ(PaymentMethod::LoadByPaymentType(db, stored, "Check"), 0);
  EXPECT_EQ(stored.Name, "");
}

TEST_F(OrderRulesTest, OrdersAreFoundByNumberAndByReference) {
  std::string message;
  // Each order is saved with a fresh record so it gets its own keys; the clock moves one step
  // after each save.
  auto save = [&](const std::string& referenceId, const std::string& referenceType) {
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = "C1";
    order.ReferenceID = referenceId;
    order.ReferenceType = referenceType;
    EXPECT_EQ(record::Save(db, order, message), 1) << message;
    clock.Advance(1);
    return order;
  };
  const OrderHeader voided = save("", "");
  const OrderHeader table7 = save("T7", "Table");
  const OrderHeader quote7 = save("T7", "Quote");

  OrderHeader found;
  // The save assigned NativeID, and loading by it returns the same order.
  ASSERT_EQ(OrderHeader::LoadByNativeID(db, found, table7.NativeID), 1);
  EXPECT_EQ(found.wcsuid, table7.wcsuid);
  // A miss returns 0 and leaves the record cleared, not holding the last order found.
  EXPECT_EQ(OrderHeader::LoadByNativeID(db, found, "999"), 0);
  EXPECT_EQ(found.wcsuid, "");

  // Both reference id and type must match; the type is matched without regard to letter case, as
  // "quote" finds the "Quote" order.
  EXPECT_EQ(OrderHeader::FindByReference(db, "T7", "Table"), table7.wcsuid);
  EXPECT_EQ(OrderHeader::FindByReference(db, "T7", "quote"), quote7.wcsuid);
  EXPECT_EQ(OrderHeader::FindByReference(db, "T7", "Layaway"), "");
  EXPECT_EQ(OrderHeader::FindByReference(db, "T8", "Table"), "");
  // Orders that lost their reference (voided ones) are no one's.
  EXPECT_EQ(OrderHeader::FindByReference(db, "", ""), "");
  // The unreferenced order was stored, so the empty lookup above finds nothing even though a
  // matching empty row exists.
  EXPECT_FALSE(voided.wcsuid.empty());
}

TEST_F(OrderRulesTest, NumberedDocumentsAreFoundByNumber) {
  std::string message;
  GiftCertificate certificate;
  certificate.CertificateNumber = "1001";
  certificate.CustomerID = "C1";
  certificate.IssuedToName = "Ann";
  certificate.PurchaseValue = 25;
  ASSERT_EQ(record::Save(db, certificate, message), 1) << message;
  AirtimePayment airtime;
  airtime.CarrierID = "K1";
  airtime.CustomerID = "C1";
  airtime.EmployeeID = "E1";
  airtime.IMEI = "1";
  airtime.Telephone = "2";
  airtime.PaymentAmount = 20;
  ASSERT_EQ(record::Save(db, airtime, message), 1) << message;

  GiftCertificate g;
  ASSERT_EQ(GiftCertificate::LoadByNativeID(db, g, certificate.NativeID), 1);
  EXPECT_EQ(g.CertificateNumber, "1001");
  // An unknown certificate number returns 0.
  EXPECT_EQ(GiftCertificate::LoadByCertificateNumber(db, g, "1002"), 0);
  AirtimePayment a;
  ASSERT_EQ(AirtimePayment::LoadByNativeID(db, a, airtime.NativeID), 1);
  EXPECT_EQ(a.wcsuid, airtime.wcsuid);
}

TEST_F(OrderRulesTest, ACertificateThatPaidForSomethingIsNotDeleted) {
  std::string message;
  auto issue = [&](const std::string& number) {
    GiftCertificate certificate;
    certificate.CertificateNumber = number;
    certificate.CustomerID = "C1";
    certificate.IssuedToName = "Ann";
    certificate.PurchaseValue = 25;
    EXPECT_EQ(record::Save(db, certificate, message), 1) << message;
    return certificate.wcsuid;
  };
  auto pay = [&](const std::string& type, const std::string& reference) {
    OrderPayment payment;
    payment.PaymentDate = "20260402";
    payment.PaymentType = type;
    payment.PaymentReferenceNo = reference;
    payment.PaymentAmount = 5;
    EXPECT_EQ(record::Save(db, payment, message), 1) << message;
  };
  // The first number holds an apostrophe, and the delete below still finds the payment that used
  // it.
  const std::string used = issue("G'1");
  const std::string unused = issue("G2");
  pay("giftcard", "G'1");
  // Only the payment type tells the two payments apart.
  pay("Check", "G2");  // a check whose number looks like a certificate's

  GiftCertificate g;
  // A certificate named by a gift-card payment's reference is refused and stays loadable.
  EXPECT_EQ(GiftCertificate::Delete(db, used), 0);
  EXPECT_EQ(record::LoadByWcsuid(db, g, used), 1);
  // The unused certificate's number appears only on a check payment, which does not block its
  // deletion.
  EXPECT_EQ(GiftCertificate::Delete(db, unused), 1);
  EXPECT_EQ(record::LoadByWcsuid(db, g, unused), 0);
  EXPECT_EQ(GiftCertificate::Delete(db, unused), 0);  // gone already
  // Deleting an already removed certificate, or an empty key, returns 0.
  EXPECT_EQ(GiftCertificate::Delete(db, ""), 0);
}

TEST_F(OrderRulesTest, TheOpenShiftOfAnEmployee) {
  std::string message;
  auto shift = [&](const std::string& employee, const std::string& checkedOut,
                   const std::string& date) {
    CashierShift s;
    s.EmployeeID = employee;
    s.IsCheckedOut = checkedOut;
    s.EntryDate = date;
    EXPECT_EQ(record::Save(db, s, message), 1) << message;
    clock.Advance(1);
    return s.wcsuid;
  };
  shift("E1", "Y", "20260401");
  const std::string open = shift("E1", "N", "20260402");
  shift("E2", "Y", "20260402");
  const std::string flagless = shift("E3", "", "20260402");

  CashierShift s;
  // E1 has a checked-out shift and an open one; the lookup returns the one marked "N".
  ASSERT_EQ(CashierShift::LoadOpenShift(db, s, "E1"), 1);
  EXPECT_EQ(s.wcsuid, open);
  // An employee whose only shift is checked out has no open shift, and the record is cleared.
  EXPECT_EQ(CashierShift::LoadOpenShift(db, s, "E2"), 0);
  EXPECT_EQ(s.wcsuid, "");
  // A shift with an empty checked-out flag counts as open.
  ASSERT_EQ(CashierShift::LoadOpenShift(db, s, "E3"), 1);
  EXPECT_EQ(s.wcsuid, flagless);
}

// The rate is written with six decimals, rounded: 12.3456789 gives "12.345679". Rates of 0.01 and
// below, negatives included, are written as "0", while 0.011 gives "0.011000".
TEST_F(OrderRulesTest, CommissionRateIsWrittenWithSixDecimalsAboveACent) {
  struct {
    double rate;
    const char* text;
  } cases[] = {{12.3456789, "12.345679"},
               {2.5, "2.500000"},
               {0.011, "0.011000"},
               {0.01, "0"},
               {0.005, "0"},
               {0, "0"},
               {-3, "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(OrderDetail::CommissionRateText(c.rate), c.text) << c.rate;
  }
}

}  // namespace
