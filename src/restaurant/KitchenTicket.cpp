/*
 * Works out how much of each order line the kitchen has not had yet, then builds the ticket and
 * records it as sent. MakeKitchenTicket and MarkSentToKitchen both call UnsentToKitchen on the
 * order they are given. The marks match the ticket only when both get the same order state.
 */
#include "restaurant/KitchenTicket.h"

#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/OrderTotals.h"
#include "model/SettingsTables.h"
#include "printing/SaleReceipt.h"

int UnsentToKitchen(const OrderDetail& line) {
  if (IsReturnLine(line)) return 0;
  // Counts whole quantities only: 3 ordered and 1 sent leaves 2. The result can be negative, and
  // callers treat that as nothing to send.
  return WholeQuantity(line.OrderQuantity) - WholeQuantity(line.OrderQuantityPrintedToKitchen);
}

KitchenTicket MakeKitchenTicket(wcsDatabase& db, const OrderHeader& order) {
  KitchenTicket ticket;
  BusinessProfile shop;
  BusinessProfile::LoadFirst(db, shop);
  ticket.header = ReceiptShopHeader(shop);
  FloorLayoutItem table;
  if (!order.wcsuid.empty() && FloorLayoutItem::LoadByOrderID(db, table, order.wcsuid)) {
    ticket.table = table.Name;
  }
  ticket.orderNumber = order.NativeID;
  ticket.customerName = ReceiptCustomerName(db, order.CustomerID);
  // With no customer name, the ticket shows a walk-in customer.
  if (ticket.customerName.empty()) ticket.customerName = "Walk-in Customer";
  ticket.printedAt = ReceiptTimeNow(db);
  for (const OrderDetail& line : order.Lines) {
    const int unsent = UnsentToKitchen(line);
    if (unsent <= 0) continue;
    KitchenTicketLine row;
    row.quantity = unsent;
    row.description = line.Name;
    for (const OrderDetailAddOn& addOn : line.AddOns) row.modifiers.push_back(addOn.Description);
    ticket.lines.push_back(row);
  }
  return ticket;
}

bool MarkSentToKitchen(wcsDatabase& db, const OrderHeader& order, std::string& message) {
  // Runs inside one unit of work; a false from any step ends it, and the result is success only
  // when the run returns nonzero.
  return UnitOfWork::Run(db, message, [&] {
           for (const OrderDetail& line : order.Lines) {
             const int unsent = UnsentToKitchen(line);
             // Lines with no key are skipped. The update adds to the stored count instead of
             // setting it, and a missing count is taken as 0: 1 stored plus 2 unsent gives 3.
             if (unsent <= 0 || line.wcsuid.empty()) continue;
             // Each line by the part the ticket carried, added to what was sent.
             if (!record::Execute(db,
                                  "UPDATE " + OrderDetail::Descriptor().table +
                                      " SET OrderQuantityPrintedToKitchen=COALESCE("
                                      "OrderQuantityPrintedToKitchen,0)+" +
                                      std::to_string(unsent) +
                                      " WHERE wcsuid=" + sql::Quote(line.wcsuid),
                                  message)) {
               return false;
             }
           }
           // A screen that loaded the order before the marks saves over them no more.
           return OrderHeader::Touch(db, order.wcsuid, message);
         }) != 0;
}
