// The quote controller without a window: a jewelry counter quotes a ring and
// a chain, finds the quote again and turns it into a sale.
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"
#include "orders/FakeQuoteQuestions.h"
#include "orders/QuoteController.h"
#include "platform/Folders.h"
#include "sales/FakeSaleQuestions.h"
#include "sales/SaleController.h"
#include "support/ShopFixture.h"

namespace {

class QuoteControllerTest : public ShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpCounter());
    ring = AddProduct("GR-1", "Gold Ring", 1250);
    chain = AddProduct("CH-1", "Gold Chain", 480);
    AddTaxRate("5");
    context.db = &db;
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
    context.login.employee.IsAdministrator = "Y";
    context.documentFolder = folder.Path() + "/quotes";
    context.imagesFolder = folder.Path() + "/images";
    sale.db = &db;
    sale.employeeId = "0";
    sale.login = context.login;
    // The sale screen of a conversion: the cashier holds the order.
    questions.sale = [this](const SaleStart& start) {
      SaleController screen(sale, saleQuestions);
      if (!screen.StartFrom(start).Done()) return std::string();
      started = screen.Cart().Count();
      if (!screen.Hold().Done()) return std::string();
      return screen.Order().wcsuid;
    };
  }

  Product Read(const std::string& key) {
    Product p;
    EXPECT_EQ(record::LoadByWcsuid(db, p, key), 1);
    return p;
  }

  // Ann's quote: the ring and the chain, 10 % off and 20 surcharge.
  void FillAnnsQuote(QuoteController& quote) {
    quote.SetCustomer(ann);
    ASSERT_TRUE(quote.AddToQuote(Read(ring)));
    ASSERT_TRUE(quote.AddToQuote(Read(chain)));
    questions.numbers = {"10", "20"};
    ASSERT_TRUE(quote.SetDiscount());
    ASSERT_TRUE(quote.SetSurcharge());
  }
  // The same, saved.
  void MakeAnnsQuote(QuoteController& quote) {
    ASSERT_NO_FATAL_FAILURE(FillAnnsQuote(quote));
    ASSERT_TRUE(quote.Save());
    ASSERT_EQ(questions.Last(), "Save | Quote saved!");
  }

  std::string chain;
  QuoteContext context;
  FakeQuoteQuestions questions;
  SaleContext sale;
  FakeSaleQuestions saleQuestions;
  int started = 0;
};

