// What the order screens read: the orders still open at this location and
// the products a quote or a layaway is searched from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/Record.h"
#include "sales/SaleQuestions.h"

class wcsDatabase;

// The orders of the current location still open ("New"), the oldest change
// first: a sale held yesterday comes before one held today. Only the number,
// type and status are read.
record::RowList<OrderHeader> OpenOrders(wcsDatabase& db);

// The most rows a product search lists.
inline constexpr int kMostProductMatches = 1000;
inline constexpr const char* kSearchTooShort =
    "You must enter at minimum 2 characters in either the SKU, or the description search boxes, "
    "and then click the Find button again";
inline constexpr const char* kSearchTruncated =
    "Results exceeded 1000 matches, displaying only 1000 results";

// The products of a search, by the tab that lists them.
struct ProductMatches {
  std::vector<Product> services, merchandise, rentals;
  // More matched than are listed (kMostProductMatches).
  bool truncated = false;
  // Why the search could not run: kSearchTooShort, or the database's
  // reason (then `failed`).
  std::string refusal;
  bool failed = false;
  size_t Count() const { return services.size() + merchandise.size() + rentals.size(); }
};

// The current location's products whose SKU contains `sku` and whose name
// contains `description` (either may be empty; one needs at least two
// characters), upper and lower case alike, the texts taken literally ("%"
// and "_" match themselves). Gift certificates are sold with their
// certificate and are not offered. Ordered by name.
ProductMatches SearchProducts(wcsDatabase& db, const std::string& sku,
                              const std::string& description, int most = kMostProductMatches);

// The search a screen runs for the cashier: SearchProducts, and what to tell
// of it (the rule when refused, the database's reason when it failed, the
// warning when more matched than are listed), titled "Find".
using SearchTeller =
    std::function<void(const std::string& text, const std::string& title, SaleNotice kind)>;
ProductMatches SearchProductsFor(wcsDatabase& db, const std::string& sku,
                                 const std::string& description, const SearchTeller& tell);
