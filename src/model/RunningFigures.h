// The repairs of the running figures: every product's stock count and every
// customer's balance written anew from the rows that moved them, by the same
// rules those rows moved them with (Movements, the order save and void, the
// payment tables). After a sound history a repair changes nothing; after a
// figure went wrong (a crash on an old version, an edit by hand) it puts the
// right one back.
#pragma once

#include <string>

class wcsDatabase;

namespace runningfigures {

// What the screens and the command-line tool tell the user when a repair is
// done.
inline constexpr const char* kInventoryRebuilt = "Finished rebuilding the inventory counts";
inline constexpr const char* kBalancesRebuilt = "Finished rebuilding the balance for all customers";
inline constexpr const char* kRebuiltTitle = "Done...";

// Writes every product's CurrentInventory (at every location): its
// InitialInventory, plus received stock (ProductInventory), adjustments,
// stand-alone returns and the return lines of orders, less the sale lines of
// orders and the fulfilled quantities (OrderFullfilment). Lines and rows with
// a serial number move their unit instead and do not count; nor do the lines
// of voided orders, nor any order line while `stockAtFulfilment` (stock moves
// when an order is fulfilled, not when it is saved). The gift-certificate
// product keeps no stock: its count is written back to its InitialInventory.
// `products` is the number of products written. All or nothing: false with the database's reason in
// `message`, and nothing written.
bool RebuildInventory(wcsDatabase& db, bool stockAtFulfilment, int& products, std::string& message);

// Writes every customer's Balance (at every location) but the walk-in
// customer's, which never moves: the OrderTotal of each order that is not
// voided, less the payments (not a card charge held for review: that is no
// money received yet), plus the refunds, less the stand-alone returns
// (ComputeReturnAmount), each rounded to cents. The payments and refunds of a
// voided order do not count: its void gave back its total and every payment.
// `customers` is the number of customers written. All or nothing: false with
// the database's reason in `message`, and nothing written.
bool RebuildBalances(wcsDatabase& db, int& customers, std::string& message);

}  // namespace runningfigures
