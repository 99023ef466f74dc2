#include "model/CatalogueTaxes.h"

#include <cmath>

#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Flags.h"
#include "platform/Text.h"

namespace {

using record::Refuse;

// A decimal column that the record holds as text.
template <class T>
void DecimalAsText(TableDescriptor<T>& t, const std::string& name, std::string T::*member) {
  t.columns.push_back(ColumnSchema::Of(name, ColumnType::kDecimal, 0));
  t.bindings.push_back({member, 2});
}

// A rate as the decimal column stores it.
std::string RateText(const std::string& rate) {
  return record::FormatDecimal(text::ToDouble(text::TrimSpace(rate)));
}

// Rates count as changed from 0.01 on; the small margin keeps a change of
// exactly 0.01 from vanishing in binary rounding (7.01 - 7.00 < 0.01).
bool RateChanged(const std::string& stored, const std::string& wanted) {
  return std::fabs(text::ToDouble(stored) - text::ToDouble(text::TrimSpace(wanted))) >= 0.01 - 1e-9;
}

}  // namespace

const TableDescriptor<TaxRate>& TaxRate::Descriptor() {
  static const TableDescriptor<TaxRate> d = [] {
    using R = TaxRate;
    TableDescriptor<R> t;
    t.table = "TaxRate";
    t.deletion = Deletion::kNone;
    t.Varchar("TaxEffectiveDate", 10, &R::TaxEffectiveDate)
        .Holds(ValueKind::kDate)
        .Varchar("TaxEndDate", 10, &R::TaxEndDate)
        .Holds(ValueKind::kDate);
    DecimalAsText(t, "Tax1Rate", &R::Tax1Rate);
    t.columns.back().notNegative = true;
    DecimalAsText(t, "Tax2Rate", &R::Tax2Rate);
    t.columns.back().notNegative = true;
    DecimalAsText(t, "Tax3Rate", &R::Tax3Rate);
    t.columns.back().notNegative = true;
    return t;
  }();
  return d;
}

int TaxRate::Save(wcsDatabase& db, TaxRate& r, std::string& message) {
  if (!r.wcsuid.empty()) {
    TaxRate stored;
    // A row that is gone cannot take the rates: nothing was stored, so this
    // is no success (no message, as for any record whose row is gone).
    if (!record::LoadByWcsuid(db, stored, r.wcsuid)) return 0;
    // Periods that have ended are history and stay as they were.
    if (!stored.TaxEndDate.empty()) return 1;
    if (!RateChanged(stored.Tax1Rate, r.Tax1Rate) && !RateChanged(stored.Tax2Rate, r.Tax2Rate) &&
        !RateChanged(stored.Tax3Rate, r.Tax3Rate)) {
      return 1;
    }
  }
  TaxRate fresh;
  fresh.TaxEffectiveDate = wcsClock::DateText(wcsClock::Now());
  fresh.Tax1Rate = RateText(r.Tax1Rate);
  fresh.Tax2Rate = RateText(r.Tax2Rate);
  fresh.Tax3Rate = RateText(r.Tax3Rate);
  int ok = UnitOfWork::Run(db, message, [&] {
    if (!record::Save(db, fresh, message)) return false;
    record::RowList<TaxRate> rates = record::LoadAll<TaxRate>(db);
    if (rates.Failed())
      return Refuse(message, "The database could not be read: " + rates.Failure());
    for (TaxRate& previous : rates) {
      if (!previous.TaxEndDate.empty() || previous.wcsuid == fresh.wcsuid) continue;
      previous.TaxEndDate = datetext::PreviousDay(fresh.TaxEffectiveDate);
      if (!record::Save(db, previous, message)) return false;
      break;
    }
    return true;
  });
  if (ok) r = fresh;
  return ok;
}

int TaxRate::CurrentTaxRate(wcsDatabase& db, TaxRate& r) {
  record::Clear(r);
  bool found = false;
  for (const TaxRate& row : record::LoadAll<TaxRate>(db)) {
    if (!row.TaxEndDate.empty()) continue;
    if (!found || row.TaxEffectiveDate > r.TaxEffectiveDate) {
      r = row;
      found = true;
    }
  }
  return found ? 1 : 0;
}

const TableDescriptor<Promotion>& Promotion::Descriptor() {
  static const TableDescriptor<Promotion> d = [] {
    using R = Promotion;
    TableDescriptor<R> t;
    t.table = "Promotion";
    t.deletion = Deletion::kHard;
    t.Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("PromotionNumber", 40, &R::PromotionNumber)
        .Varchar("PromotionName", 40, &R::PromotionName)
        .Varchar("EffectiveDate", 10, &R::EffectiveDate)
        .Holds(ValueKind::kDate)
        .Varchar("ExpirationDate", 10, &R::ExpirationDate)
        .Holds(ValueKind::kDate)
        .Decimal("DiscountRate", &R::DiscountRate)
        .Varchar("DiscountRateIsPercentagePoint", 1, &R::DiscountRateIsPercentagePoint)
        .Index("PromotionNumber", true);
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (text::TrimSpace(r.PromotionNumber).empty()) {
        return Refuse(message, "Promotion number cannot be null or blank");
      }
      if (text::TrimSpace(r.PromotionName).empty()) {
        return Refuse(message, "Promotion name cannot be null or blank");
      }
      // Judged on the value as it is written.
      if (text::ToDouble(record::FormatDecimal(r.DiscountRate)) <= 0) {
        return Refuse(message, "Discount rate cannot be zero or less");
      }
      // A percentage above 100 would pay the customer to take the item.
      if (flag::IsYes(r.DiscountRateIsPercentagePoint) &&
          text::ToDouble(record::FormatDecimal(r.DiscountRate)) > 100) {
        return Refuse(message, "A percentage discount rate cannot exceed 100");
      }
      return true;
    };
    return t;
  }();
  return d;
}
