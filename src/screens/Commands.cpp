/*
 * Maps each CommandId to the label its button shows. A constexpr table holds one row per command,
 * and a compile-time check ties that table to the enumeration, so a command cannot go without a
 * row or have its rows out of order. CommandLabel builds the strings once, on its first call, and
 * hands out references to them afterwards.
 */
#include "screens/Commands.h"

#include <array>
#include <utility>

namespace {

// One row of the table: a command and the text of its button.
struct Entry {
  CommandId id;
  const char* label;
};

// One row per command, in the order of the enumeration.
constexpr Entry kCommands[] = {
    {CommandId::kSettings, "Settings"},
    {CommandId::kAdmin, "Admin"},
    {CommandId::kChangePassword, "Change Password"},
    {CommandId::kReturnRental, "Return Rental"},
    {CommandId::kLogout, "Logout"},
    {CommandId::kClockInOut, "Clock In/Out"},
    {CommandId::kShiftOpeningClosing, "Shift Opening/Closing"},
    {CommandId::kKitchenMonitor, "Kitchen Monitor"},
    {CommandId::kMainMenu, "Main Menu"},
    {CommandId::kSendReminders, "Send Reminders"},
    {CommandId::kHelp, "Help"},
    {CommandId::kNewCustomer, "New Customer"},
    {CommandId::kEditCustomer, "Edit Customer"},
    {CommandId::kSendEmail, "Send Email"},
    {CommandId::kGiftCard, "Gift Card"},
    {CommandId::kNewOrder, "New Order"},
    {CommandId::kEditOrder, "Edit Order"},
    {CommandId::kSelectOrder, "Select Order"},
    {CommandId::kRepair, "Repair"},
    {CommandId::kQuote, "Quote"},
    {CommandId::kLayaway, "Layaway"},
    {CommandId::kPriceCheck, "Price Check"},
    {CommandId::kInventoryCheck, "Inventory Check"},
    {CommandId::kReportCashTips, "Report Cash Tips"},
    {CommandId::kReportExpense, "Report Expense"},
    {CommandId::kOpenCashDrawer, "Open Cash Drawer"},
    {CommandId::kDeliveryOrder, "Delivery Order"},
    {CommandId::kPickupOrder, "Pick-up Order"},
    {CommandId::kReservations, "Reservations"},
    {CommandId::kDinerSeating, "Diner Seating"},
    {CommandId::kLiveMonitor, "Live Monitor"},
    {CommandId::kProcessedPayments, "Processed Payments"},
    {CommandId::kUnprocessedPayments, "Unprocessed Payments"},
    {CommandId::kCompletedRepairs, "Completed Repairs"},
    {CommandId::kQueuedRepairs, "Queued Repairs"},
    {CommandId::kAirtimePayment, "Airtime Payment"},
    {CommandId::kSale, "Sale"},
    {CommandId::kFindImei, "Find IMEI"},
    {CommandId::kFindImeiExact, "Find IMEI - Exact"},
    {CommandId::kFindTelephone, "Find Telephone"},
    {CommandId::kLookupSale, "Lookup Sale"},
    {CommandId::kNewSale, "New Sale"},
    {CommandId::kLookupSaleByNumber, "Lookup Sale By #"},
    {CommandId::kLookupCustomer, "Lookup Customer"},
    {CommandId::kLookupProduct, "Lookup Product"},
    {CommandId::kLookupService, "Lookup Service"},
};

// Holds only when each row's id equals its position and the row count equals kLookupService + 1.
// An enumerator inserted before kSale without its own row moves kSale to 37 while row 36 still
// names it, so the static_assert stops the build.
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    if (static_cast<std::size_t>(kCommands[i].id) != i) return false;
  }
  return std::size(kCommands) == static_cast<std::size_t>(CommandId::kLookupService) + 1;
}
static_assert(InEnumerationOrder(), "every command has one row, in the order of CommandId");

}  // namespace

// The static array is built once, on first use; function-local statics start up safely even when
// threads race to the first call, and the references returned stay valid until the program ends.
const std::string& CommandLabel(CommandId id) {
  static const auto labels = [] {
    std::array<std::string, std::size(kCommands)> all;
    // Each label is stored at its id's index, which the static_assert has already shown to be the
    // row's own position.
    for (const Entry& e : kCommands) all[static_cast<std::size_t>(e.id)] = e.label;
    return all;
  }();
  return labels[static_cast<std::size_t>(id)];
}
