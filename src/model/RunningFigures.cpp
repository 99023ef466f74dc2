#include "model/RunningFigures.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/Movements.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace runningfigures {

namespace {

// Whole units per product, or cents per customer, by key.
using Sums = std::map<std::string, long long>;

bool CursorFailed(wcsDatabase& db, const ReadOnlyCursor& cursor, std::string& message) {
  message = cursor.Error();
  db.SetLastError(message);
  return false;
}

// Adds `sign` times the second column (a whole number) of every row of the
// query to the sum of the key in its first column. Rows without a key moved
// nothing.
bool AddSums(wcsDatabase& db, const std::string& query, long long sign, Sums& sums,
             std::string& message) {
  ReadOnlyCursor cursor(db, query);
  if (!cursor.Open()) return CursorFailed(db, cursor, message);
  while (cursor.Next()) {
    const std::string key = cursor.Get(size_t{0});
    if (!key.empty()) sums[key] += sign * std::llround(text::ToDouble(cursor.Get(size_t{1})));
  }
  if (!cursor.Error().empty()) return CursorFailed(db, cursor, message);
  return true;
}

// The condition that the order named by `orderColumn` (if any) is not
// voided: a void gave back everything its order moved.
std::string OrderNotVoided(const std::string& orderColumn) {
  return "NOT EXISTS (SELECT 1 FROM " + OrderHeader::Descriptor().table +
         " h WHERE h.wcsuid=" + orderColumn + " AND UPPER(h.OrderStatus)=" + sql::Quote("VOIDED") +
         ")";
}

// The rows without a serial number: a row with one moves its unit's
// IsInStock, not the product's count.
std::string NoSerial(const std::string& column) {
  return "COALESCE(" + column + "," + sql::Quote("") + ")=" + sql::Quote("");
}

// A stored amount in whole cents. The columns hold two places, so rounding
// each row in SQL is what money::RoundCents does to it, and the sum is
// exact.
std::string Cents(const std::string& column) {
  return "SUM(ROUND(COALESCE(" + column + ",0)*100,0))";
}

// Locks every row of the table until the transaction ends (an update that
// changes nothing): a till that moves a figure meanwhile waits, then adds its
// move to the figure written here; one that moved it before is counted here.
bool LockTable(wcsDatabase& db, const std::string& table, std::string& message) {
  return record::Execute(db, "UPDATE " + table + " SET isactive=isactive", message);
}

// The units each product's rows moved, beyond its opening stock.
bool StockMoves(wcsDatabase& db, bool stockAtFulfilment, Sums& units, std::string& message) {
  if (!stockAtFulfilment &&
      !AddSums(db,
               "SELECT d.ProductID,SUM(CASE WHEN UPPER(d.ItemType)=" + sql::Quote("RETURN") +
                   " THEN COALESCE(d.OrderQuantity,0) ELSE -COALESCE(d.OrderQuantity,0) END) "
                   "FROM " +
                   OrderDetail::Descriptor().table + " d WHERE " + NoSerial("d.SerialNumber") +
                   " AND " + OrderNotVoided("d.OrderID") + " GROUP BY d.ProductID",
               +1, units, message)) {
    return false;
  }
  const struct {
    std::string table, quantity;
    bool serial;
    long long sign;
  } sources[] = {
      {Returns::Descriptor().table, "Quantity", true, +1},
      {ProductInventory::Descriptor().table, "Quantity", false, +1},
      {InventoryAdjustment::Descriptor().table, "AdjustmentQuantity", false, +1},
      // Fulfilment moves stock whichever way the switch stands.
      {OrderFullfilment::Descriptor().table, "Quantity", true, -1},
  };
  for (const auto& source : sources) {
    if (!AddSums(db,
                 "SELECT ProductID,SUM(COALESCE(" + source.quantity + ",0)) FROM " + source.table +
                     (source.serial ? " WHERE " + NoSerial("SerialNumber") : std::string()) +
                     " GROUP BY ProductID",
                 source.sign, units, message)) {
      return false;
    }
  }
  return true;
}

// The cents each customer's rows moved the balance by.
bool BalanceMoves(wcsDatabase& db, Sums& cents, std::string& message) {
  if (!AddSums(db,
               "SELECT CustomerID," + Cents("OrderTotal") + " FROM " +
                   OrderHeader::Descriptor().table + " WHERE UPPER(COALESCE(OrderStatus," +
                   sql::Quote("") + "))<>" + sql::Quote("VOIDED") + " GROUP BY CustomerID",
               +1, cents, message) ||
      // A card charge held for review is no money received yet.
      !AddSums(db,
               "SELECT p.CustomerID," + Cents("p.PaymentAmount") + " FROM " +
                   OrderPayment::Descriptor().table + " p WHERE " + OrderNotVoided("p.OrderID") +
                   " AND " + OrderPayment::ReceivedCondition("p.") + " GROUP BY p.CustomerID",
               -1, cents, message) ||
      !AddSums(db,
               "SELECT r.CustomerID," + Cents("r.RefundAmount") + " FROM " +
                   Refund::Descriptor().table + " r WHERE " + OrderNotVoided("r.OrderID") +
                   " GROUP BY r.CustomerID",
               +1, cents, message)) {
    return false;
  }
  // A return's amount comes from the line routine, row by row.
  std::vector<Returns> returns;
  if (!record::SelectWhere(db, "COALESCE(CustomerID," + sql::Quote("") + ")<>" + sql::Quote(""),
                           "wcsuid", returns, message)) {
    return false;
  }
  for (const Returns& r : returns) {
    cents[r.CustomerID] -= std::llround(money::RoundCents(ComputeReturnAmount(r)) * 100);
  }
  return true;
}

// The first column of every row of the query, with the second one.
bool ReadKeys(wcsDatabase& db, const std::string& query,
              std::vector<std::pair<std::string, std::string>>& rows, std::string& message) {
  rows.clear();
  ReadOnlyCursor cursor(db, query);
  if (!cursor.Open()) return CursorFailed(db, cursor, message);
  while (cursor.Next()) {
    rows.emplace_back(cursor.Get(size_t{0}),
                      cursor.Columns().size() > 1 ? cursor.Get(size_t{1}) : std::string());
  }
  if (!cursor.Error().empty()) return CursorFailed(db, cursor, message);
  return true;
}

// A stock count as the column holds it: whole units, or two places when the
// opening stock had a fraction.
std::string StockText(double stock) {
  return record::FormatDecimal(stock, money::IsWhole(stock) ? 0 : 2);
}

}  // namespace