// The discount is a percent from 0 to 100 with one decimal, the surcharge an
// amount from 0 to 9999999 with two; anything else is refused with its rule
// and the quote keeps the figure it had.
TEST_F(QuoteControllerTest, DiscountAndSurchargeTakeOnlyFiguresInTheirRange) {
  const std::string discountRule =
      "Discount Quote | The discount percent must be a number from 0 to 100 with at most 1 "
      "decimal";
  const std::string surchargeRule =
      "Surcharge | The surcharge amount must be a number from 0 to 9999999 with at most 2 "
      "decimals";
  struct Case {
    bool discount;
    const char* typed;
    bool taken;
    double stands;
  } cases[] = {
      {true, "100.0", true, 100},
      {true, "100.1", false, 100},
      {true, "12.5", true, 12.5},
      {true, "12.55", false, 12.5},
      {true, "ten", false, 12.5},
      {true, "-1", false, 12.5},
      {true, "0", true, 0},
      {false, "9999999", true, 9999999},
      {false, "9999999.01", false, 9999999},
      {false, "12.345", false, 9999999},
      {false, "12.34", true, 12.34},
      {false, "1e3", false, 12.34},
  };
  QuoteController quote(context, questions);
  ASSERT_TRUE(quote.AddToQuote(Read(ring)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    questions.numbers = {c.typed};
    EXPECT_EQ(c.discount ? quote.SetDiscount() : quote.SetSurcharge(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(questions.Last(), c.discount ? discountRule : surchargeRule);
    }
    EXPECT_DOUBLE_EQ(c.discount ? quote.Quote().DiscountPercent : quote.Quote().SurchargeAmount,
                     c.stands);
  }
  EXPECT_EQ(quote.Quote().Lines.size(), 1u);
  EXPECT_EQ(questions.told[0], "Discount Quote | Discount Percent");
}

// The lines are priced as tax exempt with the quote's discount; the figures
// follow every change.
TEST_F(QuoteControllerTest, TheFiguresFollowEveryChange) {
  QuoteController quote(context, questions);
  ASSERT_NO_FATAL_FAILURE(FillAnnsQuote(quote));
  QuoteTotals totals = quote.Totals();
  EXPECT_DOUBLE_EQ(totals.subtotal, 1730);
  EXPECT_DOUBLE_EQ(totals.discount, 173);
  EXPECT_DOUBLE_EQ(totals.surcharge, 20);
  EXPECT_DOUBLE_EQ(totals.total, 1577);
  EXPECT_DOUBLE_EQ(quote.LineDiscount(1), 48);
  EXPECT_EQ(quote.Rows(),
            (std::vector<std::vector<std::string>>{{"Gold Ring", "1250.00", "1", "1250.00", ""},
                                                   {"Gold Chain", "480.00", "1", "480.00", ""}}));

  EXPECT_FALSE(quote.Delete(-1));
  EXPECT_EQ(questions.Last(), "Delete | Please select the item you wish to remove from the quote");
  questions.confirms = {false, true};
  EXPECT_FALSE(quote.Delete(0));
  EXPECT_EQ(questions.Last(),
            "Confirm Deletion | Are you sure you want to remove the selected item from the quote?");
  EXPECT_TRUE(quote.Delete(0));
  totals = quote.Totals();
  EXPECT_DOUBLE_EQ(totals.subtotal, 480);
  EXPECT_DOUBLE_EQ(totals.total, 480 - 48 + 20);
}

// A save says what is missing; a saved quote is dated today and keeps the
// discount on every line.
TEST_F(QuoteControllerTest, SavingSaysWhatIsMissing) {
  QuoteController quote(context, questions);
  EXPECT_FALSE(quote.Save());
  EXPECT_EQ(questions.Last(), "Nothing to Save | No items have been added to the quote.");
  ASSERT_TRUE(quote.AddToQuote(Read(ring)));
  EXPECT_FALSE(quote.Save());
  EXPECT_EQ(questions.Last(),
            "Save | No customer is selected, please select a customer and click [Save Quote] "
            "again");
  questions.choices = {bob};
  ASSERT_TRUE(quote.SelectCustomer());
  questions.numbers = {"5"};
  ASSERT_TRUE(quote.SetDiscount());
  ASSERT_TRUE(quote.Save());
  EXPECT_EQ(questions.Last(), "Save | Quote saved!");
  EXPECT_FALSE(quote.IsDirty());
  EXPECT_EQ(quote.Title(), "Quote " + quote.Quote().NativeID);

  QuoteHeader stored;
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, stored, quote.Quote().wcsuid), 1);
  EXPECT_EQ(stored.QuoteDate, "20261213");
  EXPECT_EQ(stored.CustomerID, bob);
  EXPECT_DOUBLE_EQ(stored.DiscountPercent, 5);
  EXPECT_DOUBLE_EQ(stored.DiscountAmount, 62.5);
  EXPECT_DOUBLE_EQ(stored.QuoteTotal, 1187.5);
  ASSERT_EQ(stored.Lines.size(), 1u);
  EXPECT_DOUBLE_EQ(stored.Lines[0].DiscountRate, 5);
  EXPECT_EQ(stored.Lines[0].Sku, "GR-1");

  // Saved again over a quote another till voided meanwhile.
  ASSERT_EQ(QuoteHeader::Delete(db, stored.wcsuid), 1);
  ASSERT_TRUE(quote.AddToQuote(Read(chain)));
  EXPECT_FALSE(quote.Save());
  EXPECT_EQ(questions.Last(),
            "Database Error | Error retrieving the original quote in order to update it");
}

