#include "app/Dashboards.h"

#include "app/App_Software.h"

namespace {

std::vector<DashboardCommand> OrderCommands(bool selectOrder, bool repair) {
  std::vector<DashboardCommand> commands{{"New Order", "new.gif"}, {"Edit Order", "edit.gif"}};
  if (selectOrder) commands.push_back({"Select Order", "select.gif"});
  if (repair) commands.push_back({"Repair", "repair.gif"});
  commands.push_back({"Quote", "quote.gif"});
  commands.push_back({"Layaway", "layaway.gif"});
  return commands;
}

}  // namespace

std::unique_ptr<wcsPanel> IDashboard::BuildPanel(
    const std::string& caption, const std::function<void(const std::string& command)>& run) {
  auto panel = std::make_unique<wcsPanel>(wcsLayout::kVertical, Name());
  caption_ = panel->Add<wcsLabel>(caption, wcsTextStyle::kHeading);
  auto* buttons = panel->Add<wcsPanel>(wcsLayout::kGrid);
  buttons->SetColumns(2);
  for (const DashboardCommand& command : Commands()) {
    std::string label = command.label;
    buttons->Add<wcsButton>(label, [run, label] { run(label); }, command.icon);
  }
  panel->Add<wcsPanel>()->SetStretch(1);
  return panel;
}

void IDashboard::SetCaption(const std::string& caption) {
  if (caption_) caption_->SetText(caption);
}

std::vector<DashboardCommand> App_Dashboard_Pos::Commands() const {
  auto commands = OrderCommands(true, false);
  commands.push_back({"Price Check", "pricecheck.gif"});
  commands.push_back({"Inventory Check", "inventorycheck.gif"});
  return commands;
}
std::string App_Dashboard_Pos::Tagline() const { return "Point-of-Sale Software"; }

std::vector<DashboardCommand> App_Dashboard_Wholesale::Commands() const {
  return App_Dashboard_Pos().Commands();
}
std::string App_Dashboard_Wholesale::Tagline() const {
  return "Wholesale Distribution Management Software";
}

std::vector<DashboardCommand> App_Dashboard_Jewelry::Commands() const {
  return OrderCommands(false, true);
}
std::string App_Dashboard_Jewelry::Tagline() const { return {}; }

std::vector<DashboardCommand> App_Dashboard_TitleRental::Commands() const {
  return OrderCommands(true, false);
}
std::string App_Dashboard_TitleRental::Tagline() const { return "Rental Store Management Software"; }

std::vector<DashboardCommand> App_Dashboard_Restaurant::Commands() const {
  return {{"Report Cash Tips", "cashtips.gif"},   {"Report Expense", "expenses.gif"},
          {"Open Cash Drawer", "cashier_inout.gif"}, {"Delivery Order", "deliveryorder.gif"},
          {"Pick-up Order", "pickuporder.gif"},   {"Reservations", "reservation.gif"},
          {"Diner Seating", ""}};
}
std::string App_Dashboard_Restaurant::Tagline() const { return "Restaurant Point-of-Sale"; }

std::vector<DashboardCommand> App_Dashboard_Cellphone::Commands() const {
  return {{"Processed Payments", "processed.gif"}, {"Unprocessed Payments", "unprocessed.gif"},
          {"Completed Repairs", "processed.gif"},  {"Queued Repairs", "unprocessed.gif"},
          {"Airtime Payment", "payment.gif"},      {"Repair", "repair.gif"},
          {"Sale", "order.gif"},                   {"Edit Order", "edit.gif"},
          {"Select Order", "select.gif"},          {"Find IMEI", "find.gif"},
          {"Find IMEI - Exact", "find.gif"},       {"Find Telephone", "find.gif"}};
}
std::string App_Dashboard_Cellphone::Tagline() const { return {}; }

std::vector<DashboardCommand> App_Dashboard_Salon::Commands() const {
  return {{"Lookup Sale", "select.gif"},      {"New Sale", "order.gif"},
          {"Lookup Sale By #", "select.gif"}, {"Lookup Customer", "find.gif"},
          {"Lookup Product", "scan.gif"},     {"Lookup Service", "scan.gif"},
          {"Settings", "administration.gif"}, {"Clock In/Out", "clockin.gif"}};
}
std::string App_Dashboard_Salon::Tagline() const { return {}; }

std::vector<DashboardCommand> App_Dashboard_Gas::Commands() const {
  return {{"Live Monitor", "refresh.gif"}};
}
std::string App_Dashboard_Gas::Tagline() const { return "Back-office Solution"; }

IDashboard& EditionDashboard(const App_Software& s) {
  // Each dashboard object is made on first use and reused for the run.
  static std::unique_ptr<IDashboard> restaurant, gas, cellphone, pos, jewelry, salon, rental,
      wholesale;
  auto once = [](std::unique_ptr<IDashboard>& slot, auto make) -> IDashboard& {
    if (!slot) slot = make();
    return *slot;
  };
  if (s.IsRestaurant()) return once(restaurant, [] { return std::make_unique<App_Dashboard_Restaurant>(); });
  if (s.IsGasStation()) return once(gas, [] { return std::make_unique<App_Dashboard_Gas>(); });
  if (s.IsCellphone()) return once(cellphone, [] { return std::make_unique<App_Dashboard_Cellphone>(); });
  if (s.IsRetail()) return once(pos, [] { return std::make_unique<App_Dashboard_Pos>(); });
  if (s.IsJewelry()) return once(jewelry, [] { return std::make_unique<App_Dashboard_Jewelry>(); });
  if (s.IsSalon()) return once(salon, [] { return std::make_unique<App_Dashboard_Salon>(); });
  if (s.IsRental()) return once(rental, [] { return std::make_unique<App_Dashboard_TitleRental>(); });
  if (s.IsWholesale()) return once(wholesale, [] { return std::make_unique<App_Dashboard_Wholesale>(); });
  // An edition outside the list works as a retail store.
  return once(pos, [] { return std::make_unique<App_Dashboard_Pos>(); });
}

std::string DashboardCaption(const IDashboard& dashboard, const std::string& displayDate,
                             const std::string& edition) {
  std::string caption = "Today: " + displayDate;
  std::string tagline = dashboard.Tagline();
  if (!tagline.empty()) caption += "         " + edition + ": " + tagline;
  return caption;
}