bool RebuildInventory(wcsDatabase& db, bool stockAtFulfilment, int& products,
                      std::string& message) {
  products = 0;
  message.clear();
  int written = 0;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    written = 0;
    const std::string table = Product::Descriptor().table;
    Sums units;
    std::vector<std::pair<std::string, std::string>> rows, noStock;
    if (!LockTable(db, table, message) || !StockMoves(db, stockAtFulfilment, units, message) ||
        !ReadKeys(db, "SELECT wcsuid,InitialInventory FROM " + table + " ORDER BY wcsuid", rows,
                  message) ||
        !ReadKeys(db, "SELECT wcsuid,Sku FROM " + table, noStock, message)) {
      return false;
    }
    // The gift-certificate product keeps no stock: nothing moves its count
    // but its opening figure.
    for (const auto& [key, sku] : noStock) {
      if (!movements::MovesStock(sku)) units.erase(key);
    }
    for (const auto& [key, initial] : rows) {
      const auto moved = units.find(key);
      const double stock =
          text::ToDouble(initial) + static_cast<double>(moved == units.end() ? 0 : moved->second);
      if (!record::Execute(db,
                           "update " + table + " set CurrentInventory=" + StockText(stock) +
                               " where wcsuid=" + sql::Quote(key),
                           message)) {
        return false;
      }
      ++written;
    }
    return true;
  });
  if (ok) products = written;
  return ok != 0;
}

bool RebuildBalances(wcsDatabase& db, int& customers, std::string& message) {
  customers = 0;
  message.clear();
  int written = 0;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    written = 0;
    const std::string table = Customer::Descriptor().table;
    Sums cents;
    std::vector<std::pair<std::string, std::string>> rows;
    // The walk-in customer's balance never moves, so it is left as it is.
    if (!LockTable(db, table, message) || !BalanceMoves(db, cents, message) ||
        !ReadKeys(db,
                  "SELECT wcsuid FROM " + table + " WHERE wcsuid<>" +
                      sql::Quote(Customer::kWalkInKey) + " ORDER BY wcsuid",
                  rows, message)) {
      return false;
    }
    for (const auto& row : rows) {
      const auto moved = cents.find(row.first);
      const long long balance = moved == cents.end() ? 0 : moved->second;
      if (!record::Execute(db,
                           "update " + table + " set Balance=" +
                               record::FormatDecimal(static_cast<double>(balance) / 100, 2) +
                               " where wcsuid=" + sql::Quote(row.first),
                           message)) {
        return false;
      }
      ++written;
    }
    return true;
  });
  if (ok) customers = written;
  return ok != 0;
}

}  // namespace runningfigures
