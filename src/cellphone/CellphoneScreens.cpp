/*
 * Registers the cellphone store's way of selling, and only when the running software is the
 * cellphone edition. It provides a sale edition whose policy factory always makes a
 * CellphoneSalePolicy, whatever database or component it is given. It also binds the Sale command
 * to a sale screen opened with an empty text.
 */
#include "cellphone/CellphoneScreens.h"

#include "cellphone/CellphoneSalePolicy.h"
#include "sales/SaleScreens.h"
#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"

void RegisterCellphoneScreens(ScreenRegistry& registry) {
  if (!registry.Software().IsCellphone()) return;
  auto sale = std::make_shared<EditionSale>();
  sale->policy = [](wcsDatabase&, wcsComponent*) -> std::unique_ptr<SalePolicy> {
    return std::make_unique<CellphoneSalePolicy>();
  };
  registry.Provide(sale);
  registry.AddCommand(CommandId::kSale,
                      [](CommandContext& context) { OpenSaleScreen(context, ""); });
}