// Another till's save in between is not overwritten.
TEST_F(QuoteControllerTest, ASaveDoesNotOverwriteAnotherTillsChange) {
  QuoteController here(context, questions);
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(here));
  QuoteController there(context, questions);
  questions.numbers = {here.Quote().NativeID};
  ASSERT_TRUE(there.LookupQuoteByNumber());
  ASSERT_TRUE(there.AddToQuote(Read(ring)));
  clock.Set({2026, 12, 13, 10, 5, 0, 0});
  ASSERT_TRUE(there.Save());
  ASSERT_TRUE(here.AddToQuote(Read(chain)));
  EXPECT_FALSE(here.Save());
  EXPECT_EQ(questions.Last(),
            std::string("Database Error | Error saving the quote: ") + kRecordChangedElsewhere);
  QuoteHeader stored;
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, stored, here.Quote().wcsuid), 1);
  EXPECT_EQ(stored.Lines.size(), 3u);
}

// "Lookup Quote#" finds a quote by its number; "Lookup Quote" lists them.
TEST_F(QuoteControllerTest, AQuoteIsFoundAgainByItsNumber) {
  std::string number, key;
  {
    QuoteController quote(context, questions);
    ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(quote));
    number = quote.Quote().NativeID;
    key = quote.Quote().wcsuid;
  }
  QuoteController quote(context, questions);
  EXPECT_EQ(quote.Title(), "New Quote");
  questions.numbers = {"999", "abc"};
  EXPECT_FALSE(quote.LookupQuoteByNumber());
  EXPECT_EQ(questions.told[questions.told.size() - 2],
            "Enter the quote number you wish to view | Quote Number:");
  EXPECT_EQ(questions.Last(),
            "Error loading quote | No match found for the quote number you entered");
  EXPECT_FALSE(quote.LookupQuoteByNumber());
  EXPECT_EQ(quote.Title(), "New Quote");

  questions.numbers = {" " + number + " "};
  ASSERT_TRUE(quote.LookupQuoteByNumber());
  EXPECT_EQ(quote.Title(), "Quote " + number);
  EXPECT_EQ(quote.CustomerName(), "Ann Lee");
  EXPECT_EQ(quote.Quote().Lines.size(), 2u);
  EXPECT_DOUBLE_EQ(quote.Totals().total, 1577);

  QuoteController other(context, questions);
  questions.choices = {key};
  ASSERT_TRUE(other.LookupQuote());
  ASSERT_EQ(questions.listed.size(), 1u);
  EXPECT_EQ(questions.listed[0].number, number);
  EXPECT_EQ(questions.listed[0].customer, "Ann Lee");
  EXPECT_DOUBLE_EQ(questions.listed[0].total, 1577);
  EXPECT_EQ(other.Quote().wcsuid, key);
}

