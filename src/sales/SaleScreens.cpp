#include "sales/SaleScreens.h"

#include "db/wcsDatabase.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "platform/Text.h"
#include "sales/App_SaleDialog.h"
#include "screens/ScreenRegistry.h"
#include "screens/Session.h"
#include "ui/wcsToolkit.h"

namespace {

// Asks for an order number and opens that order.
void EditOrder(CommandContext& context) {
  std::vector<wcsPromptField> fields{{"Enter the order number you wish to edit", ""}};
  if (!wcsPrompt("Edit Order", fields, context.owner)) return;
  const std::string number = text::TrimBlanks(fields[0].value);
  OrderHeader order;
  if (number.empty() || !OrderHeader::LoadByNativeID(context.db, order, number)) {
    wcsMessageBox("Unable to retrieve sale number " + number,
                  "The sale number you have entered is invalid", wcsMB_OK, wcsICON_ERROR,
                  context.owner);
    return;
  }
  OpenSaleScreen(context, order.wcsuid);
}

}  // namespace

void OpenSaleScreen(CommandContext& context, const std::string& orderKey, bool sellGiftCard) {
  const wcsSession& session = wcsSession::Current();
  SaleContext sale;
  sale.db = &context.db;
  sale.employeeId = session.Login().employeeKey;
  sale.userName = session.Login().userName;
  sale.login = session.Login();
  sale.log = session.Log();
  // What differs in this shop's business.
  const EditionSale* edition = context.registry.Find<EditionSale>();
  std::unique_ptr<SalePolicy> policy;
  if (edition && edition->policy) policy = edition->policy(context.db, context.owner);
  sale.policy = policy ? policy.get() : &CounterSalePolicy();
  App_SaleDialog dialog(sale, edition ? edition->orderType : std::string());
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

void RegisterSaleScreens(ScreenRegistry& registry) {
  registry.AddCommand(CommandId::kNewOrder,
                      [](CommandContext& context) { OpenSaleScreen(context, ""); });
  // A certificate is sold like any item, so that it is paid for.
  registry.AddCommand(CommandId::kGiftCard,
                      [](CommandContext& context) { OpenSaleScreen(context, "", true); });
  registry.AddCommand(CommandId::kEditOrder, EditOrder);
}
