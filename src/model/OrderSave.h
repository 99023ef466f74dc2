// What the order and quote saves take from the running application. The
// saves themselves are OrderHeader::Save and QuoteHeader::Save
// (OrderHeaderTables.h); they are written in OrderSave.cpp together with the
// other all-or-nothing order operations (status change, payments total,
// loading with lines, quote deletion).
#pragma once

#include <functional>
#include <string>

class wcsDatabase;
struct OrderHeader;

// Where the stock of an order's lines leaves the shop, for the whole run: at
// the order's save (false, the default), or when its lines are shipped
// (OrderFullfilment rows). A business setting, loaded at start by the
// program and the admin tool alike (LoadStockAtFulfilment).
bool StockLeavesAtFulfilment();
void SetStockLeavesAtFulfilment(bool atFulfilment);

struct OrderSaveContext {
  // The logged-in employee's key: lines (and payments) saved without an
  // employee take it.
  std::string loggedInEmployeeId;
  // The application's fulfilment flag (StockLeavesAtFulfilment). While it
  // is clear, a saved line counts as shipped in full and the order save
  // moves its stock; while it is set, stock moves once, at fulfilment
  // (OrderFullfilment), and the order save and its void move none.
  bool fulfilmentFlag = StockLeavesAtFulfilment();
  // When set, the stored order must still carry this change stamp
  // (OrderHeader::LoadedStamp, read with the lines when the screen loaded
  // the order, or left by its last save): a save or status change over what
  // another till saved, settled or voided meanwhile is refused.
  std::string expectedStamp;
  // The order save settles the order in its own transaction (refused, and
  // nothing saved, when the order is not paid in full).
  bool settle = false;
  // A write that belongs with this save (the quote an order was made from
  // marked as converted), run inside the save's transaction once the order
  // is written: false refuses the whole save, with `message` as the reason.
  std::function<bool(wcsDatabase& db, const OrderHeader& saved, std::string& message)> alongside;
};

// The refusal of a save over another till's change.
inline constexpr const char* kOrderChangedElsewhere =
    "This order was changed at another till after you opened it, so nothing was saved. Close it "
    "and open it again to see the changes.";

// The refusals of the order save and the status change that a screen shows.
inline constexpr const char* kOrderVoided = "This order has been voided and cannot be changed";
inline constexpr const char* kOrderNotFound =
    "This order could not be found; it may have been removed at another till.";
inline constexpr const char* kOrderStatusNotSet = "The new order status is not set";

// Settling refused while the stored payments leave `balance` to pay.
std::string BalanceDueMessage(double balance);
// Settling refused while a card payment of `amount` is held for review.
std::string HeldPaymentMessage(double amount);
// Voiding refused: the gift certificate `number` sold on the order has
// already paid `spent`.
std::string CertificateSpentMessage(const std::string& number, double spent);
// A sale line refused: the unit with this serial number is sold already.
std::string UnitSoldMessage(const std::string& serialNumber);
