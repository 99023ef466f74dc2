/*
 * Registers the order commands with the screen registry and carries them out: picking an open
 * order from a list, opening one by its number, starting a new sale, and showing the quote and
 * layaway dialogs modally. Every route that opens an order goes through OpenSaleScreen with the
 * order's key, and the quote dialog is given the same function as its sale opener for converted
 * quotes.
 */
#include "orders/OrderScreens.h"

#include "db/wcsDatabase.h"
#include "model/OrderHeaderTables.h"
#include "orders/App_LayawayPanel.h"
#include "orders/App_OpenOrdersDialog.h"
#include "orders/App_QuoteDialog.h"
#include "platform/Text.h"
#include "sales/SaleScreens.h"
#include "screens/ScreenRegistry.h"
#include "screens/Session.h"
#include "ui/wcsToolkit.h"

namespace {

// Picks an open order from the list and opens it.
void SelectOrder(CommandContext& context) {
  App_OpenOrdersDialog dialog(context.db);
  std::string key;
  // Cancelling the list opens nothing.
  if (dialog.Choose(key, context.owner)) OpenSaleScreen(context, key);
}

// Asks for an order's number and opens that order; no number: the list of
// open orders to pick from.
void OpenOrderByNumber(CommandContext& context, const std::string& title,
                       const std::string& question) {
  std::vector<wcsPromptField> fields{{question, ""}};
  if (!wcsPrompt(title, fields, context.owner)) return;
  const std::string number = text::TrimBlanks(fields[0].value);
  // A blank answer falls back to the list of open orders instead of looking up a number.
  if (number.empty()) {
    SelectOrder(context);
    return;
  }
  OrderHeader order;
  // The typed number is matched against the order's NativeID, and the stored row's wcsuid is the
  // key passed on to the sale screen.
  if (!OrderHeader::LoadByNativeID(context.db, order, number)) {
    wcsMessageBox("Unable to retrieve sale number " + number,
                  "The sale number you have entered is invalid", wcsMB_OK, wcsICON_ERROR,
                  context.owner);
    return;
  }
  OpenSaleScreen(context, order.wcsuid);
}

void OpenQuotes(CommandContext& context) {
  const wcsSession& session = wcsSession::Current();
  QuoteContext quote;
  quote.db = &context.db;
  quote.login = session.Login();
  // Quote documents are kept in a "quotes" folder under the session's data folder.
  quote.documentFolder = session.DataFolder() + "/quotes";
  quote.imagesFolder = session.ImagesFolder();
  App_QuoteDialog dialog(
      quote, [&context](const SaleStart& start) { return OpenSaleScreen(context, start); });
  // The app's selected customer is applied after the dialog is built, so Refresh is called again
  // for the panel to show that customer.
  dialog.Panel().Quote().SetCustomer(context.app.SelectedCustomer());
  dialog.Panel().Refresh();
  dialog.ShowModal(context.owner);
}

void OpenLayaway(CommandContext& context) {
  LayawayContext layaway;
  layaway.db = &context.db;
  layaway.login = wcsSession::Current().Login();
  App_LayawayDialog dialog(layaway);
  // An empty or walk-in selection leaves the layaway without a customer, because SetCustomer
  // refuses those keys without a message.
  dialog.Panel().Layaway().SetCustomer(context.app.SelectedCustomer());
  dialog.Panel().Refresh();
  dialog.ShowModal(context.owner);
}

}  // namespace

void RegisterOrderScreens(ScreenRegistry& registry) {
  registry.AddCommand(CommandId::kSelectOrder, SelectOrder);
  // Both of these commands open the same list of open orders.
  registry.AddCommand(CommandId::kLookupSale, SelectOrder);
  registry.AddCommand(CommandId::kEditOrder, [](CommandContext& context) {
    OpenOrderByNumber(context, "Edit Order", "Enter the order number you wish to edit");
  });
  registry.AddCommand(CommandId::kLookupSaleByNumber, [](CommandContext& context) {
    OpenOrderByNumber(context, "Lookup Sale By #", "Enter the sale number you want to view");
  });
  registry.AddCommand(CommandId::kNewSale,
                      [](CommandContext& context) { OpenSaleScreen(context, ""); });
  registry.AddCommand(CommandId::kQuote, OpenQuotes);
  registry.AddCommand(CommandId::kLayaway, OpenLayaway);
}
