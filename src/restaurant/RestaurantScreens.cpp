/*
 * Registers the restaurant's sale policy and its delivery and pick-up commands, and does so only
 * in the restaurant edition. Each policy's modifier chooser opens a new selection dialog on every
 * call.
 */
#include "restaurant/RestaurantScreens.h"

#include "restaurant/App_ModifierSelectionDialog.h"
#include "restaurant/RestaurantSalePolicy.h"
#include "sales/SaleScreens.h"
#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"

void RegisterRestaurantScreens(ScreenRegistry& registry) {
  if (!registry.Software().IsRestaurant()) return;
  auto sale = std::make_shared<EditionSale>();
  // The chooser holds db by reference and owner as a pointer, so both must outlive the policy.
  sale->policy = [](wcsDatabase& db, wcsComponent* owner) -> std::unique_ptr<SalePolicy> {
    return std::make_unique<RestaurantSalePolicy>(
        [&db, owner](const std::string& lineName, std::vector<OrderDetailAddOn>& chosen) {
          App_ModifierSelectionDialog dialog(db, lineName);
          return dialog.Choose(chosen, owner);
        });
  };
  registry.Provide(sale);
  registry.AddCommand(CommandId::kDeliveryOrder, [](CommandContext& context) {
    OpenSaleScreen(context, "", false, "Delivery");
  });
  registry.AddCommand(CommandId::kPickupOrder, [](CommandContext& context) {
    OpenSaleScreen(context, "", false, "Pickup");
  });
}
