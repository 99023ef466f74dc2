/*
 * Reads the open orders and searches products for the order screens. OpenOrders selects the "New"
 * headers and marks the row list failed with the database's message when the read fails.
 * SearchProducts builds a WHERE clause from trimmed, upper-cased text, reads one row past its
 * limit to detect truncation, and sorts the matches into service, rental and merchandise lists.
 * SearchProductsFor runs that search and reports its outcome through a teller.
 */
#include "orders/OpenOrders.h"

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "platform/Flags.h"
#include "platform/Text.h"

record::RowList<OrderHeader> OpenOrders(wcsDatabase& db) {
  record::RowList<OrderHeader> rows;
  std::string message;
  // The current location's live rows, oldest change first.
  if (!record::SelectSome(db, record::Equals("OrderStatus", "New"), {"OrderType", "OrderStatus"},
                          static_cast<std::vector<OrderHeader>&>(rows), message)) {
    rows.Fail(message);
  }
  return rows;
}

ProductMatches SearchProducts(wcsDatabase& db, const std::string& sku,
                              const std::string& description, int most) {
  ProductMatches found;
  const std::string skuText = text::TrimBlanks(sku);
  const std::string nameText = text::TrimBlanks(description);
  // The search runs when either trimmed text has at least two characters: SKU "a" with name "bc"
  // runs, while "a" with "b" is refused.
  if (skuText.size() < 2 && nameText.size() < 2) {
    found.refusal = kSearchTooShort;
    return found;
  }
  // The gift card SKU is always excluded; each text that is not empty adds a case-insensitive
  // containment test on its column.
  std::string where = record::LiveRows(db) + " AND UPPER(Sku)<>" +
                      sql::Quote(text::ToUpperAscii(movements::kGiftCardSku));
  if (!skuText.empty()) {
    where += " AND UPPER(Sku) LIKE " + sql::LikeContaining(text::ToUpperAscii(skuText));
  }
  if (!nameText.empty()) {
    where += " AND UPPER(Name) LIKE " + sql::LikeContaining(text::ToUpperAscii(nameText));
  }
  std::vector<Product> rows;
  std::string message;
  // Asking for most + 1 rows shows whether more matched: with most at 1000, a 1001st row means the
  // list is cut back to 1000 and truncated is set.
  if (!record::SelectWhere(db, where,
                           "Name ASC, NativeID ASC" + db.Dialect().PagingClause(0, most + 1), rows,
                           message)) {
    found.refusal = message;
    found.failed = true;
    return found;
  }
  if (static_cast<int>(rows.size()) > most) {
    rows.resize(most);
    found.truncated = true;
  }
  for (Product& p : rows) {
    // Service is tested before rental, so a product flagged as both is listed only among the
    // services.
    if (flag::IsYes(p.IsServiceProduct)) {
      found.services.push_back(std::move(p));
    } else if (flag::IsYes(p.IsRentalProduct)) {
      found.rentals.push_back(std::move(p));
    } else {
      found.merchandise.push_back(std::move(p));
    }
  }
  return found;
}

ProductMatches SearchProductsFor(wcsDatabase& db, const std::string& sku,
                                 const std::string& description, const SearchTeller& tell) {
  ProductMatches found = SearchProducts(db, sku, description);
  // Only one message is told, taken in this order: a failure, then a refusal, then truncation.
  if (found.failed) {
    tell("The products could not be searched: " + found.refusal, "Find", SaleNotice::kError);
  } else if (!found.refusal.empty()) {
    tell(found.refusal, "Find", SaleNotice::kWarning);
  } else if (found.truncated) {
    tell(kSearchTruncated, "Find", SaleNotice::kInformation);
  }
  return found;
}
