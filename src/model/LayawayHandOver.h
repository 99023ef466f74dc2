// A layaway item paid in full handed over to its customer: it becomes a
// settled sale of the piece, whose payments are the instalments.
#pragma once

#include <string>

#include "model/OrderSave.h"

class wcsDatabase;

// The ReferenceType of the sale a layaway item became (its ReferenceID is
// the item's key).
inline constexpr const char* kLayawayReference = "Layaway";

// Refused hand-over: `remaining` is still owed on the item.
std::string LayawayNotPaidMessage(double remaining);

// In one transaction, under the item's lock: refuses an item that is gone
// (kLayawayGone) or not paid in full (LayawayNotPaidMessage); otherwise
// saves a "Pickup" sale of the item's product for its customer, at the
// item's quantity, price, discount and taxes (the stock leaves the shop now,
// as at any sale), moves the item's payments to it as they are (they already
// lowered the customer's balance when they were taken, so the sale's total
// brings the balance back to where it started), settles it and deletes the
// item. `orderKey` gets the sale's key.
int HandOverLayaway(wcsDatabase& db, const std::string& itemKey, const OrderSaveContext& context,
                    std::string& orderKey, std::string& message);
