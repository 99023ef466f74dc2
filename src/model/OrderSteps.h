// What the order save and the status change share: the stock and balance
// effects of an order's lines and payments, and the small reads both build
// on. Used by OrderSave.cpp, OrderStatus.cpp and QuoteSave.cpp only.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/Movements.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderSave.h"
#include "model/OrderTotals.h"
#include "platform/Money.h"

class wcsDatabase;

namespace ordersteps {

// The stock and balance moves of one order save, void or re-save. A line
// moves the product's stock by its whole quantity (out for a sale, in for a
// return), applied (+1) or taken back (-1); while stock moves at fulfilment
// (the fulfilment switch), the order's lines move none. The order moves its
// customer's balance by its stored, rounded OrderTotal (lines, surcharge
// and tip); its payments move it back down (OrderPayment). A serialized
// unit's ProductPart row is written at once, line by line; counts and
// balances are summed (in cents) and each product's count and each
// customer's balance written once with the net change.
class Effects {
 public:
  explicit Effects(bool stockAtFulfilment) : stockAtFulfilment_(stockAtFulfilment) {}

  bool AddLine(wcsDatabase& db, const OrderDetail& stored, int direction, std::string& message) {
    if (stockAtFulfilment_ || stored.ProductID.empty()) return true;
    const int quantity = WholeQuantity(stored.OrderQuantity);
    const int stock = direction * (IsReturnLine(stored) ? quantity : -quantity);
    if (!stored.SerialNumber.empty()) {
      return Product::AdjustStock(db, stored.ProductID, stored.SerialNumber, stock, message) != 0;
    }
    Add(stock_, stored.ProductID, stock);
    return true;
  }
  void AddBalance(const std::string& customer, double amount) {
    Add(balance_, customer, std::llround(money::RoundCents(amount) * 100));
  }
  // Rows are moved in key order, products before customers, in every save:
  // two tills never wait for each other's rows the other way round.
  bool Write(wcsDatabase& db, std::string& message) const {
    Sums stock = stock_, balance = balance_;
    std::sort(stock.begin(), stock.end());
    std::sort(balance.begin(), balance.end());
    // Every product of the order in one statement: one round trip to a server.
    if (!Product::AdjustStocks(db, stock, message)) return false;
    for (const auto& [customer, cents] : balance) {
      if (!movements::MoveBalance(db, customer, static_cast<double>(cents) / 100, message)) {
        return false;
      }
    }
    return true;
  }

 private:
  using Sums = std::vector<std::pair<std::string, long long>>;
  static void Add(Sums& sums, const std::string& key, long long amount) {
    for (auto& [k, total] : sums) {
      if (k == key) {
        total += amount;
        return;
      }
    }
    sums.emplace_back(key, amount);
  }
  bool stockAtFulfilment_;
  Sums stock_;
  Sums balance_;
};

// Whole cents of an amount, for comparisons that must not depend on how a
// double adds up.
long long Cents(double amount);
// A gift-card line that carries its certificate.
bool IsGiftCardLine(const OrderDetail& line);
// The order's change stamp, for a write that builds on it.
bool ReadStamp(wcsDatabase& db, const std::string& key, std::string& stamp, std::string& message);
// The status change inside the caller's transaction: the order's row is
// locked first and the order read after the lock, so a second till voiding
// the same order waits, then finds it voided, and a void racing another
// till's save gives back what that save stored. `stamp` takes the order's
// new change stamp.
bool ChangeStatusSteps(wcsDatabase& db, const std::string& key, const std::string& status,
                       const OrderSaveContext& context, std::string& stamp, std::string& message);

// Hangs each add-on under the line whose key it names.
template <class Line, class AddOn>
void AttachAddOns(std::vector<Line>& lines, std::vector<AddOn>& addOns) {
  for (AddOn& addOn : addOns) {
    for (Line& line : lines) {
      if (line.wcsuid == addOn.OrderDetailID) {
        line.AddOns.push_back(std::move(addOn));
        break;
      }
    }
  }
}

// Inserts every line's add-ons anew under the order (or quote) `key` and the
// line's key, which the lines already carry.
template <class Line>
bool InsertAddOns(wcsDatabase& db, std::vector<Line>& lines, const std::string& key,
                  std::string& message) {
  for (Line& line : lines) {
    for (auto& addOn : line.AddOns) {
      addOn.wcsuid.clear();
      addOn.NativeID.clear();
      addOn.OrderID = key;
      addOn.OrderDetailID = line.wcsuid;
      if (!record::Save(db, addOn, message)) return false;
    }
  }
  return true;
}

}  // namespace ordersteps
