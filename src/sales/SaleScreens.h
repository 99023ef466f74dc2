// The sale screen's commands: a new order (for the selected customer), an
// order opened by its number, and a gift certificate sold like any item.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sales/SalePolicy.h"

class ScreenRegistry;
class wcsComponent;
class wcsDatabase;
struct CommandContext;

// How an edition sells: the policy of its business (the counter sale when
// none is offered) and the type a new order starts as. An edition's folder
// offers it through the registry.
struct EditionSale {
  // Makes the policy for one sale screen, whose window is `owner`.
  std::function<std::unique_ptr<SalePolicy>(wcsDatabase& db, wcsComponent* owner)> policy;
  std::string orderType;  // "DineIn", ...; empty: the screen's default
};

void RegisterSaleScreens(ScreenRegistry& registry);

// The sale screen for the order (a new one when empty, for the customer
// selected on the main screen), starting with the sale of a gift certificate
// when asked.
void OpenSaleScreen(CommandContext& context, const std::string& orderKey,
                    bool sellGiftCard = false);
