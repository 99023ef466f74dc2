/*
 * Registers the wholesale sale only when the software is the wholesale edition; its policy factory
 * ignores the database and owner it receives and returns a new WholesaleSalePolicy each time.
 */
#include "wholesale/WholesaleScreens.h"

#include "sales/SaleScreens.h"
#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"
#include "wholesale/WholesaleSalePolicy.h"

void RegisterWholesaleScreens(ScreenRegistry& registry) {
  if (!registry.Software().IsWholesale()) return;
  auto sale = std::make_shared<EditionSale>();
  sale->policy = [](wcsDatabase&, wcsComponent*) -> std::unique_ptr<SalePolicy> {
    return std::make_unique<WholesaleSalePolicy>();
  };
  registry.Provide(sale);
}
