// The orders and payments tables as the database sees them: columns, indexes,
// deletion kinds, cleared defaults and values that survive a save and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/Record.h"
#include "support/TestSupport.h"

namespace {

// Runs the statement through a ReadOnlyCursor and collects the first column of every row as text,
// in the order the cursor returns them.
std::vector<std::string> Column(wcsDatabase& db, const std::string& statement) {
  std::vector<std::string> values;
  ReadOnlyCursor cursor(db, statement);
  // If the cursor fails to open, the result is an empty vector, so callers see the same result as
  // for a query that matched no rows.
  if (!cursor.Open()) return values;
  while (cursor.Next()) values.push_back(cursor.Get(size_t{0}));
  return values;
}

// Splits on any run of whitespace, so an empty spec such as a table's "" index list gives no words
// at all.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One table: its columns as "Name:length" (varchar) or "Name:d" (decimal, "d6"
// for one of 6 places) in declaration order, its indexed columns and how a row
// goes away.
struct TableCase {
  // Used as written in SQL, and as the prefix of every index name the column test expects, as in
  // "OrderHeader_CustomerID".
  std::string table;
  // Creates the table and its indexes; the fixture calls it once for each entry before every test.
  int (*declare)(wcsDatabase&);
  // Removes the row with the given wcsuid in the table's own way and returns 1 or 0, which the
  // deletion test checks against the deletion field.
  int (*erase)(wcsDatabase&, const std::string&);
  // Space-separated "Name:kind" words in the order the columns must follow the system columns.
  std::string columns;
  // Space-separated column names; each is expected as an index named "<table>_<column>", next to
  // the two indexes every table gets.
  std::string indexes;
  // Chooses which outcome the deletion test expects from erase: a row marked inactive, a row gone,
  // or nothing removed.
  Deletion deletion;
};

// Binds the record type's own Declare and Delete templates, so every case exercises the same code
// that real records of that type use.
template <class T>
TableCase Case(std::string table, std::string columns, std::string indexes, Deletion deletion) {
  return {std::move(table),   &record::Declare<T>, &record::Delete<T>,
          std::move(columns), std::move(indexes),  deletion};
}

// Built once on first use and shared by every test; the fixture also declares the tables in this
// order.
const std::vector<TableCase>& Tables() {
  static const std::vector<TableCase> tables = {
      Case<OrderHeader>(
          "OrderHeader",
          "OrderDate:10 CustomerID:40 EmployeeID:40 ShipToName:50 ShipToAddressLine1:60 "
          "ShipToAddressLine2:60 ShipToTelephone:20 ShippingMethod:40 OrderStatus:12 "
          "OrderType:15 OrderNote:255 GratuityAmount:d SurchargeAmount:d GratuityPercent:d "
          "GratuityPaidToEmployeeNo:40 OrderTotal:d PaymentsTotal:d ReferenceID:40 "
          "ReferenceType:25",
          "CustomerID EmployeeID ShipToName ShipToTelephone", Deletion::kNone),
      Case<OrderDetail>(
          "OrderDetail",
          "ItemType:20 CustomerID:40 EmployeeID:40 OrderID:40 ProductID:40 Sku:40 "
          "SerialNumber:30 CategoryID:40 Name:60 OrderQuantity:d ShippedQuantity:d "
          "FullfilledQuantity:d OrderQuantityPrintedToKitchen:d UnitPrice:d "
          "AddOnsPricePerUnit:d VATAmountPerUnit:d Tax1Amount:d Tax1Rate:d Tax2Amount:d "
          "Tax2Rate:d Tax3Amount:d Tax3Rate:d DiscountRate:d SeatOrCheckNo:10 IsTaxExempt:1 "
          "VATIncluded:1 ProductCost:d CommissionRate:d6 RentalStartDateTime:20 "
          "GiftCertificateID:40 PromotionID:40",
          "ItemType OrderID ProductID Sku SerialNumber Name", Deletion::kNone),
      Case<OrderDetailAddOn>("OrderDetailAddOn",
                             "OrderID:40 OrderDetailID:40 Description:60 Price:d",
                             "OrderDetailID OrderID", Deletion::kNone),
      Case<QuoteHeader>("QuoteHeader",
                        "QuoteDate:10 CustomerID:40 EmployeeID:40 IsConverted:1 QuoteNote:255 "
                        "SurchargeAmount:d DiscountAmount:d DiscountPercent:d QuoteTotal:d",
                        "", Deletion::kHard),
      Case<QuoteDetail>("QuoteDetail",
                        "CustomerID:40 EmployeeID:40 QuoteID:40 ProductID:40 Sku:40 "
                        "CategoryID:40 Name:60 QuoteQuantity:d UnitPrice:d AddOnsPricePerUnit:d "
                        "DiscountRate:d",
                        "QuoteID Sku", Deletion::kNone),
      Case<QuoteDetailAddOn>("QuoteDetailAddOn",
                             "OrderID:40 OrderDetailID:40 Description:60 Price:d", "",
                             Deletion::kNone),
      Case<OrderPayment>(
          "OrderPayment",
          "OrderID:40 LayawayItemID:40 CustomerID:40 EmployeeID:40 PaymentType:40 "
          "PaymentMethodName:40 PaymentReferenceNo:100 PaymentDate:10 GatewayTransactionID:100 "
          "GatewayAuthorizationCode:100 GatewayCancelAuthorizationCode:100 "
          "GatewayStatusCode:50 GatewayErrorText:150 GatewayAuthorizationType:50 GatewayID:40 "
          "PaymentAmount:d",
          "OrderID CustomerID PaymentDate", Deletion::kHard),
      Case<PaymentMethod>("PaymentMethod", "Code:80 Name:80 PaymentType:30", "", Deletion::kSoft),
      Case<PaymentGateway>(
          "PaymentGateway",
          "Code:80 AccessTokenId:255 AccessPassword:255 IsDefault:1 IsTestAccount:1", "",
          Deletion::kNone),
      Case<Returns>("Returns",
                    "CustomerID:40 EmployeeID:40 ProductID:40 SerialNumber:40 InvoiceItemID:40 "
                    "ReturnsBatchID:40 Quantity:d UnitPrice:d AddOnsPricePerUnit:d "
                    "VATAmountPerUnit:d Tax1Rate:d Tax2Rate:d Tax3Rate:d DiscountRate:d "
                    "IsTaxExempt:1 VATIncluded:1",
                    "CustomerID EmployeeID ProductID SerialNumber InvoiceItemID ReturnsBatchID",
                    Deletion::kHard),
      Case<Refund>("Refund",
                   "CustomerID:40 EmployeeID:40 OrderID:40 ReturnsBatchID:40 Note:80 "
                   "RefundDate:10 PaymentType:40 RefundAmount:d",
                   "CustomerID OrderID ReturnsBatchID", Deletion::kHard),
      Case<Layaway>("Layaway",
                    "CustomerID:40 EmployeeID:40 ProductID:40 Sku:40 CategoryID:40 Name:60 "
                    "OrderQuantity:d UnitPrice:d DiscountRate:d VATAmountPerUnit:d Tax1Amount:d "
                    "Tax1Rate:d Tax2Amount:d Tax2Rate:d Tax3Amount:d Tax3Rate:d IsTaxExempt:1 "
                    "VATIncluded:1 PaymentsTotal:d ItemTotal:d",
                    "CustomerID Sku ProductID Name", Deletion::kHard),
      Case<GiftCertificate>("GiftCertificate",
                            "CertificateNumber:40 CustomerID:40 IssuedToName:50 "
                            "ExpirationDate:10 IssuedDate:10 IssuedByEmployeeID:40 "
                            "PurchaseValue:d Value:d",
                            "CustomerID", Deletion::kHard),
      Case<OrderFullfilment>("OrderFullfilment",
                             "CustomerID:40 EmployeeID:40 OrderID:40 ProductID:40 "
                             "SerialNumber:40 Quantity:d",
                             "CustomerID OrderID ProductID SerialNumber", Deletion::kNone),
      Case<CashierShift>(
          "CashierShift",
          "EntryDate:10 InDateTime:20 OutDateTime:20 EmployeeID:40 IsCheckedOut:1 "
          "InDenomination1:10 InDenomination2:10 InDenomination3:10 InDenomination4:10 "
          "InDenomination5:10 InDenomination6:10 InDenomination7:10 InDenomination8:10 "
          "InDenomination9:10 InDenomination10:10 InDenomination11:10 InDenomination12:10 "
          "InDenomination1Count:10 InDenomination2Count:10 InDenomination3Count:10 "
          "InDenomination4Count:10 InDenomination5Count:10 InDenomination6Count:10 "
          "InDenomination7Count:10 InDenomination8Count:10 InDenomination9Count:10 "
          "InDenomination10Count:10 InDenomination11Count:10 InDenomination12Count:10 "
          "InAdditionalAmount:d "
          "OutDenomination1:10 OutDenomination2:10 OutDenomination3:10 OutDenomination4:10 "
          "OutDenomination5:10 OutDenomination6:10 OutDenomination7:10 OutDenomination8:10 "
          "OutDenomination9:10 OutDenomination10:10 OutDenomination11:10 OutDenomination12:10 "
          "OutDenomination1Count:10 OutDenomination2Count:10 OutDenomination3Count:10 "
          "OutDenomination4Count:10 OutDenomination5Count:10 OutDenomination6Count:10 "
          "OutDenomination7Count:10 OutDenomination8Count:10 OutDenomination9Count:10 "
          "OutDenomination10Count:10 OutDenomination11Count:10 OutDenomination12Count:10 "
          "OutAmountOther:d OutAmountCreditCards:d OutAmountChecks:d OutAmountNonCash:d "
          "OutCreditCardPayments:d OutOtherNonCashPayments:d OutCashPayments:d "
          "OutCashRefunds:d OutCashPaidouts:d OutTips:d OutNote:255",
          "EntryDate EmployeeID IsCheckedOut", Deletion::kNone),
      Case<CurrencyDenominations>(
          "CurrencyDenominations",
          "Denomination1:10 Denomination2:10 Denomination3:10 Denomination4:10 "
          "Denomination5:10 Denomination6:10 Denomination7:10 Denomination8:10 "
          "Denomination9:10 Denomination10:10 Denomination11:10 Denomination12:10",
          "", Deletion::kNone),
      Case<CurrencyType>("CurrencyType", "Name:40 Description:80", "", Deletion::kNone),
      Case<CashTip>("CashTip", "ReportedByID:40 TippedEmployeeID:40 ReportedDate:10 Amount:d",
                    "TippedEmployeeID ReportedDate", Deletion::kHard),
      Case<TaxPayment>("TaxPayment",
                       "PaymentDate:10 TaxType_1_2_or3:2 PaidByEmployeeID:40 "
                       "ReferenceNumber:40 Note:100 PaymentAmount:d",
                       "", Deletion::kHard),
      Case<CommissionsPayment>("CommissionsPayment",
                               "PaymentDate:10 PaidByEmployeeID:40 ReferenceNumber:40 Note:100 "
                               "PaymentAmount:d",
                               "", Deletion::kHard),
      Case<Expense>("Expense",
                    "PaidToID:40 PaidToName:40 InvoiceNo:40 PaidByID:40 PaymentType:40 "
                    "PaymentDate:10 PaymentNumber:25 Description:50 PaymentAmount:d",
                    "PaidToID PaidToName InvoiceNo", Deletion::kHard),
      Case<AirtimePayment>("AirtimePayment",
                           "CarrierID:40 CustomerID:40 EmployeeID:40 IMEI:30 Telephone:20 "
                           "Description:60 ReferenceNumber:40 EntryDate:10 PaymentAmount:d",
                           "CarrierID CustomerID IMEI Telephone ReferenceNumber", Deletion::kNone),
      Case<RepairOrder>("RepairOrder",
                        "CarrierID:40 CustomerID:40 EmployeeID:40 IMEI:30 Telephone:20 "
                        "Password:40 Description:255 RepairStatus:40 EntryDate:10 "
                        "EstimatedRepairAmount:d PaymentAmount:d ReturnedToOwner:1 "
                        "ReturnedToOwnerDate:10",
                        "CarrierID CustomerID IMEI Telephone", Deletion::kNone),
  };
  // A reference to the static vector, so every caller sees the same cases without copying them.
  return tables;
}

// Each test gets a fresh temporary folder and a new database file, with all the tables declared
// and nothing else in them.
class OrderTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test requires Open to return 1; if it does not, the ASSERT stops SetUp and the test body
    // does not run.
    ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
    // One transaction keeps the declarations quick on a file database.
    db.BeginTransaction();
    // The declare results are not checked here; a table that failed to appear shows up later as a
    // column or index mismatch.
    for (const TableCase& t : Tables()) t.declare(db);
    ASSERT_EQ(db.CommitTransaction(), 1);
  }
  // Members are destroyed in reverse order, so the database is destroyed before the folder that
  // holds its file.
  TempFolder folder;
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  // Declared last, so it is built after the folder it opens its file in.
  wcsDatabase db;
};

