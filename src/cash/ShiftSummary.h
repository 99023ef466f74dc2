// The figures of a cashier's shift: the money counted (twelve
// denominations and the rest), and what the drawer should hold from what the
// cashier took and paid out since the shift started.
#pragma once

#include <array>
#include <string>
#include <vector>

class wcsDatabase;

// One count of the drawer: each row a denomination and how many of it, and
// the money no row covers.
struct CashCount {
  std::array<std::string, 12> denominations;
  std::array<std::string, 12> counts;
  double other = 0;

  // Count × denomination (a blank or unreadable text counts as 0).
  double RowAmount(size_t row) const;
  // The rows and the rest.
  double Total() const;
};

// What the records say the cashier took and paid out since the shift began.
struct ShiftTakings {
  double cashPayments = 0;
  double creditCardPayments = 0;
  double checkPayments = 0;
  double otherNonCashPayments = 0;  // gift certificates and the other tenders
  double cashRefunds = 0;
  double cashPaidouts = 0;
  // The tips on the orders whose payments the cashier took: they came in
  // with the payments and go out of the drawer to whoever earned them.
  double tips = 0;
  double NonCashPayments() const {
    return creditCardPayments + checkPayments + otherNonCashPayments;
  }
};

// Reads the takings of an employee since `since` (a time stamp
// "YYYYMMDDHHMMSSmmm"): the payments the employee took, the refunds the
// employee gave and the expenses the employee paid at this location,
// counting each row by the moment it was written. Cash is what the cash
// payment method's tenders came to (its name or type, in any letter case);
// a card payment the gateway voided is not counted. The tips are those of
// the orders (not voided) that such a payment paid. False with the
// database's message.
bool ReadShiftTakings(wcsDatabase& db, const std::string& employeeId, const std::string& since,
                      ShiftTakings& takings, std::string& error);

// The drawer's cash against what it should hold.
struct ShiftBalance {
  double shouldHave = 0;  // starting cash + cash taken − cash refunded, paid out and tipped
  double have = 0;        // the cash counted at the end
  double difference = 0;  // have − should have
};
ShiftBalance BalanceShift(const CashCount& start, const CashCount& end, const ShiftTakings& t);

// The caption of the difference: "Over:" above zero, "Short:" below,
// "Over/Short:" at zero (to the cent).
std::string OverShortCaption(double difference);
