// What the order and quote saves take from the running application. The
// saves themselves are OrderHeader::Save and QuoteHeader::Save
// (OrderHeaderTables.h); they are written in OrderSave.cpp together with the
// other all-or-nothing order operations (status change, payments total,
// loading with lines, quote deletion).
#pragma once

#include <string>

struct OrderSaveContext {
  // The logged-in employee's key: lines (and payments) saved without an
  // employee take it.
  std::string loggedInEmployeeId;
  // The application's fulfilment flag (start-up clears it). While it is
  // clear, a saved line counts as shipped in full and the order save moves
  // its stock; while it is set, stock moves once, at fulfilment
  // (OrderFullfilment), and the order save and its void move none.
  bool fulfilmentFlag = false;
};
