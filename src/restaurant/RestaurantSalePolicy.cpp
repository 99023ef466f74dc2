/*
 * Gives the restaurant's answers to the sale screen's hooks: the words and commands it shows, the
 * seat or ticket each new line needs, what follows a save or a void, and how modifiers are chosen.
 * The policy holds no state besides the modifier chooser it was given.
 */
#include "restaurant/RestaurantSalePolicy.h"

#include "db/wcsDatabase.h"
#include "model/SettingsTables.h"
#include "platform/Money.h"
#include "restaurant/KitchenTicket.h"
#include "sales/SaleQuestions.h"

SaleScreenWords RestaurantSalePolicy::Words() const {
  SaleScreenWords words;
  words.nameLabel = "ITEM NAME: [Enter] ";
  words.hint = "   *** Type a Sku or a Item Name, and the press ENTER to add the item to the cart";
  words.voidCaption = "Void Ticket";
  words.modifiers = true;
  // These two flags decide whether the sale screen builds the modifier and return buttons.
  words.returns = false;
  return words;
}

std::string RestaurantSalePolicy::Caption(const std::string& orderType) const {
  return orderType + " Order";
}

bool RestaurantSalePolicy::FillNewLine(OrderDetail& line, const std::string& orderType,
                                       SaleQuestions& questions) const {
  // A line belongs to a seat (dine-in) or a ticket (pick-up).
  if (orderType != "DineIn" && orderType != "Pickup") return true;
  const bool dineIn = orderType == "DineIn";
  // Seats run from 1 to 12, tickets from 1 to 100.
  const int highest = dineIn ? 12 : 100;
  const std::string title = dineIn ? "Seat Selection" : "Ticket Selection";
  const std::string word = dineIn ? "Seat" : "Ticket";
  // Asks until it gets a valid number or a cancel, starting from "1" each time. At a dine-in
  // order, "13" or "2.5" brings a warning and the question again; a cancel refuses the line.
  for (;;) {
    std::string typed = "1";
    if (!questions.AskNumber(title, word, typed)) return false;
    double number = 0;
    if (money::ReadTyped(typed, number) && money::IsWhole(number) && number >= 1 &&
        number <= highest) {
      line.SeatOrCheckNo = std::to_string(static_cast<int>(number));
      return true;
    }
    questions.Tell(word + " must be a number from 1 to " + std::to_string(highest), title,
                   SaleNotice::kWarning);
  }
}

void RestaurantSalePolicy::AfterSave(wcsDatabase& db, const OrderHeader& order,
                                     SaleQuestions& questions) const {
  // The kitchen gets what it has not been sent yet, with the order's number;
  // the lines count as sent once the ticket printed.
  const KitchenTicket ticket = MakeKitchenTicket(db, order);
  // Nothing is marked when nothing is left to send or the ticket did not print, so the same lines
  // go on the next ticket.
  if (ticket.lines.empty() || !questions.PrintKitchenTicket(ticket)) return;
  std::string message;
  if (!MarkSentToKitchen(db, order, message)) {
    questions.Tell("The kitchen ticket printed, but could not be marked as sent: " + message,
                   "Database Error", SaleNotice::kError);
  }
}

void RestaurantSalePolicy::AfterVoid(wcsDatabase& db, const OrderHeader& order) const {
  // A table that held the order is free again.
  for (FloorLayoutItem table : record::LoadAll<FloorLayoutItem>(db, {{"OrderID", order.wcsuid}})) {
    table.OrderID.clear();
    table.GuestName.clear();
    table.GuestCount = 0;
    table.Status = "Available";
    std::string message;
    record::Save(db, table, message);
  }
}

bool RestaurantSalePolicy::ChooseModifiers(const std::string& lineName,
                                           std::vector<OrderDetailAddOn>& chosen) const {
  // Without a chooser, no modifiers are chosen.
  return chooseModifiers_ && chooseModifiers_(lineName, chosen);
}