// Converting opens a "Pickup" sale with the quote's quantities, prices,
// discount and surcharge and today's taxes; the quote is then converted,
// read-only, and not converted twice.
TEST_F(QuoteControllerTest, ConvertingMakesAPickupSaleWithTheQuotesFigures) {
  QuoteController quote(context, questions);
  EXPECT_FALSE(quote.ConvertToOrder());
  EXPECT_EQ(questions.Last(), "Convert to Order | This quote does not contain any items");
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(quote));
  const QuoteHeader quoted = quote.Quote();

  questions.confirms = {false};
  EXPECT_FALSE(quote.ConvertToOrder());
  EXPECT_EQ(questions.Last(),
            "Confirm Conversion | Are you sure you want to convert this quote to an order?");
  questions.confirms = {true};
  ASSERT_TRUE(quote.ConvertToOrder());
  EXPECT_EQ(started, 2);

  const std::string orderKey = OrderHeader::FindByReference(db, quoted.wcsuid, "Quote");
  OrderHeader order;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, order, orderKey), 1);
  EXPECT_EQ(order.OrderType, "Pickup");
  EXPECT_EQ(order.CustomerID, ann);
  EXPECT_DOUBLE_EQ(order.SurchargeAmount, quoted.SurchargeAmount);
  ASSERT_EQ(order.Lines.size(), quoted.Lines.size());
  double discount = 0;
  for (size_t i = 0; i < order.Lines.size(); ++i) {
    SCOPED_TRACE(i);
    const OrderDetail& line = order.Lines[i];
    EXPECT_EQ(line.ItemType, "SALE");
    EXPECT_EQ(line.ProductID, quoted.Lines[i].ProductID);
    EXPECT_DOUBLE_EQ(line.OrderQuantity, quoted.Lines[i].QuoteQuantity);
    EXPECT_DOUBLE_EQ(line.UnitPrice, quoted.Lines[i].UnitPrice);
    EXPECT_DOUBLE_EQ(line.DiscountRate, 10);
    EXPECT_DOUBLE_EQ(line.Tax1Rate, 5);
    discount += ComputeOrderLine(line).taxes.discount;
  }
  EXPECT_DOUBLE_EQ(discount, quoted.DiscountAmount);
  // The quote's total with today's 5 % on the lines' price.
  EXPECT_DOUBLE_EQ(order.OrderTotal, 1577 + 86.5);

  EXPECT_TRUE(quote.IsReadOnly());
  EXPECT_EQ(quote.Quote().IsConverted, "Y");
  const std::string refused = std::string("Convert to Order | ") + kQuoteConverted;
  EXPECT_FALSE(quote.ConvertToOrder());
  EXPECT_EQ(questions.Last(), refused);
  EXPECT_FALSE(quote.AddToQuote(Read(ring)));
  EXPECT_FALSE(quote.Save());
  EXPECT_FALSE(quote.Void());
  EXPECT_EQ(questions.Last(), std::string("Quote | ") + kQuoteConverted);
  EXPECT_EQ(record::LoadAll<OrderHeader>(db).size(), 1u);
}

// A sale screen left without saving leaves the quote as it was; a quote
// converted at another till meanwhile makes no second order.
TEST_F(QuoteControllerTest, OnlyASavedOrderConvertsTheQuoteAndOnlyOnce) {
  QuoteController here(context, questions);
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(here));
  QuoteController there(context, questions);
  questions.numbers = {here.Quote().NativeID};
  ASSERT_TRUE(there.LookupQuoteByNumber());

  auto holds = questions.sale;
  questions.sale = [](const SaleStart&) { return std::string(); };
  questions.confirms = {true};
  EXPECT_FALSE(here.ConvertToOrder());
  EXPECT_FALSE(here.IsReadOnly());
  EXPECT_TRUE(record::LoadAll<OrderHeader>(db).empty());

  questions.sale = holds;
  questions.confirms = {true, true};
  ASSERT_TRUE(there.ConvertToOrder());
  EXPECT_FALSE(here.ConvertToOrder());
  EXPECT_EQ(saleQuestions.told.back(), std::string("Error Saving the Cart | ") + kQuoteConverted);
  EXPECT_TRUE(here.IsReadOnly());
  EXPECT_EQ(record::LoadAll<OrderHeader>(db).size(), 1u);
}