// System columns are compared by name only, the table's own columns by name and declared type, and
// indexes as an exact set.
TEST_F(OrderTablesTest, EveryTableHasItsColumnsAfterTheSystemColumnsAndItsIndexes) {
  // The eight columns every table is expected to start with, in this order, before its own
  // columns.
  const std::vector<std::string> system{"NativeID",       "wcsuid",         "lastupdatedate",
                                        "lastupdatetime", "updatedatetime", "locationid",
                                        "isactive",       "CreatedDate"};
  for (const TableCase& t : Tables()) {
    SCOPED_TRACE(t.table);
    std::vector<std::string> expected = system;
    // Worked examples: "OrderTotal:d" becomes "OrderTotal decimal(30,2)", "CommissionRate:d6"
    // becomes "CommissionRate decimal(30,6)", and "IsTaxExempt:1" becomes "IsTaxExempt
    // varchar(1)".
    for (const std::string& word : Words(t.columns)) {
      // Every spec word has a colon; without one, find gives npos and npos + 1 wraps to 0, so the
      // whole word would be taken as the kind.
      const size_t colon = word.find(':');
      const std::string kind = word.substr(colon + 1);
      // "d" a decimal of 2 places, "d6" one of 6, a number a varchar.
      const std::string places = kind.size() > 1 ? kind.substr(1) : "2";
      expected.push_back(word.substr(0, colon) + " " +
                         (kind[0] == 'd' ? "decimal(30," + places + ")" : "varchar(" + kind + ")"));
    }
    std::vector<std::string> actual;
    for (const wcsColumnInfo& c : db.ListColumns(t.table)) {
      // The vector's current size is the column's position, so the first eight entries keep only
      // the name and later ones add the type.
      actual.push_back(actual.size() < system.size() ? c.name : c.name + " " + c.type);
    }
    // ASSERT returns from the whole test body, so a table with the wrong column count ends the
    // check of every table after it.
    ASSERT_EQ(actual.size(), expected.size());
    // Streams the position so a failure names which column differs.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << i;

    std::set<std::string> indexes;
    for (const std::string& word : Words(t.indexes)) indexes.insert(t.table + "_" + word);
    // Every table is expected to have these two indexes besides the ones its spec lists.
    indexes.insert(t.table + "_wcsuid");
    indexes.insert(t.table + "_lastupdatedate");
    // The set equality below means any extra index on the table, not only a missing one, fails the
    // test.
    std::vector<std::string> names = Column(
        db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" + t.table + "'");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), indexes);
    // Only the key's index is unique.
    const std::string uniqueIndexes =
        "SELECT count(*) FROM sqlite_master WHERE type='index' AND sql LIKE '%UNIQUE%' AND "
        "tbl_name='" +
        t.table + "' AND name<>'" + t.table + "_wcsuid'";
    // count(*) comes back through the cursor as the text "0", not a number.
    EXPECT_EQ(Column(db, uniqueIndexes), std::vector<std::string>{"0"});
  }
}

// One bare row per table, keyed 'k1'; tables are separate, so a row left by one case cannot affect
// another.
TEST_F(OrderTablesTest, RowsGoAwayAsTheirTableSays) {
  for (const TableCase& t : Tables()) {
    SCOPED_TRACE(t.table);
    // Only wcsuid and isactive are given, so the insert succeeds only if every other column
    // accepts being left to its default.
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO " + t.table + " (wcsuid, isactive) VALUES ('k1', 'Y')"),
              1);
    // The result is read after the select below, so the select shows what erase left behind.
    const int result = t.erase(db, "k1");
    const std::vector<std::string> left =
        Column(db, "SELECT isactive FROM " + t.table + " WHERE wcsuid='k1'");
    // kSoft keeps the row with isactive set to N, kHard removes it, and kNone returns 0 and leaves
    // the row as it was inserted.
    switch (t.deletion) {
      case Deletion::kSoft:
        EXPECT_EQ(result, 1);
        EXPECT_EQ(left, std::vector<std::string>{"N"});
        break;
      case Deletion::kHard:
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(left.empty());
        break;
      case Deletion::kNone:
        EXPECT_EQ(result, 0);
        EXPECT_EQ(left, std::vector<std::string>{"Y"});
        break;
    }
    // An empty key removes nothing under every deletion kind, and for kNone and kSoft it also
    // leaves the k1 row as it already stood.
    EXPECT_EQ(t.erase(db, ""), 0);
  }
}

