// Two tills on one database at the same moment: two processes of this
// program (each a "till" started with the TillChild test) save, edit, settle
// and void orders of the same products and customers side by side, on the
// PostgreSQL server or on one SQLite file that two programs share.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/OrderTables.h"
#include "model/RunningFigures.h"
#include "platform/Text.h"
#include "support/HeadlessTest.h"
#include "support/PgSupport.h"
#include "support/ShopFixture.h"

extern char** environ;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    parts.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

// Starts this test program as one till; its pid comes back.
pid_t StartTill(const std::vector<std::string>& settings) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=TillChild.Run";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class TwoTillsTest : public ShopFixture {
 protected:
  // Runs two tills at once, each with its own settings; what each wrote
  // (one line per save: "saved" or the refusal) comes back.
  std::vector<std::vector<std::string>> RunTills(const std::string& mode,
                                                 const std::vector<std::string>& till1,
                                                 const std::vector<std::string>& till2) {
    const std::string go = folder.File("go");
    std::vector<pid_t> pids;
    int n = 0;
    for (const auto* settings : {&till1, &till2}) {
      std::vector<std::string> all = *settings;
      ++n;
      all.push_back("ZADO_TILL_DB=" + db.GetDatabaseName());
      all.push_back("ZADO_TILL_MODE=" + mode);
      all.push_back("ZADO_TILL_GO=" + go);
      all.push_back("ZADO_TILL_OUT=" + folder.File("till" + std::to_string(n)));
      pids.push_back(StartTill(all));
      EXPECT_GT(pids.back(), 0);
    }
    // Both are connected and waiting: let them go together.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WriteFile(go, "go");
    std::vector<std::vector<std::string>> results;
    n = 0;
    for (pid_t pid : pids) {
      ++n;
      EXPECT_EQ(WaitFor(pid), 0) << "till " << n;
      std::vector<std::string> lines;
      std::string all = ReadFile(folder.File("till" + std::to_string(n)));
      size_t start = 0;
      while (start < all.size()) {
        size_t end = all.find('\n', start);
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
      }
      results.push_back(lines);
    }
    return results;
  }
  double Sum(const std::string& statement) { return text::ToDouble(Value(statement)); }
};

TEST_F(TwoTillsTest, TwoHundredOrdersFromEachTillAtOnceKeepStockAndBalancesRight) {
  const std::string pin = AddProduct("PIN", 5000);
  const std::string chain = AddProduct("CHAIN", 5000);
  // The tills ring the products in opposite orders.
  auto results = RunTills(
      "orders",
      {"ZADO_TILL_PRODUCTS=" + pin + "," + chain, "ZADO_TILL_CUSTOMERS=" + ann + "," + bob},
      {"ZADO_TILL_PRODUCTS=" + chain + "," + pin, "ZADO_TILL_CUSTOMERS=" + bob + "," + ann});
  ASSERT_EQ(results.size(), 2u);
  for (const auto& lines : results) {
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines) EXPECT_EQ(line, "saved");
  }
  EXPECT_EQ(Value("SELECT count(*) FROM OrderHeader"), "400");
  for (const std::string& product : {pin, chain}) {
    SCOPED_TRACE(product);
    const double sold =
        Sum("SELECT sum(OrderQuantity) FROM OrderDetail WHERE ProductID='" + product + "'");
    EXPECT_EQ(sold, 400 * 3);
    EXPECT_EQ(Stock(product), 5000 - sold);
  }
  for (const std::string& customer : {ann, bob}) {
    SCOPED_TRACE(customer);
    const double owed =
        Sum("SELECT sum(OrderTotal) FROM OrderHeader WHERE CustomerID='" + customer + "'") -
        Sum("SELECT sum(PaymentAmount) FROM OrderPayment WHERE OrderID IN (SELECT wcsuid FROM "
            "OrderHeader WHERE CustomerID='" +
            customer + "')");
    EXPECT_GT(owed, 0);
    EXPECT_NEAR(Balance(customer), owed, 0.001);
  }
}

