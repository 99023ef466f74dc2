// The restaurant's sale: items rather than products, a seat (dine-in) or a
// ticket (pick-up) for every line, modifiers for the kitchen, a kitchen
// ticket after every save, and the table freed when its order is voided.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sales/SalePolicy.h"

class RestaurantSalePolicy : public SalePolicy {
 public:
  using ModifierChooser =
      std::function<bool(const std::string& lineName, std::vector<OrderDetailAddOn>& chosen)>;
  explicit RestaurantSalePolicy(ModifierChooser chooseModifiers = {})
      : chooseModifiers_(std::move(chooseModifiers)) {}

  SaleScreenWords Words() const override;
  std::string Caption(const std::string& orderType) const override;
  bool FillNewLine(OrderDetail& line, const std::string& orderType,
                   SaleQuestions& questions) const override;
  void AfterSave(wcsDatabase& db, const OrderHeader& order,
                 SaleQuestions& questions) const override;
  void AfterVoid(wcsDatabase& db, const OrderHeader& order) const override;
  bool ChooseModifiers(const std::string& lineName,
                       std::vector<OrderDetailAddOn>& chosen) const override;
  bool RestaurantReceipt() const override { return true; }

 private:
  ModifierChooser chooseModifiers_;
};