// Every column of a table keeps its own value through a save and a load:
// texts with a quote in them, cut to the column's length, and decimals with
// their own places.
template <class T>
void ExpectEveryColumnSurvives(wcsDatabase& db) {
  // columns and bindings are read in parallel by index, so both must list the table's columns in
  // the same order.
  const TableDescriptor<T>& d = T::Descriptor();
  SCOPED_TRACE(d.table);
  // The record is saved and loaded under whatever wcsuid and NativeID it holds after default
  // construction.
  T r;
  std::vector<std::string> expected;
  for (size_t i = 0; i < d.columns.size(); ++i) {
    const ColumnBinding<T>& b = d.bindings[i];
    const int n = static_cast<int>(i);
    // Each binding holds a pointer to a string, double or int member; the branches fill that
    // member and record the text expected back.
    if (auto p = std::get_if<std::string T::*>(&b.member)) {
      const int length = d.columns[i].length;
      // Length 1 gives a letter, for example 'B' for column 27; length 2 gives a digit and a
      // quote, for example "3'" for column 13; longer columns get index, quote and name, for
      // example "5'OrderNote".
      std::string value = length == 1   ? std::string(1, static_cast<char>('A' + n % 26))
                          : length == 2 ? std::to_string(n % 10) + "'"
                                        : (std::to_string(n) + "'" + d.columns[i].name);
      // Cut to the column length so the stored text fits exactly; "12'OrderDate" in a 10-character
      // column becomes "12'OrderDa", and that cut text is what is expected back.
      value = value.substr(0, static_cast<size_t>(length));
      r.** p = value;
      expected.push_back(value);
    } else if (auto number = std::get_if<double T::*>(&b.member)) {
      // Fractions of .25 and .123456 fit the binding's 2 or 6 places, so the expected text comes
      // from the same FormatDecimal the record code uses.
      r.** number = n + (b.decimals == 6 ? 0.123456 : 0.25);
      expected.push_back(record::FormatDecimal(r.**number, b.decimals));
    } else {
      // Any member that is neither string nor double must be an int; std::get throws
      // bad_variant_access if the variant holds another type.
      r.*std::get<int T::*>(b.member) = n;
      expected.push_back(std::to_string(n));
    }
  }
  // Pairs each column name with the expected text, in column order, as SaveRow takes them.
  std::vector<std::pair<std::string, std::string>> values;
  for (size_t i = 0; i < d.columns.size(); ++i) values.emplace_back(d.columns[i].name, expected[i]);
  std::string message;
  // SaveRow writes the texts directly, not the record, and fills message with the reason when it
  // fails.
  ASSERT_TRUE(record::SaveRow(db, d.table, r.wcsuid, r.NativeID, values, message)) << message;
  T loaded;
  ASSERT_EQ(record::LoadByWcsuid(db, loaded, r.wcsuid), 1);
  EXPECT_EQ(loaded.NativeID, r.NativeID);
  for (size_t i = 0; i < d.columns.size(); ++i) {
    // ValueText gives the text form of each loaded member, so strings, decimals and ints are all
    // compared as text.
    EXPECT_EQ(record::ValueText(loaded, d.bindings[i]), expected[i]) << d.columns[i].name;
  }
}

