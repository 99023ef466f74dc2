// What differs from one business to the next on the sale screen: the words
// of a few captions, which commands it offers, what a new line asks and
// carries, what happens to the kitchen after a save, and whether a part
// payment may be saved. The shop's edition picks its policy; the sale
// controller and the screen only ask it.
#pragma once

#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"

class SaleQuestions;
class wcsDatabase;

// The words and commands of the sale screen.
struct SaleScreenWords {
  std::string codeLabel = "CODE (SKU): [Enter] ";
  std::string nameLabel = "PRODUCT NAME: [Enter] ";
  std::string hint =
      "   *** Type a Sku or a Product Name, and the press ENTER to add the product to the cart";
  std::string payCaption = "Pay and Finalize";
  std::string voidCaption = "Void Sale";
  bool modifiers = false;    // "Add Item Modifier"
  bool returns = true;       // "Return Item"
  bool holdAndClose = true;  // "Hold and Close" (else "Settle Order")
};

class SalePolicy {
 public:
  virtual ~SalePolicy() = default;

  virtual SaleScreenWords Words() const { return {}; }
  // The caption over the cart for an order of this type.
  virtual std::string Caption(const std::string& orderType) const {
    (void)orderType;
    return "Order";
  }
  // Fills what this business adds to a new line (a seat or a ticket); false
  // when the cashier cancelled, which abandons the line.
  virtual bool FillNewLine(OrderDetail& line, const std::string& orderType,
                           SaleQuestions& questions) const {
    (void)line, (void)orderType, (void)questions;
    return true;
  }
  // Part payments may be saved, and the order is settled later with "Settle
  // Order"; tenders beyond the total are then not split into tip and change.
  virtual bool PartPaymentAllowed() const { return false; }
  // After a save: what this business does with the order as stored (the
  // kitchen gets its ticket).
  virtual void AfterSave(wcsDatabase& db, const OrderHeader& order,
                         SaleQuestions& questions) const {
    (void)db, (void)order, (void)questions;
  }
  // After a void: what this business frees (a restaurant's table).
  virtual void AfterVoid(wcsDatabase& db, const OrderHeader& order) const { (void)db, (void)order; }
  // Chooses the modifiers (kitchen instructions) of a line; false when none
  // were chosen or the business has none.
  virtual bool ChooseModifiers(const std::string& lineName,
                               std::vector<OrderDetailAddOn>& chosen) const {
    (void)lineName, (void)chosen;
    return false;
  }
  // Whether the receipt is laid out for a restaurant.
  virtual bool RestaurantReceipt() const { return false; }
};

// The shops that sell over the counter (retail, jewelry, salon, rental, gas).
const SalePolicy& CounterSalePolicy();
