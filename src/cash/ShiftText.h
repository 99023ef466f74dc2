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

// A stored time stamp ("YYYYMMDDHHMMSSmmm") as the shop reads it:
// "12/13/2026 09:30:00".
std::string ShowStamp(wcsDatabase& db, const std::string& stamp);

// Prints a count on the receipt printer: "Date:", "Shift Start
// Date/Time:", "STARTING CASH", the rows that have a denomination, "   Other
// Amount" and "   Total:". False when nothing printed.
bool PrintOpeningCount(wcsDatabase& db, const std::string& startStamp, const CashCount& count,
                       wcsComponent* owner);