TEST_F(TwoTillsTest, OneCertificateSpentFromBothTillsAtOnceIsSpentOnce) {
  auto results =
      RunTills("certificate", {"ZADO_TILL_PRODUCTS=" + ring, "ZADO_TILL_CUSTOMERS=" + ann},
               {"ZADO_TILL_PRODUCTS=" + ring, "ZADO_TILL_CUSTOMERS=" + bob});
  ASSERT_EQ(results.size(), 2u);
  std::vector<std::string> all = results[0];
  all.insert(all.end(), results[1].begin(), results[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{
                     "The gift certificate you have entered has a remaining balance of 0.00, "
                     "which is insufficient for the payment amount you have specified.",
                     "saved"}));
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment WHERE PaymentType='GiftCard'"), "1");
}

// Both tills pay 15.00 on the same layaway item of 21.60 at once: one
// instalment is taken, the other is refused with what is still owed.
TEST_F(TwoTillsTest, OneLayawayItemPaidFromBothTillsAtOnceIsNotOverpaid) {
  Layaway item;
  item.CustomerID = ann;
  item.ProductID = ring;
  item.Sku = "RING";
  item.OrderQuantity = 2;
  item.UnitPrice = 10;
  item.Tax1Rate = 8;
  ASSERT_EQ(Layaway::Save(db, item, message), 1) << message;
  auto results = RunTills("layaway", {"ZADO_TILL_LAYAWAY=" + item.wcsuid},
                          {"ZADO_TILL_LAYAWAY=" + item.wcsuid});
  ASSERT_EQ(results.size(), 2u);
  std::vector<std::string> all = results[0];
  all.insert(all.end(), results[1].begin(), results[1].end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all,
            (std::vector<std::string>{
                "This payment is more than the 6.60 still owed on this layaway item", "saved"}));
  EXPECT_EQ(Sum("SELECT PaymentsTotal FROM Layaway"), 15);
  EXPECT_EQ(Balance(ann), -15);
}

// The orders both tills work on in the mixed run: one pin and two chains,
// paid 8.00 (a little more than they cost).
OrderHeader SharedOrder(const std::string& customer, const std::string& pin,
                        const std::string& chain) {
  OrderHeader order;
  order.OrderDate = "20260402";
  order.CustomerID = customer;
  for (const auto& [product, quantity] : {std::pair{pin, 1.0}, std::pair{chain, 2.0}}) {
    OrderDetail line;
    line.ItemType = "SALE";
    line.ProductID = product;
    line.Name = "Line";
    line.OrderQuantity = quantity;
    line.UnitPrice = 2.35;
    line.Tax1Rate = 8.25;
    order.Lines.push_back(line);
  }
  OrderPayment cash;
  cash.PaymentType = "Cash";
  cash.PaymentAmount = 8;
  cash.PaymentDate = "20260402";
  order.Payments.push_back(cash);
  return order;
}

