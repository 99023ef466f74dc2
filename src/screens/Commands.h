// The commands of the main screen and of the edition dashboards. A command is
// known by its id; its label is only what the button shows, so a label may
// change (or be translated) without changing what the button does.
#pragma once

#include <string>

enum class CommandId {
  // The main screen's own commands.
  kSettings,
  kAdmin,
  kChangePassword,
  kReturnRental,
  kLogout,
  kClockInOut,
  kShiftOpeningClosing,
  kKitchenMonitor,
  kMainMenu,
  kSendReminders,
  kHelp,
  // The selected customer's commands.
  kNewCustomer,
  kEditCustomer,
  kSendEmail,
  kGiftCard,
  // Orders.
  kNewOrder,
  kEditOrder,
  kSelectOrder,
  kRepair,
  kQuote,
  kLayaway,
  kPriceCheck,
  kInventoryCheck,
  // Restaurant.
  kReportCashTips,
  kReportExpense,
  kOpenCashDrawer,
  kDeliveryOrder,
  kPickupOrder,
  kReservations,
  kDinerSeating,
  // Gas station.
  kLiveMonitor,
  // Cellphone store.
  kProcessedPayments,
  kUnprocessedPayments,
  kCompletedRepairs,
  kQueuedRepairs,
  kAirtimePayment,
  kSale,
  kFindImei,
  kFindImeiExact,
  kFindTelephone,
  // Salon.
  kLookupSale,
  kNewSale,
  kLookupSaleByNumber,
  kLookupCustomer,
  kLookupProduct,
  kLookupService,
};

// The label a command's button shows.
const std::string& CommandLabel(CommandId id);

// A command's button in one place: the same command may show another picture
// on the dashboard than beside the customer.
struct CommandButton {
  CommandId id;
  std::string icon;
  const std::string& Label() const { return CommandLabel(id); }
};