// A price with VAT included keeps holding its VAT when the quote becomes a
// sale: the customer pays the quoted price, VAT included.
TEST_F(QuoteControllerTest, AVatIncludedPriceHoldsItsVatInTheSale) {
  Product gem = Read(AddProduct("GEM-1", "Sapphire", 120));
  gem.VATIncluded = "Y";
  gem.VATAmount = 20;
  ASSERT_EQ(record::Save(db, gem, message), 1) << message;
  QuoteController quote(context, questions);
  quote.SetCustomer(ann);
  ASSERT_TRUE(quote.AddToQuote(gem));
  ASSERT_TRUE(quote.Save());
  // The price went up since the quote.
  gem.Price = 150;
  gem.VATAmount = 25;
  ASSERT_EQ(record::Save(db, gem, message), 1) << message;
  questions.confirms = {true};
  ASSERT_TRUE(quote.ConvertToOrder());
  OrderHeader order;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(
                db, order, OrderHeader::FindByReference(db, quote.Quote().wcsuid, "Quote")),
            1);
  ASSERT_EQ(order.Lines.size(), 1u);
  EXPECT_EQ(order.Lines[0].VATIncluded, "Y");
  EXPECT_DOUBLE_EQ(order.Lines[0].UnitPrice, 120);
  EXPECT_DOUBLE_EQ(order.Lines[0].VATAmountPerUnit, 20);
  EXPECT_DOUBLE_EQ(order.OrderTotal, 120);
}

// Leaving a changed quote asks to save it; "Cancel" stays.
TEST_F(QuoteControllerTest, LeavingAChangedQuoteAsksToSaveIt) {
  QuoteController quote(context, questions);
  EXPECT_TRUE(quote.CloseCheck());
  quote.SetCustomer(ann);
  ASSERT_TRUE(quote.AddToQuote(Read(ring)));
  questions.yesNoCancel = {SaleAnswer::kCancel, SaleAnswer::kYes};
  EXPECT_FALSE(quote.NewQuote());
  EXPECT_EQ(questions.Last(), "Confirm Save? | Save changes to the current quote?");
  EXPECT_EQ(quote.Quote().Lines.size(), 1u);
  EXPECT_TRUE(quote.NewQuote());
  EXPECT_EQ(quote.Quote().Lines.size(), 0u);
  EXPECT_EQ(quote.CustomerName(), "Ann Lee");  // the next quote is for her too
  EXPECT_EQ(record::LoadAll<QuoteHeader>(db).size(), 1u);
  ASSERT_TRUE(quote.AddToQuote(Read(chain)));
  questions.yesNoCancel = {SaleAnswer::kNo};
  EXPECT_TRUE(quote.CloseCheck());
  EXPECT_EQ(record::LoadAll<QuoteHeader>(db).size(), 1u);
}

// "Void" asks, then deletes the quote with its lines; a failure says so.
TEST_F(QuoteControllerTest, VoidingAsksAndDeletesTheQuote) {
  QuoteController quote(context, questions);
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(quote));
  questions.confirms = {false, true, true};
  EXPECT_FALSE(quote.Void());
  EXPECT_EQ(questions.Last(), "Confirm Void | Are you sure you want to void this quote?");
  db.SetStatementHook([](std::string_view statement, std::string& error) {
    if (statement.rfind("DELETE", 0) != 0) return true;
    error = "disk I/O error";
    return false;
  });
  EXPECT_FALSE(quote.Void());
  db.SetStatementHook({});
  EXPECT_EQ(questions.Last(), "Void | Error voiding the selected quoted");
  EXPECT_EQ(record::LoadAll<QuoteHeader>(db).size(), 1u);
  EXPECT_TRUE(quote.Void());
  EXPECT_TRUE(record::LoadAll<QuoteHeader>(db).empty());
  EXPECT_TRUE(record::LoadAll<QuoteDetail>(db).empty());
  EXPECT_EQ(quote.Title(), "New Quote");
}