// Both tills take the same steps on the same orders at about the same
// moment (they draw from one seed): new sales, edits of a shared order (one
// more pin and 3.00 more cash, saved over the stamp read with the lines),
// settles and voids. Every till's answer must be one a cashier can act on;
// no edit is lost, no order is voided twice, and afterwards every stock and
// every balance is what a recount from the rows gives.
TEST_F(TwoTillsTest, EditsSettlesAndVoidsOfSharedOrdersKeepStockAndBalancesRight) {
  const std::string pin = AddProduct("PIN", 5000);
  const std::string chain = AddProduct("CHAIN", 5000);
  constexpr int kShared = 120;
  std::string keys;
  for (int i = 0; i < kShared; ++i) {
    OrderHeader order = SharedOrder(i % 2 ? ann : bob, pin, chain);
    ASSERT_EQ(Save(order), 1) << message;
    keys += (keys.empty() ? "" : ",") + order.wcsuid;
  }
  const std::vector<std::string> shared = Split(keys);
  const std::vector<std::string> common = {"ZADO_TILL_ORDERS=" + keys, "ZADO_TILL_COUNT=500"};
  std::vector<std::string> till1 = common, till2 = common;
  till1.push_back("ZADO_TILL_PRODUCTS=" + pin + "," + chain);
  till1.push_back("ZADO_TILL_CUSTOMERS=" + ann + "," + bob);
  till2.push_back("ZADO_TILL_PRODUCTS=" + chain + "," + pin);
  till2.push_back("ZADO_TILL_CUSTOMERS=" + bob + "," + ann);
  const auto started = std::chrono::steady_clock::now();
  auto results = RunTills("mixed", till1, till2);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
          .count();
  EXPECT_LT(seconds, 100) << "the two tills took too long";
  ASSERT_EQ(results.size(), 2u);

  const std::set<std::string> answers = {
      "ok",
      kOrderChangedElsewhere,
      kOrderVoided,
      "You must pay the balance of",  // settling an order not paid in full
      UnitOfWork::kBusyMessage,
  };
  std::map<std::string, int> voids, edits;
  std::map<std::string, int> outcomes;
  for (const auto& lines : results) {
    ASSERT_EQ(lines.size(), 500u);
    for (const std::string& line : lines) {
      std::istringstream in(line);
      std::string step, key, answer;
      in >> step >> key;
      std::getline(in >> std::ws, answer);
      const std::string kind = answer.rfind("You must pay the balance of", 0) == 0
                                   ? std::string("You must pay the balance of")
                                   : answer;
      EXPECT_TRUE(answers.count(kind)) << line;
      ++outcomes[step + " " + (kind == "ok" ? "ok" : kind.substr(0, 24))];
      if (answer != "ok") continue;
      if (step == "void") ++voids[key];
      if (step == "edit") ++edits[key];
    }
  }
  for (const auto& [outcome, count] : outcomes) std::cout << count << " x " << outcome << "\n";
  // Some of everything happened, and the tills did get in each other's way.
  EXPECT_GT(outcomes["new ok"], 0);
  EXPECT_GT(outcomes["edit ok"], 0);
  EXPECT_GT(outcomes["void ok"], 0);
  EXPECT_GT(outcomes["settle ok"], 0);
  // On the server the tills run truly side by side (one SQLite file lets
  // one write at a time, so there they seldom overlap).
  if (testsupport::UsingPostgres()) {
    EXPECT_GT(outcomes["edit " + std::string(kOrderChangedElsewhere).substr(0, 24)], 0)
        << "the tills never edited one order at the same moment";
  }
  for (const auto& [key, count] : voids) EXPECT_EQ(count, 1) << "order " << key << " voided twice";
  // Every edit that was told "ok" is in the order: none overwrote another.
  for (const std::string& key : shared) {
    const double pins = Sum("SELECT OrderQuantity FROM OrderDetail WHERE OrderID='" + key +
                            "' AND ProductID='" + pin + "'");
    EXPECT_EQ(pins, 1 + edits[key]) << "order " << key;
    const std::string status =
        Value("SELECT OrderStatus FROM OrderHeader WHERE wcsuid='" + key + "'");
    EXPECT_EQ(status == "Voided", voids.count(key) > 0) << "order " << key;
    const double refunded = Sum("SELECT COALESCE(SUM(RefundAmount),0) FROM Refund WHERE OrderID='" +
                                key + "' AND Note='Order Voided'");
    const double paid =
        Sum("SELECT COALESCE(SUM(PaymentAmount),0) FROM OrderPayment WHERE OrderID='" + key + "'");
    EXPECT_NEAR(refunded, status == "Voided" ? paid : 0, 0.001) << "order " << key;
  }

  // The figures the tills moved are those a recount from the rows gives.
  std::map<std::string, double> stock, balance;
  for (const std::string& product : {pin, chain, ring}) stock[product] = Stock(product);
  for (const std::string& customer : {ann, bob}) balance[customer] = Balance(customer);
  int count = 0;
  ASSERT_TRUE(runningfigures::RebuildInventory(db, false, count, message)) << message;
  ASSERT_TRUE(runningfigures::RebuildBalances(db, count, message)) << message;
  for (const auto& [product, figure] : stock) EXPECT_EQ(Stock(product), figure) << product;
  for (const auto& [customer, figure] : balance) {
    EXPECT_NEAR(Balance(customer), figure, 0.001) << customer;
  }
}

