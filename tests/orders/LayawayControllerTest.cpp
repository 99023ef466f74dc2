// The layaway controller without a window: a ring put aside for a
// customer, paid in instalments and handed over.
#include <gtest/gtest.h>

#include <deque>

#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "orders/LayawayController.h"
#include "platform/Money.h"
#include "support/ShopFixture.h"

namespace {

// Plays the cashier from scripted queues and records each message and question as "title | text".
// Unlike a strict fake, an empty queue answers no or cancel without failing the test.
class FakeLayawayQuestions : public LayawayQuestions {
 public:
  std::vector<std::string> told;
  std::deque<bool> confirms;
  std::deque<std::string> numbers;
  std::deque<std::string> choices;
  std::deque<double> cash;  // what the payments screen takes, in cash
  std::vector<std::string> printed;

  void Tell(const std::string& text, const std::string& title, SaleNotice) override {
    told.push_back(title + " | " + text);
  }
  bool Confirm(const std::string& text, const std::string& title) override {
    told.push_back(title + " | " + text);
    // With no confirmation scripted the answer is no, so an unscripted confirmation cancels the
    // step that asked it.
    if (confirms.empty()) return false;
    const bool yes = confirms.front();
    confirms.pop_front();
    return yes;
  }
  bool AskNumber(const std::string& title, const std::string& caption,
                 std::string& typed) override {
    told.push_back(title + " | " + caption);
    if (numbers.empty()) return false;
    typed = numbers.front();
    numbers.pop_front();
    return true;
  }
  bool ChooseCustomer(const std::vector<Customer>&, std::string& key) override {
    if (choices.empty()) return false;
    key = choices.front();
    choices.pop_front();
    return true;
  }
  // Records the amount due, then takes exactly one cash tender of the next queued amount per call.
  // It ignores the two callbacks and the string argument, and returns false, as a cancelled screen
  // would, once the queue is empty.
  bool TakePayments(double due, const std::string&,
                    const std::function<bool(OrderPayment&, std::string&)>&,
                    const std::function<bool(const OrderPayment&, std::string&)>&,
                    std::vector<OrderPayment>& taken) override {
    told.push_back("Payments | " + money::Format(due));
    if (cash.empty()) return false;
    OrderPayment p;
    p.PaymentType = "Cash";
    p.PaymentAmount = cash.front();
    cash.pop_front();
    taken.push_back(p);
    return true;
  }
  void PrintReceipt(const std::string& number) override { printed.push_back(number); }
  // Empty when nothing has been told yet.
  std::string Last() const { return told.empty() ? std::string() : told.back(); }
};

class LayawayControllerTest : public ShopFixture {
 protected:
  // The ring costs 10 with 3 in stock and an 8% tax rate. Two rings therefore total 2 × 10 × 1.08
  // = 21.60.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpCounter());
    ring = AddProduct("GR-1", "Gold Ring", 10, "CAT", 3);
    AddTaxRate("8");
    context.db = &db;
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
  }
  // A fresh copy from the database on each call; the test fails if the key is not found.
  Product Read(const std::string& key) {
    Product p;
    EXPECT_EQ(record::LoadByWcsuid(db, p, key), 1);
    return p;
  }
  LayawayContext context;
  FakeLayawayQuestions questions;
};

// Placing needs a customer and a whole quantity from 1 to 999999; the item
// is priced with today's taxes.
TEST_F(LayawayControllerTest, PlacingNeedsACustomerAndAWholeQuantity) {
  LayawayController layaway(context, questions);
  // Without a customer the placement is refused before any quantity is asked.
  EXPECT_FALSE(layaway.PlaceOnLayaway(Read(ring)));
  EXPECT_EQ(questions.Last(), "Layaway | Please select a customer first");
  ASSERT_TRUE(layaway.SetCustomer(ann));
  // Zero, a fraction, one above the limit and a non-number are each refused. The queue is refilled
  // with one answer per try, so each try reads only its own value.
  for (const char* typed : {"0", "1.5", "1000000", "two"}) {
    questions.numbers = {typed};
    EXPECT_FALSE(layaway.PlaceOnLayaway(Read(ring))) << typed;
    EXPECT_EQ(questions.Last(), "Quantity | The quantity must be a whole number from 1 to 999999");
  }
  questions.numbers = {"2"};
  ASSERT_TRUE(layaway.PlaceOnLayaway(Read(ring)));
  EXPECT_EQ(questions.told[questions.told.size() - 1], "Enter quantity to layaway | Quantity");
  // Columns are name, price, quantity, taxed total (2 × 10 × 1.08 = 21.60) and amount paid.
  EXPECT_EQ(layaway.Rows(),
            (std::vector<std::vector<std::string>>{{"Gold Ring", "10.00", "2", "21.60", "0.00"}}));
  // Putting an item aside leaves the stock count as it was.
  EXPECT_DOUBLE_EQ(Stock(ring), 3);
}

