// The receipts of a stored sale: the customer's receipt, printed from the
// sale screen (and again from any stored order), and the kitchen ticket of
// a restaurant order, each on the printer of its role.
#pragma once

#include <string>

#include "model/OrderHeaderTables.h"
#include "printing/CustomerReceipt.h"

class wcsComponent;
class wcsDatabase;

// Reads the stored sale with that number into a receipt: the shop's header
// (for a restaurant's pickup or delivery order, its kind), the customer and
// the cashier, the sale's own date and time, the lines with their add-ons,
// the totals as they were stored (the VAT that prices hold apart from the
// taxes on top), the tenders (cards masked, with their authorization), the
// change last handed back, and the footer. False with the user's words in
// `title` and `text` when the sale cannot be read or has no lines.
bool LoadSaleReceipt(wcsDatabase& db, const std::string& orderNumber, bool restaurant,
                     ReceiptDocument& receipt, std::string& title, std::string& text);

// Prints the stored sale's receipt on the receipt printer. What went wrong
// is shown to the user; so is the file when the receipt went to one. False
// when nothing was printed (a cancelled print dialog says nothing).
bool PrintSaleReceipt(wcsDatabase& db, const std::string& orderNumber, bool restaurant,
                      wcsComponent* owner = nullptr);

// Prints the kitchen ticket of a stored restaurant order (the lines' part
// not yet sent) and then records those quantities as sent, in one
// transaction; nothing is recorded when the print failed. True when there
// was nothing to send or the ticket printed and was recorded.
bool PrintKitchenTicket(wcsDatabase& db, const OrderHeader& order, wcsComponent* owner = nullptr);
// Records the quantities the ticket of the stored order carried as sent to
// the kitchen, all lines or none; false with the database's message.
bool MarkSentToKitchen(wcsDatabase& db, const OrderHeader& order, std::string& message);
// The ticket of what the order's lines have not sent yet, with the time it
// is printed; empty lines when nothing is left to send.
KitchenTicket MakeKitchenTicket(wcsDatabase& db, const OrderHeader& order);

// The sale's date and time as the receipt prints it: the order's date in
// the shop's order of day, month and year, and the time the order was first
// stored (its key begins with it).
std::string SaleDateTime(wcsDatabase& db, const OrderHeader& order);