// All types share one database; each writes only to its own table, so the calls do not interfere.
TEST_F(OrderTablesTest, EveryColumnKeepsItsOwnValue) {
  ExpectEveryColumnSurvives<OrderHeader>(db);
  ExpectEveryColumnSurvives<OrderDetail>(db);
  ExpectEveryColumnSurvives<OrderDetailAddOn>(db);
  ExpectEveryColumnSurvives<QuoteHeader>(db);
  ExpectEveryColumnSurvives<QuoteDetail>(db);
  ExpectEveryColumnSurvives<QuoteDetailAddOn>(db);
  ExpectEveryColumnSurvives<OrderPayment>(db);
  ExpectEveryColumnSurvives<PaymentMethod>(db);
  ExpectEveryColumnSurvives<PaymentGateway>(db);
  ExpectEveryColumnSurvives<Returns>(db);
  ExpectEveryColumnSurvives<Refund>(db);
  ExpectEveryColumnSurvives<Layaway>(db);
  ExpectEveryColumnSurvives<GiftCertificate>(db);
  ExpectEveryColumnSurvives<OrderFullfilment>(db);
  ExpectEveryColumnSurvives<CashierShift>(db);
  ExpectEveryColumnSurvives<CurrencyDenominations>(db);
  ExpectEveryColumnSurvives<CurrencyType>(db);
  ExpectEveryColumnSurvives<CashTip>(db);
  ExpectEveryColumnSurvives<TaxPayment>(db);
  ExpectEveryColumnSurvives<CommissionsPayment>(db);
  ExpectEveryColumnSurvives<Expense>(db);
  ExpectEveryColumnSurvives<AirtimePayment>(db);
  ExpectEveryColumnSurvives<RepairOrder>(db);
}

