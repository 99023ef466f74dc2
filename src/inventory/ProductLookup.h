// What the counter's product look-ups tell about a sku: "Price Check",
// "Inventory Check", the salon's "Lookup Product" and "Lookup Service".
#pragma once

#include <string>

class wcsDatabase;

enum class ProductLookup {
  kPrice,      // name, price, quantity
  kInventory,  // name, quantity, price
  kService,    // a service's name and price, and its quantity
};

struct ProductLookupAnswer {
  bool found = false;
  std::string title;  // "Product Information" or "Service Information"
  std::string text;   // the lines shown, or why there are none
};

// Looks the product of `sku` up (upper and lower case alike) and tells what
// the look-up shows: each line a label, a line break, five blanks and the
// value. A sku that matches nothing, or a product that is not a service
// where one is asked for, gives the answer that says so.
ProductLookupAnswer LookUpProduct(wcsDatabase& db, const std::string& sku, ProductLookup kind);
