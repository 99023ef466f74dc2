// The sale screen's commands: a new order (for the selected customer) and a
// gift certificate sold like any item; the screen opened on an order or on
// lines brought from elsewhere.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sales/SaleController.h"
#include "sales/SalePolicy.h"

class ScreenRegistry;
class wcsComponent;
class wcsDatabase;
struct CommandContext;

// How an edition sells: the policy of its business (the counter sale when
// none is offered). An edition's folder offers it through the registry.
struct EditionSale {
  // Makes the policy for one sale screen, whose window is `owner`.
  std::function<std::unique_ptr<SalePolicy>(wcsDatabase& db, wcsComponent* owner)> policy;
};

void RegisterSaleScreens(ScreenRegistry& registry);

// The sale screen for the order (a new one of `orderType`, "Pickup" unless
// told, for the customer selected on the main screen, when the key is
// empty), starting with the sale of a gift certificate when asked.
void OpenSaleScreen(CommandContext& context, const std::string& orderKey, bool sellGiftCard = false,
                    const std::string& orderType = "Pickup");
// The sale screen on a new order filled from given lines (a quote, a
// layaway). The key of the order once it was saved there; empty when the
// cashier left without saving it, or the lines could not be rung up.
std::string OpenSaleScreen(CommandContext& context, const SaleStart& start);