TEST_F(OrderTablesTest, OrdersAndQuotesRoundTrip) {
  std::string message;
  OrderHeader order;
  order.OrderDate = "20260402";
  order.CustomerID = "C1";
  order.ShipToName = "O'Brien's Deli";
  order.OrderNote = "leave at the back; don't ring";
  order.OrderStatus = "New";
  order.OrderType = "Delivery";
  order.GratuityPercent = 15;
  // Three places are given; the load below expects 123.46, the value at two places.
  order.OrderTotal = 123.456;
  order.PaymentsTotal = 100;
  order.ReferenceID = "T7";
  order.ReferenceType = "Table";
  ASSERT_EQ(record::Save(db, order, message), 1) << message;

  OrderDetail line;
  // The line refers to its header through the header's wcsuid, read after the header is saved.
  line.OrderID = order.wcsuid;
  line.ItemType = "SALE";
  line.Name = "Chef's salad";
  line.OrderQuantity = 2;
  line.UnitPrice = 8.5;
  line.Tax1Rate = 7.25;
  // A 6-place column: 2.3456789 is expected back as 2.345679, both as the loaded double and as the
  // stored text.
  line.CommissionRate = 2.3456789;
  line.IsTaxExempt = "N";
  ASSERT_EQ(record::Save(db, line, message), 1) << message;

  OrderDetailAddOn addOn;
  addOn.OrderID = order.wcsuid;
  addOn.OrderDetailID = line.wcsuid;
  addOn.Description = "Extra 'hot' sauce";
  addOn.Price = 0.75;
  ASSERT_EQ(record::Save(db, addOn, message), 1) << message;

  QuoteHeader quote;
  quote.QuoteDate = "20260402";
  quote.CustomerID = "C1";
  quote.QuoteNote = "Valid 'til Friday";
  quote.DiscountPercent = 12.5;
  quote.QuoteTotal = 87.5;
  ASSERT_EQ(record::Save(db, quote, message), 1) << message;

  OrderHeader o;
  ASSERT_EQ(record::LoadByWcsuid(db, o, order.wcsuid), 1);
  EXPECT_EQ(o.ShipToName, "O'Brien's Deli");
  EXPECT_EQ(o.OrderNote, "leave at the back; don't ring");
  EXPECT_EQ(o.OrderType, "Delivery");
  EXPECT_NEAR(o.GratuityPercent, 15, 0.001);
  EXPECT_NEAR(o.OrderTotal, 123.46, 0.001);  // written with 2 decimals
  EXPECT_EQ(o.ReferenceType, "Table");

  OrderDetail l;
  ASSERT_EQ(record::LoadByWcsuid(db, l, line.wcsuid), 1);
  EXPECT_EQ(l.Name, "Chef's salad");
  EXPECT_EQ(l.OrderID, order.wcsuid);
  EXPECT_NEAR(l.Tax1Rate, 7.25, 1e-9);
  EXPECT_NEAR(l.CommissionRate, 2.345679, 1e-9);  // written with 6 decimals
  // Reads the raw stored text, which shows the 6-place form as it was written and not only as it
  // parses back.
  EXPECT_EQ(Column(db, "SELECT CommissionRate FROM OrderDetail WHERE wcsuid='" + line.wcsuid + "'"),
            std::vector<std::string>{"2.345679"});

  OrderDetailAddOn a;
  ASSERT_EQ(record::LoadByWcsuid(db, a, addOn.wcsuid), 1);
  EXPECT_EQ(a.Description, "Extra 'hot' sauce");
  EXPECT_EQ(a.OrderDetailID, line.wcsuid);

  QuoteHeader q;
  ASSERT_EQ(record::LoadByWcsuid(db, q, quote.wcsuid), 1);
  EXPECT_EQ(q.QuoteNote, "Valid 'til Friday");
  EXPECT_NEAR(q.DiscountPercent, 12.5, 1e-9);
}

