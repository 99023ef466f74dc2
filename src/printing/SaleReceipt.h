// The receipts of a stored sale: the customer's receipt, printed from the
// sale screen (and again from any stored order), and the printing of a
// kitchen ticket, each on the printer of its role.
#pragma once

#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"
#include "printing/CustomerReceipt.h"

struct BusinessProfile;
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

// Prints a kitchen ticket on the kitchen printer. What went wrong is shown
// to the user; so is the file when the ticket went to one. False when
// nothing was printed.
bool PrintKitchenTicket(const KitchenTicket& ticket, wcsComponent* owner = nullptr);

// The pieces every slip of the shop shares: its name in capitals with its two
// address lines, centred; a customer's name as printed; now, as the shop
// reads dates, with the time of day.
std::vector<ReceiptText> ReceiptShopHeader(const BusinessProfile& shop);
std::string ReceiptCustomerName(wcsDatabase& db, const std::string& customerId);
std::string ReceiptTimeNow(wcsDatabase& db);

// The sale's date and time as the receipt prints it: the order's date in
// the shop's order of day, month and year, and the time the order was first
// stored (its key begins with it).
std::string SaleDateTime(wcsDatabase& db, const OrderHeader& order);