// One till's share of the mixed run (see above): one line per step, the
// step, the order's key and "ok" or the refusal.
void RunMixed(wcsDatabase& db, const std::vector<std::string>& products,
              const std::vector<std::string>& customers, std::string& out) {
  const std::vector<std::string> shared = Split(Env("ZADO_TILL_ORDERS"));
  const int count = std::stoi(Env("ZADO_TILL_COUNT"));
  OrderSaveContext context{"E1", false};
  std::minstd_rand draw(20260402);
  for (int i = 0; i < count; ++i) {
    const unsigned step = draw() % 10;
    const std::string key = shared[draw() % shared.size()];
    std::string message;
    if (step < 2) {
      OrderHeader order = SharedOrder(customers[i % customers.size()], products[0], products[1]);
      const bool ok = OrderHeader::Save(db, order, true, message, context);
      out += "new " + (ok ? order.wcsuid + " ok" : "- " + message) + "\n";
      continue;
    }
    if (step < 7) {
      OrderHeader order;
      bool ok = OrderHeader::LoadByWcsuid(db, order, key);
      if (!ok) message = "could not load";
      if (ok) {
        // The first line is the pin line (SharedOrder).
        order.Lines[0].OrderQuantity += 1;
        OrderPayment cash;
        cash.PaymentType = "Cash";
        cash.PaymentAmount = 3;
        cash.PaymentDate = "20260402";
        order.Payments.push_back(cash);
        // The cashier takes a moment; the other till may save meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        OrderSaveContext guarded = context;
        guarded.expectedStamp = order.LoadedStamp;
        ok = OrderHeader::Save(db, order, true, message, guarded);
      }
      out += "edit " + key + " " + (ok ? "ok" : message) + "\n";
      continue;
    }
    const bool voiding = step == 9;
    const bool ok =
        OrderHeader::SetStatus(db, key, voiding ? "Voided" : "Settled", context, message);
    out += std::string(voiding ? "void " : "settle ") + key + " " + (ok ? "ok" : message) + "\n";
  }
}

// One till, started by the tests above (skipped when run on its own).
TEST(TillChild, Run) {
  const std::string database = Env("ZADO_TILL_DB");
  if (database.empty()) GTEST_SKIP() << "a till of the two-till tests";
  wcsDatabase db;
  if (testsupport::UsingPostgres()) {
    ASSERT_TRUE(testsupport::OpenPostgres(db, database));
  } else {
    ASSERT_EQ(db.Open(database, "", "", 0, "", "", 0), 1);
  }
  const std::vector<std::string> products = Split(Env("ZADO_TILL_PRODUCTS"));
  const std::vector<std::string> customers = Split(Env("ZADO_TILL_CUSTOMERS"));
  while (!std::filesystem::exists(Env("ZADO_TILL_GO"))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::string out;
  if (Env("ZADO_TILL_MODE") == "mixed") {
    RunMixed(db, products, customers, out);
    WriteFile(Env("ZADO_TILL_OUT"), out);
    return;
  }
  if (Env("ZADO_TILL_MODE") == "layaway") {
    OrderPayment payment;
    payment.CustomerID = Env("ZADO_TILL_CUSTOMERS");
    payment.LayawayItemID = Env("ZADO_TILL_LAYAWAY");
    Layaway item;
    if (record::LoadByWcsuid(db, item, payment.LayawayItemID)) payment.CustomerID = item.CustomerID;
    payment.PaymentType = "Cash";
    payment.PaymentAmount = 15;
    payment.PaymentDate = "20260402";
    std::string message;
    out += OrderPayment::Save(db, payment, message) ? "saved" : message;
    WriteFile(Env("ZADO_TILL_OUT"), out + "\n");
    return;
  }
  OrderSaveContext context{"E1", false};
  const bool certificate = Env("ZADO_TILL_MODE") == "certificate";
  const int count = certificate ? 1 : 200;
  for (int i = 0; i < count; ++i) {
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = customers[i % customers.size()];
    for (const std::string& product : products) {
      OrderDetail line;
      line.ItemType = "SALE";
      line.ProductID = product;
      line.Name = "Line";
      line.OrderQuantity = certificate ? 1 : 3;
      line.UnitPrice = certificate ? 25 : 2.35;
      line.Tax1Rate = 8.25;
      order.Lines.push_back(line);
    }
    OrderPayment payment;
    payment.PaymentType = certificate ? "GiftCard" : "Cash";
    payment.PaymentReferenceNo = certificate ? "GC-25" : "";
    payment.PaymentAmount = certificate ? 25 : 5;
    payment.PaymentDate = "20260402";
    order.Payments.push_back(payment);
    std::string message;
    out += OrderHeader::Save(db, order, true, message, context) ? "saved" : message;
    out += "\n";
  }
  WriteFile(Env("ZADO_TILL_OUT"), out);
}

}  // namespace
