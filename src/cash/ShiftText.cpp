/*
 * Maps a CashierShift record's opening and closing denomination and count columns to and from
 * CashCount, closes an employee's open shift in one unit of work, and formats and prints shift
 * figures. Four tables of member pointers drive the shared Get and Set helpers, so the opening and
 * closing variants differ only in which tables and which "other" field they use. CloseOpenShift
 * loads the open shift, reads its takings since InDateTime and saves the closed record inside
 * UnitOfWork::Run, reporting through out-parameters what was read. ShowStamp and PrintOpeningCount
 * load BusinessSettings for the shop's date format.
 */
#include "cash/ShiftText.h"

#include <array>

#include "db/UnitOfWork.h"
#include "model/SettingsTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsLinePrinter.h"
#include "printing/wcsPrinter.h"

namespace {

using Texts = std::array<std::string CashierShift::*, 12>;

// Index i in each table matches index i in the others and in CashCount's arrays, so entry 0 is row
// 1.
constexpr Texts kInDenominations = {
    &CashierShift::InDenomination1,  &CashierShift::InDenomination2,
    &CashierShift::InDenomination3,  &CashierShift::InDenomination4,
    &CashierShift::InDenomination5,  &CashierShift::InDenomination6,
    &CashierShift::InDenomination7,  &CashierShift::InDenomination8,
    &CashierShift::InDenomination9,  &CashierShift::InDenomination10,
    &CashierShift::InDenomination11, &CashierShift::InDenomination12};
constexpr Texts kInCounts = {
    &CashierShift::InDenomination1Count,  &CashierShift::InDenomination2Count,
    &CashierShift::InDenomination3Count,  &CashierShift::InDenomination4Count,
    &CashierShift::InDenomination5Count,  &CashierShift::InDenomination6Count,
    &CashierShift::InDenomination7Count,  &CashierShift::InDenomination8Count,
    &CashierShift::InDenomination9Count,  &CashierShift::InDenomination10Count,
    &CashierShift::InDenomination11Count, &CashierShift::InDenomination12Count};
constexpr Texts kOutDenominations = {
    &CashierShift::OutDenomination1,  &CashierShift::OutDenomination2,
    &CashierShift::OutDenomination3,  &CashierShift::OutDenomination4,
    &CashierShift::OutDenomination5,  &CashierShift::OutDenomination6,
    &CashierShift::OutDenomination7,  &CashierShift::OutDenomination8,
    &CashierShift::OutDenomination9,  &CashierShift::OutDenomination10,
    &CashierShift::OutDenomination11, &CashierShift::OutDenomination12};
constexpr Texts kOutCounts = {
    &CashierShift::OutDenomination1Count,  &CashierShift::OutDenomination2Count,
    &CashierShift::OutDenomination3Count,  &CashierShift::OutDenomination4Count,
    &CashierShift::OutDenomination5Count,  &CashierShift::OutDenomination6Count,
    &CashierShift::OutDenomination7Count,  &CashierShift::OutDenomination8Count,
    &CashierShift::OutDenomination9Count,  &CashierShift::OutDenomination10Count,
    &CashierShift::OutDenomination11Count, &CashierShift::OutDenomination12Count};

// The texts are copied as stored; `other` comes in separately because the opening and closing
// records keep it in differently named fields.
CashCount Get(const CashierShift& shift, const Texts& denominations, const Texts& counts,
              double other) {
  CashCount count;
  for (size_t i = 0; i < 12; ++i) {
    count.denominations[i] = shift.*denominations[i];
    count.counts[i] = shift.*counts[i];
  }
  count.other = other;
  return count;
}

// Only the 24 texts are written; the callers store `other` themselves, rounded to cents.
void Set(CashierShift& shift, const Texts& denominations, const Texts& counts,
         const CashCount& count) {
  for (size_t i = 0; i < 12; ++i) {
    shift.*denominations[i] = count.denominations[i];
    shift.*counts[i] = count.counts[i];
  }
}

}  // namespace

CashCount OpeningCount(const CashierShift& shift) {
  return Get(shift, kInDenominations, kInCounts, shift.InAdditionalAmount);
}
void SetOpeningCount(CashierShift& shift, const CashCount& count) {
  Set(shift, kInDenominations, kInCounts, count);
  shift.InAdditionalAmount = money::RoundCents(count.other);
}
CashCount ClosingCount(const CashierShift& shift) {
  return Get(shift, kOutDenominations, kOutCounts, shift.OutAmountOther);
}
void SetClosingCount(CashierShift& shift, const CashCount& count) {
  Set(shift, kOutDenominations, kOutCounts, count);
  shift.OutAmountOther = money::RoundCents(count.other);
}

