/*
 * Treats an amount as zero when its two-decimal text is "0.00".
 */
#include "model/CatalogueTables.h"

#include "db/wcsDatabase.h"

namespace catalogue {

bool IsZeroAmount(double value) { return record::FormatDecimal(value) == "0.00"; }

}  // namespace catalogue