// Instalments until nothing is owed, then the hand-over: a settled sale,
// its receipt printed, the balance where it started, the stock moved once.
TEST_F(LayawayControllerTest, InstalmentsThenTheHandOver) {
  LayawayController layaway(context, questions);
  ASSERT_TRUE(layaway.SetCustomer(ann));
  questions.numbers = {"2"};
  ASSERT_TRUE(layaway.PlaceOnLayaway(Read(ring)));
  const std::string item = layaway.Items()[0].wcsuid;
  // An empty sale number means no hand-over took place.
  EXPECT_EQ(layaway.HandOver(0), "");
  EXPECT_EQ(questions.Last(),
            "Layaway | This layaway item has not been paid in full: 21.60 is still owed");

  // The 10 is accepted, leaving 11.60. The 20 is then more than what is owed, so that save is
  // refused.
  questions.cash = {10, 20};
  ASSERT_TRUE(layaway.AddPayment(item));
  EXPECT_EQ(layaway.PaymentsCaption(item), "[10.00] Payments / Remaining Balance = [11.60]");
  // Each instalment credits the customer's balance before any sale exists.
  EXPECT_DOUBLE_EQ(Balance(ann), -10);
  EXPECT_FALSE(layaway.AddPayment(item));
  EXPECT_EQ(questions.Last(),
            "Database Error | Error saving the new layway payment: This payment is more than the "
            "11.60 still owed on this layaway item");
  // An item that already has payments cannot be deleted.
  EXPECT_FALSE(layaway.DeleteItem(0));
  EXPECT_EQ(questions.Last(), std::string("Layaway | ") + kLayawayHasPayments);
  questions.cash = {11.6};
  ASSERT_TRUE(layaway.AddPayment(item));
  // The cash queue is empty here, yet the last message is the paid-in-full notice rather than
  // "Payments | ...". The refusal therefore comes before the payments screen opens.
  EXPECT_FALSE(layaway.AddPayment(item));
  EXPECT_EQ(questions.Last(), "No balance is due | This layway item has already been paid in full");
  EXPECT_DOUBLE_EQ(Balance(ann), -21.6);

  // One confirmation for the hand-over.
  questions.confirms = {true};
  const std::string number = layaway.HandOver(0);
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(questions.printed, std::vector<std::string>{number});
  EXPECT_TRUE(layaway.Items().empty());
  // The settled sale of 21.60 cancels the 21.60 credit, and stock drops from 3 to 1.
  EXPECT_DOUBLE_EQ(Balance(ann), 0);
  EXPECT_DOUBLE_EQ(Stock(ring), 1);
}

// A payment is deleted after a selection and a question; the item then goes.
TEST_F(LayawayControllerTest, DeletingAPaymentThenTheItem) {
  LayawayController layaway(context, questions);
  ASSERT_TRUE(layaway.SetCustomer(ann));
  questions.numbers = {"1"};
  ASSERT_TRUE(layaway.PlaceOnLayaway(Read(ring)));
  const std::string item = layaway.Items()[0].wcsuid;
  questions.cash = {5};
  ASSERT_TRUE(layaway.AddPayment(item));
  // A row index of -1 stands for no selection.
  EXPECT_FALSE(layaway.DeletePayment(item, -1));
  EXPECT_EQ(questions.Last(), "Layaway Payments | Please select the payment yopu wish to delete");
  // Two confirmations are queued but this call uses only the first. The second is left for the
  // item's deletion at the end.
  questions.confirms = {true, true};
  ASSERT_TRUE(layaway.DeletePayment(item, 0));
  EXPECT_EQ(questions.told[questions.told.size() - 1],
            "Confirm Deletion | Are you sure you want to delete the selected payment?");
  // Removing the only payment of 5 takes the credit back to zero.
  EXPECT_DOUBLE_EQ(Balance(ann), 0);
  EXPECT_FALSE(layaway.DeleteItem(-1));
  EXPECT_EQ(questions.Last(), "Layaway | Please select the layaway item you wish to delete");
  ASSERT_TRUE(layaway.DeleteItem(0));
  EXPECT_EQ(questions.Last(),
            "Confirm Deletion | Are you sure you want to delete the selected layaway item?");
  EXPECT_TRUE(layaway.Items().empty());
  // Once the item is deleted, its key is no longer accepted.
  EXPECT_FALSE(layaway.AddPayment(item));
  EXPECT_EQ(questions.Last(), "Layaway | Invalid Layaway Item ID");
}

}  // namespace