TEST_F(OrderTablesTest, PaymentsRoundTrip) {
  std::string message;
  OrderPayment payment;
  payment.OrderID = "O1";
  payment.CustomerID = "C1";
  payment.PaymentType = "Check";
  payment.PaymentMethodName = "Bank's check";
  payment.PaymentReferenceNo = "No. '1042'";
  payment.PaymentDate = "20260402";
  payment.GatewayErrorText = "Card holder's name differs";
  // Stored with 2 places, so 49.999 is expected to load as 50.00.
  payment.PaymentAmount = 49.999;
  ASSERT_EQ(record::Save(db, payment, message), 1) << message;

  GiftCertificate certificate;
  certificate.CertificateNumber = "GC-'7'";
  certificate.CustomerID = "C1";
  certificate.IssuedToName = "D'Arcy";
  certificate.PurchaseValue = 45;
  certificate.Value = 50;
  ASSERT_EQ(record::Save(db, certificate, message), 1) << message;

  OrderPayment p;
  ASSERT_EQ(record::LoadByWcsuid(db, p, payment.wcsuid), 1);
  EXPECT_EQ(p.PaymentMethodName, "Bank's check");
  EXPECT_EQ(p.PaymentReferenceNo, "No. '1042'");
  EXPECT_EQ(p.GatewayErrorText, "Card holder's name differs");
  EXPECT_NEAR(p.PaymentAmount, 50.00, 0.001);

  GiftCertificate g;
  // Looks the row up by a non-key column whose value contains quotes, and must find the same row
  // as the save.
  ASSERT_EQ(GiftCertificate::LoadByCertificateNumber(db, g, "GC-'7'"), 1);
  EXPECT_EQ(g.wcsuid, certificate.wcsuid);
  EXPECT_EQ(g.IssuedToName, "D'Arcy");
  EXPECT_NEAR(g.PurchaseValue, 45, 0.001);
  EXPECT_NEAR(g.Value, 50, 0.001);
}

