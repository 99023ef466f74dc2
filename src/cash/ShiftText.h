// What the shift screens share: a shift's counts in and out of the record,
// time stamps as the shop reads them, and the printed count.
#pragma once

#include <string>

#include "cash/ShiftSummary.h"
#include "model/CashTables.h"

class wcsComponent;
class wcsDatabase;

CashCount OpeningCount(const CashierShift& shift);
void SetOpeningCount(CashierShift& shift, const CashCount& count);
CashCount ClosingCount(const CashierShift& shift);
void SetClosingCount(CashierShift& shift, const CashCount& count);

// What the cashier counted and wrote at the end of a shift.
struct ShiftClosing {
  CashCount counted;  // the cash in the drawer
  double creditCards = 0;
  double checks = 0;
  double nonCash = 0;
  std::string note;
  std::string date;   // the business date, YYYYMMDD
  std::string stamp;  // the moment of closing, YYYYMMDDHHMMSSmmm
};

// The result of CloseOpenShift.
enum class ShiftClosed { kClosed, kNoOpenShift, kFailed };

// Closes the employee's open shift with the closing count, in one
// transaction that also reads the shift and the takings since it began, so
// that every sale rung up to the moment of closing is in the figures stored
// with it. `shift` and `takings` are what was read (and, when closed, what
// was stored); kFailed leaves the database's reason in `message`.
ShiftClosed CloseOpenShift(wcsDatabase& db, const std::string& employeeId,
                           const ShiftClosing& closing, CashierShift& shift, ShiftTakings& takings,
                           std::string& message);

// A stored time stamp ("YYYYMMDDHHMMSSmmm") as the shop reads it:
// "12/13/2026 09:30:00".
std::string ShowStamp(wcsDatabase& db, const std::string& stamp);

// Prints a count on the receipt printer: "Date:", "Shift Start
// Date/Time:", "STARTING CASH", the rows that have a denomination, "   Other
// Amount" and "   Total:". False when nothing printed.
bool PrintOpeningCount(wcsDatabase& db, const std::string& startStamp, const CashCount& count,
                       wcsComponent* owner);
