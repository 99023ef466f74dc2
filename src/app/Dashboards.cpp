/*
 * Builds the home-screen panel of each edition and its caption. Each dashboard class lists its
 * edition's command buttons. Shown keeps those the ScreenRegistry has and adds the registry's own
 * dashboard buttons. BuildPanel lays these out in a grid whose buttons call back with the command
 * id, and it keeps the caption label so SetCaption can renew the date later. EditionDashboard
 * picks the class from the software's edition flags in a fixed order and keeps one object of each
 * class for the run, and DashboardCaption builds the caption text.
 */
#include "app/Dashboards.h"

#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"

namespace {

// The most buttons a dashboard shows in one column.
constexpr size_t kOneColumnButtons = 8;

// New and edit always come first, then select and repair when asked, then quote and layaway. For
// example, (true, true) gives six buttons and (false, false) gives four.
std::vector<CommandButton> OrderCommands(bool selectOrder, bool repair) {
  std::vector<CommandButton> commands{{CommandId::kNewOrder, "new.gif"},
                                      {CommandId::kEditOrder, "edit.gif"}};
  if (selectOrder) commands.push_back({CommandId::kSelectOrder, "select.gif"});
  if (repair) commands.push_back({CommandId::kRepair, "repair.gif"});
  commands.push_back({CommandId::kQuote, "quote.gif"});
  commands.push_back({CommandId::kLayaway, "layaway.gif"});
  return commands;
}

}  // namespace

// The edition's commands come first in their own order, then the buttons the registry adds. Any
// button, from either list, whose id the registry does not have is dropped.
std::vector<CommandButton> IDashboard::Shown(const ScreenRegistry& registry) const {
  std::vector<CommandButton> shown;
  for (const CommandButton& command : Commands()) {
    if (registry.Has(command.id)) shown.push_back(command);
  }
  for (const CommandButton& command : registry.DashboardButtons()) {
    if (registry.Has(command.id)) shown.push_back(command);
  }
  return shown;
}

std::unique_ptr<wcsPanel> IDashboard::BuildPanel(
    const std::string& caption, const ScreenRegistry& registry,
    const std::function<void(CommandId command)>& run) {
  auto panel = std::make_unique<wcsPanel>(wcsLayout::kVertical, Name());
  // caption_ points into the returned panel, so SetCaption relies on that panel still being alive.
  // A later BuildPanel on the same dashboard points caption_ at the new label.
  caption_ = panel->Add<wcsLabel>(caption, wcsTextStyle::kHeading);
  // The date and the edition's tagline take two lines where they do not fit
  // one: the customer area beside keeps its room.
  caption_->SetWraps(true);
  const std::vector<CommandButton> shown = Shown(registry);
  auto* buttons = panel->Add<wcsPanel>(wcsLayout::kGrid);
  // A short list stands in one column, so that long labels ("Report Cash
  // Tips") leave the customer area its room; a long one takes two, so that
  // it fits the height of the screen.
  buttons->SetColumns(shown.size() <= kOneColumnButtons ? 1 : 2);
  for (const CommandButton& command : shown) {
    CommandId id = command.id;
    // id is copied for each button, and run is copied into every callback, so a pressed button
    // does not depend on the loop variable or on the caller's function object.
    buttons->Add<wcsButton>(
        command.Label(), [run, id] { run(id); }, command.icon);
  }
  // The empty panel with stretch 1 takes the spare height below the button grid.
  panel->Add<wcsPanel>()->SetStretch(1);
  return panel;
}

void IDashboard::SetCaption(const std::string& caption) {
  // Before any panel is built there is no label, and the call does nothing.
  if (caption_) caption_->SetText(caption);
}

std::vector<CommandButton> App_Dashboard_Pos::Commands() const {
  auto commands = OrderCommands(true, false);
  commands.push_back({CommandId::kPriceCheck, "pricecheck.gif"});
  commands.push_back({CommandId::kInventoryCheck, "inventorycheck.gif"});
  return commands;
}
std::string App_Dashboard_Pos::Tagline() const { return "Point-of-Sale Software"; }

std::vector<CommandButton> App_Dashboard_Wholesale::Commands() const {
  // Wholesale shows the same buttons as POS by asking a temporary POS dashboard for them.
  return App_Dashboard_Pos().Commands();
}
std::string App_Dashboard_Wholesale::Tagline() const {
  return "Wholesale Distribution Management Software";
}

std::vector<CommandButton> App_Dashboard_Jewelry::Commands() const {
  // A sale held at the counter is resumed from "Select Order".
  return OrderCommands(true, true);
}
// An empty tagline leaves the caption with only the date part.
std::string App_Dashboard_Jewelry::Tagline() const { return {}; }