TEST_F(OrderTablesTest, CashAndPaidOutRoundTrip) {
  std::string message;
  CashierShift shift;
  shift.EntryDate = "20260402";
  shift.EmployeeID = "E1";
  shift.IsCheckedOut = "N";
  // Denomination values and counts are varchar text and are expected back exactly as written, such
  // as "0.25" and "40".
  shift.InDenomination4 = "0.25";
  shift.InDenomination4Count = "40";
  shift.OutDenomination12 = "100.00";
  shift.OutDenomination12Count = "3";
  shift.InAdditionalAmount = 12.5;
  shift.OutCashRefunds = 7.75;
  shift.OutNote = "Drawer's $2 short";
  ASSERT_EQ(record::Save(db, shift, message), 1) << message;

  // Only the name and amount are set; the other columns are saved as the record's defaults.
  Expense expense;
  expense.PaidToName = "Joe's Plumbing";
  expense.PaymentAmount = 80.4;
  ASSERT_EQ(record::Save(db, expense, message), 1) << message;

  CashierShift s;
  ASSERT_EQ(record::LoadByWcsuid(db, s, shift.wcsuid), 1);
  EXPECT_EQ(s.InDenomination4, "0.25");
  EXPECT_EQ(s.InDenomination4Count, "40");
  EXPECT_EQ(s.OutDenomination12Count, "3");
  EXPECT_NEAR(s.InAdditionalAmount, 12.5, 1e-9);
  EXPECT_NEAR(s.OutCashRefunds, 7.75, 1e-9);
  EXPECT_EQ(s.OutNote, "Drawer's $2 short");

  Expense e;
  ASSERT_EQ(record::LoadByWcsuid(db, e, expense.wcsuid), 1);
  EXPECT_EQ(e.PaidToName, "Joe's Plumbing");
  EXPECT_NEAR(e.PaymentAmount, 80.4, 1e-9);
}

