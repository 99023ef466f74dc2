#include "cash/ShiftSummary.h"

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/CashTables.h"
#include "model/OrderHeaderTables.h"
#include "model/PaymentTables.h"
#include "platform/Money.h"
#include "platform/Text.h"

double CashCount::RowAmount(size_t row) const {
  double denomination = 0, count = 0;
  if (!money::ParseExact(text::TrimSpace(denominations.at(row)), denomination)) return 0;
  if (!money::ParseExact(text::TrimSpace(counts.at(row)), count)) return 0;
  return money::RoundCents(denomination * count);
}

double CashCount::Total() const {
  double total = other;
  for (size_t row = 0; row < denominations.size(); ++row) total += RowAmount(row);
  return money::RoundCents(total);
}

namespace {

// The rows written since the time stamp: a key starts with the moment its
// row was written ("YYYYMMDDHHMMSSmmm" and a counter), so keys compare with
// the stamp as they are.
std::string Since(wcsDatabase& db, const std::string& since, const std::string& byColumn,
                  const std::string& employeeId) {
  return " WHERE wcsuid>=" + sql::Quote(since) + " AND " + byColumn + "=" + sql::Quote(employeeId) +
         " AND locationid=" + sql::Quote(db.GetLocationCode());
}

bool IsCash(const std::string& type, const std::string& name, const PaymentMethod& cash) {
  return text::EqualsNoCase(type, kCashType) ||
         (!cash.Name.empty() && text::EqualsNoCase(name, cash.Name));
}

}  // namespace

bool ReadShiftTakings(wcsDatabase& db, const std::string& employeeId, const std::string& since,
                      ShiftTakings& t, std::string& error) {
  t = ShiftTakings{};
  // The cash tender: the first method of the cash type.
  PaymentMethod cash;
  for (const PaymentMethod& method : record::LoadAll<PaymentMethod>(db)) {
    if (text::EqualsNoCase(method.PaymentType, kCashType)) {
      cash = method;
      break;
    }
  }
  // The payments the cashier took in the shift.
  const std::string taken =
      " FROM " + OrderPayment::Descriptor().table + Since(db, since, "EmployeeID", employeeId) +
      " AND (GatewayCancelAuthorizationCode IS NULL OR GatewayCancelAuthorizationCode='')" +
      // A card charge the gateway holds for review is no money taken yet.
      " AND " + OrderPayment::ReceivedCondition();
  const std::string columns =
      "SELECT PaymentType, PaymentMethodName, sum(PaymentAmount) AS PaymentsTotal";
  ReadOnlyCursor payments(db, columns + taken + " GROUP BY PaymentType, PaymentMethodName");
  if (!payments.Open()) {
    error = payments.Error();
    return false;
  }
  while (payments.Next()) {
    const std::string type = payments.Get("PaymentType");
    const double amount = money::Parse(payments.Get("PaymentsTotal"));
    if (IsCash(type, payments.Get("PaymentMethodName"), cash)) {
      t.cashPayments += amount;
    } else if (text::EqualsNoCase(type, kCreditCardType)) {
      t.creditCardPayments += amount;
    } else if (text::EqualsNoCase(type, "Check")) {
      t.checkPayments += amount;
    } else {
      t.otherNonCashPayments += amount;
    }
  }
  // Money handed back and paid out of the drawer: the cash kind, or no kind
  // named (a refund or expense that names none came out of the drawer).
  const auto cashOut = [&](const std::string& table, const std::string& amountColumn,
                           const std::string& byColumn, double& total) {
    ReadOnlyCursor rows(db, "SELECT PaymentType, sum(" + amountColumn + ") AS Total FROM " + table +
                                Since(db, since, byColumn, employeeId) + " GROUP BY PaymentType");
    if (!rows.Open()) {
      error = rows.Error();
      return false;
    }
    while (rows.Next()) {
      const std::string type = text::TrimSpace(rows.Get("PaymentType"));
      if (type.empty() || IsCash(type, type, cash)) total += money::Parse(rows.Get("Total"));
    }
    return true;
  };
  if (!cashOut(Refund::Descriptor().table, "RefundAmount", "EmployeeID", t.cashRefunds) ||
      !cashOut(Expense::Descriptor().table, "PaymentAmount", "PaidByID", t.cashPaidouts)) {
    return false;
  }
  // The tips came in with those payments (an order's total holds its tip),
  // whatever the tender, and are handed out of the drawer.
  ReadOnlyCursor tips(
      db, "SELECT sum(GratuityAmount) AS Total FROM " + OrderHeader::Descriptor().table +
              " WHERE locationid=" + sql::Quote(db.GetLocationCode()) +
              " AND UPPER(COALESCE(OrderStatus," + sql::Quote("") + "))<>" + sql::Quote("VOIDED") +
              " AND wcsuid IN (SELECT OrderID" + taken + ")");
  if (!tips.Open()) {
    error = tips.Error();
    return false;
  }
  if (tips.Next()) t.tips = money::Parse(tips.Get("Total"));
  for (double* figure : {&t.cashPayments, &t.creditCardPayments, &t.checkPayments,
                         &t.otherNonCashPayments, &t.cashRefunds, &t.cashPaidouts, &t.tips}) {
    *figure = money::RoundCents(*figure);
  }
  return true;
}

ShiftBalance BalanceShift(const CashCount& start, const CashCount& end, const ShiftTakings& t) {
  ShiftBalance b;
  b.shouldHave =
      money::RoundCents(start.Total() + t.cashPayments - t.cashRefunds - t.cashPaidouts - t.tips);
  b.have = end.Total();
  b.difference = money::RoundCents(b.have - b.shouldHave);
  return b;
}

std::string OverShortCaption(double difference) {
  if (money::IsZero(difference)) return "Over/Short:";
  return difference > 0 ? "Over:" : "Short:";
}
