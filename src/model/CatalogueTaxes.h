// Sales tax rates with their history, and promotions.
#pragma once

#include <string>

#include "model/Record.h"

// The three store tax rates (percentages). The row in force has an empty
// `TaxEndDate`; earlier rows keep the period they were in force. The rates
// are held as text.
struct TaxRate {
  std::string wcsuid, NativeID;
  std::string TaxEffectiveDate;
  std::string TaxEndDate;
  std::string Tax1Rate;
  std::string Tax2Rate;
  std::string Tax3Rate;

  static const TableDescriptor<TaxRate>& Descriptor();

  // Saves the rates keeping their history. Unchanged rates (each within
  // 0.01 of the stored row in force) and rows no longer in force write
  // nothing. Otherwise a new row effective today is inserted (the record
  // takes its key) and the previous row in force ends the day before, both
  // or neither.
  static int Save(wcsDatabase& db, TaxRate& r, std::string& message);
  // Loads the row in force with the latest effective date; 0 when none.
  static int CurrentTaxRate(wcsDatabase& db, TaxRate& r);
};

struct Promotion {
  std::string wcsuid, NativeID;
  std::string ProductID;
  std::string PromotionNumber;
  std::string PromotionName;
  std::string EffectiveDate;
  std::string ExpirationDate;
  double DiscountRate = 0;
  std::string DiscountRateIsPercentagePoint;

  static const TableDescriptor<Promotion>& Descriptor();
};