ShiftClosed CloseOpenShift(wcsDatabase& db, const std::string& employeeId,
                           const ShiftClosing& closing, CashierShift& shift, ShiftTakings& takings,
                           std::string& message) {
  // `none` separates "no open shift" from other failures, since both make the work return false.
  bool none = false;
  const int closed = UnitOfWork::Run(db, message, [&] {
    CashierShift open;
    if (!CashierShift::LoadOpenShift(db, open, employeeId)) {
      none = true;
      return false;
    }
    // `shift` first holds the record as loaded, so a later failure still hands the caller the open
    // shift.
    shift = open;
    ShiftTakings read;
    // The shift's InDateTime bounds the takings, so everything recorded since the shift opened is
    // counted.
    if (!ReadShiftTakings(db, employeeId, shift.InDateTime, read, message)) return false;
    // `takings` is assigned only after the read succeeded.
    takings = read;
    open.OutDateTime = closing.stamp;
    open.IsCheckedOut = "Y";
    open.EntryDate = closing.date;
    SetClosingCount(open, closing.counted);
    open.OutAmountCreditCards = money::RoundCents(closing.creditCards);
    open.OutAmountChecks = money::RoundCents(closing.checks);
    open.OutAmountNonCash = money::RoundCents(closing.nonCash);
    open.OutCreditCardPayments = takings.creditCardPayments;
    // Checks and other non-cash tenders are stored together; credit cards are stored separately.
    open.OutOtherNonCashPayments = takings.checkPayments + takings.otherNonCashPayments;
    open.OutCashPayments = takings.cashPayments;
    open.OutCashRefunds = takings.cashRefunds;
    open.OutCashPaidouts = takings.cashPaidouts;
    open.OutTips = takings.tips;
    open.OutNote = closing.note;
    if (!record::Save(db, open, message)) return false;
    // `shift` becomes the closed record only after the save succeeded.
    shift = open;
    return true;
  });
  if (closed) return ShiftClosed::kClosed;
  // Any failure other than a missing open shift is kFailed, with the reason left in `message`.
  return none ? ShiftClosed::kNoOpenShift : ShiftClosed::kFailed;
}

std::string ShowStamp(wcsDatabase& db, const std::string& stamp) {
  // A stamp shorter than 14 characters, including an empty one, is returned unchanged.
  if (stamp.size() < 14) return stamp;
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db, dates);
  // The first eight characters go through the shop's date format and characters 8 to 13 become
  // HH:MM:SS; any trailing milliseconds are dropped.
  return dates.ShowDate(stamp.substr(0, 8)) + " " + stamp.substr(8, 2) + ":" + stamp.substr(10, 2) +
         ":" + stamp.substr(12, 2);
}

bool PrintOpeningCount(wcsDatabase& db, const std::string& startStamp, const CashCount& count,
                       wcsComponent* owner) {
  wcsLinePrinter document(GetReceiptPrinter());
  // The helper adds each non-empty part with its alignment, skips empty parts, and then ends the
  // line.
  const auto line = [&document](const std::string& left, const std::string& middle,
                                const std::string& right) {
    if (!left.empty()) document.Add(left, wcsTextAlign::kLeft);
    if (!middle.empty()) document.Add(middle, wcsTextAlign::kCenter);
    if (!right.empty()) document.Add(right, wcsTextAlign::kRight);
    document.NewLine();
  };
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db, dates);
  // Today's date goes through the same shop date format as the stored stamps.
  line("Date:", "", dates.ShowDate(wcsClock::DateText(wcsClock::Now())));
  line("Shift Start Date/Time:", "", ShowStamp(db, startStamp));
  document.AddLine("STARTING CASH", wcsTextAlign::kCenter);
  line("Denomination", "Count", "Amount");
  for (size_t i = 0; i < count.denominations.size(); ++i) {
    // Rows without a denomination are skipped. A blank count prints as "0", and RowAmount gives 0
    // for unreadable text: denomination "20" with count "3" prints 60 formatted as money.
    if (text::TrimSpace(count.denominations[i]).empty()) continue;
    line(count.denominations[i], count.counts[i].empty() ? "0" : count.counts[i],
         money::Format(count.RowAmount(i)));
  }
  line("   Other Amount", "", money::Format(count.other));
  line("   Total:", "", money::Format(count.Total()));
  if (!document.Print("Shift Start")) {
    // A failed print is reported to the user; a false result without a failure returns false with
    // no message.
    return document.Failed() ? TellPrintFailed(owner) : false;
  }
  // After printing succeeded, the user is told where the document was written.
  TellWhereWritten(document.WrittenTo(), owner);
  return true;
}
