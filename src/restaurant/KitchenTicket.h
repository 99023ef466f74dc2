// What a restaurant order sends to the kitchen: the part of each line not
// sent yet, with its modifiers, and the record of what was sent.
#pragma once

#include <string>

#include "model/OrderHeaderTables.h"
#include "printing/CustomerReceipt.h"

class wcsDatabase;

// The part of the line's quantity the kitchen has not had yet (none for a
// returned item).
int UnsentToKitchen(const OrderDetail& line);

// The ticket of what the order's lines have not sent yet, with its table,
// its customer and the time it is printed; no lines when nothing is left
// to send.
KitchenTicket MakeKitchenTicket(wcsDatabase& db, const OrderHeader& order);

// Records what the ticket of the stored order carried as sent to the
// kitchen, all lines or none, and moves the order's change stamp; false
// with the database's message.
bool MarkSentToKitchen(wcsDatabase& db, const OrderHeader& order, std::string& message);