// "Print" needs a saved quote; the page goes to a file of the quote's own,
// is opened, and the quote is printed.
TEST_F(QuoteControllerTest, PrintingWritesThePageOfThatQuote) {
  QuoteController quote(context, questions);
  EXPECT_FALSE(quote.Print());
  EXPECT_EQ(questions.Last(), "Print | Please select the quote you wish to print");
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(quote));
  ASSERT_TRUE(quote.Print());
  const std::string annsPage =
      context.documentFolder + "/" + quote.Quote().NativeID + "/QUOTE.html";
  EXPECT_EQ(questions.opened, std::vector<std::string>{annsPage});
  ASSERT_EQ(questions.printed.size(), 1u);
  EXPECT_EQ(questions.printed[0].customerLines, std::vector<std::string>{"Ann Lee"});

  // Bob's quote has a page of its own; Ann's stays hers.
  QuoteController bobs(context, questions);
  bobs.SetCustomer(bob);
  ASSERT_TRUE(bobs.AddToQuote(Read(chain)));
  ASSERT_TRUE(bobs.Save());
  // What is printed is what was saved: the change is saved first.
  ASSERT_TRUE(bobs.AddToQuote(Read(ring)));
  questions.yesNoCancel = {SaleAnswer::kYes};
  ASSERT_TRUE(bobs.Print());
  EXPECT_EQ(questions.printed.back().rows.size(), 2u);
  ASSERT_EQ(questions.opened.size(), 2u);
  EXPECT_NE(questions.opened[1], annsPage);
  const std::string annsText = ReadFile(annsPage);
  EXPECT_NE(annsText.find("Ann Lee"), std::string::npos);
  EXPECT_EQ(annsText.find("Bob Stone"), std::string::npos);
  EXPECT_NE(ReadFile(questions.opened[1]).find("Bob Stone"), std::string::npos);
}

// The order made from a quote and the quote's mark are written together or
// not at all.
TEST_F(QuoteControllerTest, TheOrderAndTheQuotesMarkAreAllOrNothing) {
  QuoteController quote(context, questions);
  ASSERT_NO_FATAL_FAILURE(MakeAnnsQuote(quote));
  const std::string key = quote.Quote().wcsuid;
  OrderSaveContext save;
  save.alongside = [key](wcsDatabase& d, const OrderHeader&, std::string& why) {
    return QuoteHeader::MarkConverted(d, key, why);
  };
  testsupport::ExpectAllOrNothing(db, "an order made from a quote", [&] {
    OrderHeader order = Order(ann, {Line(ring, 1, 1250, 5)});
    order.ReferenceID = key;
    order.ReferenceType = "Quote";
    return OrderHeader::Save(db, order, true, message, save);
  });
  QuoteHeader stored;
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, stored, key), 1);
  EXPECT_TRUE(stored.Converted());
}

// Names and notes with quotes, markup and SQL in them are stored as typed.
TEST_F(QuoteControllerTest, TextWithQuotesAndMarkupIsStoredAsTyped) {
  const std::string name = "<b>Ann & \"Bo\"</b>";
  const std::string note = "O'Brien's '); DROP TABLE QuoteHeader; -- <i>&amp;";
  Product odd = Read(AddProduct("O'1", "Ring \"Eternity\" <i> & 'O'", 99));
  QuoteController quote(context, questions);
  quote.SetCustomer(AddCustomer(name));
  ASSERT_TRUE(quote.AddToQuote(odd));
  ASSERT_TRUE(quote.Save());
  QuoteHeader stored;
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, stored, quote.Quote().wcsuid), 1);
  stored.QuoteNote = note;
  ASSERT_EQ(QuoteHeader::Save(db, stored, message, {}), 1) << message;
  QuoteController again(context, questions);
  questions.numbers = {stored.NativeID};
  ASSERT_TRUE(again.LookupQuoteByNumber());
  EXPECT_EQ(again.CustomerName(), name);
  EXPECT_EQ(again.Quote().QuoteNote, note);
  ASSERT_EQ(again.Quote().Lines.size(), 1u);
  EXPECT_EQ(again.Quote().Lines[0].Name, odd.Name);
  EXPECT_EQ(again.Quote().Lines[0].Sku, "O'1");
}

}  // namespace
