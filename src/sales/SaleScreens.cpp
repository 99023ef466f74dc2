#include "sales/SaleScreens.h"

#include "db/wcsDatabase.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "sales/App_SaleDialog.h"
#include "screens/ScreenRegistry.h"
#include "screens/Session.h"
#include "ui/wcsToolkit.h"

namespace {

// What a sale screen takes from the running program, with the edition's
// policy (kept in `policy` for the life of the screen).
SaleContext MakeSaleContext(CommandContext& context, std::unique_ptr<SalePolicy>& policy) {
  const wcsSession& session = wcsSession::Current();
  SaleContext sale;
  sale.db = &context.db;
  sale.employeeId = session.Login().employeeKey;
  sale.userName = session.Login().userName;
  sale.login = session.Login();
  sale.log = session.Log();
  // What differs in this shop's business.
  const EditionSale* edition = context.registry.Find<EditionSale>();
  if (edition && edition->policy) policy = edition->policy(context.db, context.owner);
  sale.policy = policy ? policy.get() : &CounterSalePolicy();
  return sale;
}

}  // namespace

void OpenSaleScreen(CommandContext& context, const std::string& orderKey, bool sellGiftCard,
                    const std::string& orderType) {
  std::unique_ptr<SalePolicy> policy;
  App_SaleDialog dialog(MakeSaleContext(context, policy), orderType);
  if (!orderKey.empty()) {
    if (!dialog.LoadOrder(orderKey)) return;
  } else if (const std::string& selected = context.app.SelectedCustomer(); !selected.empty()) {
    Customer customer;
    if (record::LoadByWcsuid(context.db, customer, selected)) {
      dialog.SetCustomer(customer.wcsuid, customer.DisplayName());
    }
  }
  if (sellGiftCard) dialog.SellGiftCard();
  dialog.ShowModal(context.owner);
}

std::string OpenSaleScreen(CommandContext& context, const SaleStart& start) {
  std::unique_ptr<SalePolicy> policy;
  App_SaleDialog dialog(MakeSaleContext(context, policy), start.orderType);
  if (!dialog.StartFrom(start)) return {};
  dialog.ShowModal(context.owner);
  return dialog.SavedKey();
}

void RegisterSaleScreens(ScreenRegistry& registry) {
  registry.AddCommand(CommandId::kNewOrder,
                      [](CommandContext& context) { OpenSaleScreen(context, ""); });
  // A certificate is sold like any item, so that it is paid for.
  registry.AddCommand(CommandId::kGiftCard,
                      [](CommandContext& context) { OpenSaleScreen(context, "", true); });
}