std::vector<CommandButton> App_Dashboard_TitleRental::Commands() const {
  return OrderCommands(true, false);
}
std::string App_Dashboard_TitleRental::Tagline() const {
  return "Rental Store Management Software";
}

std::vector<CommandButton> App_Dashboard_Restaurant::Commands() const {
  return {{CommandId::kReportCashTips, "cashtips.gif"},
          {CommandId::kReportExpense, "expenses.gif"},
          {CommandId::kOpenCashDrawer, "cashier_inout.gif"},
          {CommandId::kDeliveryOrder, "deliveryorder.gif"},
          {CommandId::kPickupOrder, "pickuporder.gif"},
          {CommandId::kSelectOrder, "select.gif"},
          {CommandId::kReservations, "reservation.gif"},
          {CommandId::kDinerSeating, ""}};
}
std::string App_Dashboard_Restaurant::Tagline() const { return "Restaurant Point-of-Sale"; }

std::vector<CommandButton> App_Dashboard_Cellphone::Commands() const {
  return {{CommandId::kProcessedPayments, "processed.gif"},
          {CommandId::kUnprocessedPayments, "unprocessed.gif"},
          {CommandId::kCompletedRepairs, "processed.gif"},
          {CommandId::kQueuedRepairs, "unprocessed.gif"},
          {CommandId::kAirtimePayment, "payment.gif"},
          {CommandId::kRepair, "repair.gif"},
          {CommandId::kSale, "order.gif"},
          {CommandId::kEditOrder, "edit.gif"},
          {CommandId::kSelectOrder, "select.gif"},
          {CommandId::kFindImei, "find.gif"},
          {CommandId::kFindImeiExact, "find.gif"},
          {CommandId::kFindTelephone, "find.gif"}};
}
std::string App_Dashboard_Cellphone::Tagline() const { return {}; }

std::vector<CommandButton> App_Dashboard_Salon::Commands() const {
  return {{CommandId::kLookupSale, "select.gif"},         {CommandId::kNewSale, "order.gif"},
          {CommandId::kLookupSaleByNumber, "select.gif"}, {CommandId::kLookupCustomer, "find.gif"},
          {CommandId::kLookupProduct, "scan.gif"},        {CommandId::kLookupService, "scan.gif"},
          {CommandId::kSettings, "administration.gif"},   {CommandId::kClockInOut, "clockin.gif"}};
}
std::string App_Dashboard_Salon::Tagline() const { return {}; }

std::vector<CommandButton> App_Dashboard_Gas::Commands() const {
  return {{CommandId::kLiveMonitor, "refresh.gif"}};
}
std::string App_Dashboard_Gas::Tagline() const { return "Back-office Solution"; }

// The flags are tested in this order and the first that holds wins; for example, software that is
// both restaurant and retail gets the restaurant dashboard. Because each object is kept, the
// caption label set by its last BuildPanel stays with it.
IDashboard& EditionDashboard(const App_Software& s) {
  // Each dashboard object is made on first use and reused for the run.
  static std::unique_ptr<IDashboard> restaurant, gas, cellphone, pos, jewelry, salon, rental,
      wholesale;
  auto once = [](std::unique_ptr<IDashboard>& slot, auto make) -> IDashboard& {
    if (!slot) slot = make();
    return *slot;
  };
  if (s.IsRestaurant())
    return once(restaurant, [] { return std::make_unique<App_Dashboard_Restaurant>(); });
  if (s.IsGasStation()) return once(gas, [] { return std::make_unique<App_Dashboard_Gas>(); });
  if (s.IsCellphone())
    return once(cellphone, [] { return std::make_unique<App_Dashboard_Cellphone>(); });
  if (s.IsRetail()) return once(pos, [] { return std::make_unique<App_Dashboard_Pos>(); });
  if (s.IsJewelry()) return once(jewelry, [] { return std::make_unique<App_Dashboard_Jewelry>(); });
  if (s.IsSalon()) return once(salon, [] { return std::make_unique<App_Dashboard_Salon>(); });
  if (s.IsRental())
    return once(rental, [] { return std::make_unique<App_Dashboard_TitleRental>(); });
  if (s.IsWholesale())
    return once(wholesale, [] { return std::make_unique<App_Dashboard_Wholesale>(); });
  // An edition outside the list works as a retail store.
  return once(pos, [] { return std::make_unique<App_Dashboard_Pos>(); });
}

std::string DashboardCaption(const IDashboard& dashboard, const std::string& displayDate,
                             const std::string& edition) {
  // For example, date "12/31/2026", edition E and tagline "Back-office Solution" give "Today:
  // 12/31/2026         E: Back-office Solution".
  std::string caption = "Today: " + displayDate;
  std::string tagline = dashboard.Tagline();
  if (!tagline.empty()) caption += "         " + edition + ": " + tagline;
  return caption;
}