TEST_F(OrderTablesTest, CellphoneDocumentsRoundTrip) {
  std::string message;
  RepairOrder repair;
  repair.CarrierID = "K1";
  repair.CustomerID = "C1";
  repair.EmployeeID = "E1";
  repair.IMEI = "356938035643809";
  repair.Telephone = "555-0100";
  repair.Password = "o'pen";
  repair.Description = "Cracked screen, won't charge";
  repair.EstimatedRepairAmount = 89.95;
  ASSERT_EQ(record::Save(db, repair, message), 1) << message;

  RepairOrder r;
  // Finds the row by the NativeID the saved record holds, and must reach the same wcsuid.
  ASSERT_EQ(RepairOrder::LoadByNativeID(db, r, repair.NativeID), 1);
  EXPECT_EQ(r.wcsuid, repair.wcsuid);
  EXPECT_EQ(r.Password, "o'pen");
  EXPECT_EQ(r.Description, "Cracked screen, won't charge");
  EXPECT_NEAR(r.EstimatedRepairAmount, 89.95, 1e-9);
}

TEST_F(OrderTablesTest, ClearedRecordsCarryTheirDefaults) {
  // Compared as exact text, so each default must match these strings character for character.
  const std::vector<std::string> denominations{"0.01", "0.05", "0.10",  "0.25", "0.50",  "1.00",
                                               "2.00", "5.00", "10.00", "20.0", "50.00", "100.00"};
  // Gathers the twelve values in column order so one comparison checks them all.
  auto texts = [](const CurrencyDenominations& c) {
    return std::vector<std::string>{c.Denomination1,  c.Denomination2,  c.Denomination3,
                                    c.Denomination4,  c.Denomination5,  c.Denomination6,
                                    c.Denomination7,  c.Denomination8,  c.Denomination9,
                                    c.Denomination10, c.Denomination11, c.Denomination12};
  };
  CurrencyDenominations c;
  c.Denomination1 = "0.02";
  // Clear replaces the changed first value with its default along with the others.
  record::Clear(c);
  EXPECT_EQ(texts(c), denominations);

  // Until the single row exists, reading it gives the defaults.
  c.Denomination3 = "0.20";
  // With no stored row, Load returns 0 and resets c to the defaults, undoing the 0.20 set just
  // above.
  EXPECT_EQ(CurrencyDenominations::Load(db, c), 0);
  EXPECT_EQ(texts(c), denominations);

  // Once saved, the stored row is read.
  c.Denomination10 = "20.00";
  std::string message;
  // Saved after the reset, so the stored row holds the defaults plus Denomination10 as "20.00".
  ASSERT_EQ(record::Save(db, c, message), 1) << message;
  CurrencyDenominations stored;
  // Load takes no key: it reads the table's one row into a fresh record.
  ASSERT_EQ(CurrencyDenominations::Load(db, stored), 1);
  EXPECT_EQ(stored.wcsuid, c.wcsuid);
  EXPECT_EQ(stored.Denomination10, "20.00");
  // Still "0.10", because the earlier Load had already replaced the 0.20 before the save.
  EXPECT_EQ(stored.Denomination3, "0.10");

  // An order's type and status stay empty until the order is saved; the
  // lines and payments it holds go with a clear.
  OrderHeader order;
  order.OrderType = "Pickup";
  // Two lines, the first with one add-on, plus one payment, so the clear must empty the nested
  // vectors as well.
  order.Lines.resize(2);
  order.Lines[0].AddOns.resize(1);
  order.Payments.resize(1);
  record::Clear(order);
  // Clear leaves type and status empty even after OrderType was set to "Pickup" before it.
  EXPECT_EQ(order.OrderType, "");
  EXPECT_EQ(order.OrderStatus, "");
  EXPECT_TRUE(order.Lines.empty());
  EXPECT_TRUE(order.Payments.empty());
  QuoteHeader quote;
  // A quote's lines are cleared the same way as an order's.
  quote.Lines.resize(1);
  record::Clear(quote);
  EXPECT_TRUE(quote.Lines.empty());
}

}  // namespace
