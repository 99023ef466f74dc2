/*
 * Looks up a product by Sku and builds the title and text that a caller shows for a price,
 * inventory or service check, with a not-found message when the look-up fails.
 */
#include "inventory/ProductLookup.h"

#include "model/CatalogueProducts.h"
#include "platform/Flags.h"
#include "platform/Money.h"

namespace {

// Puts the value on its own line under the label, indented five spaces, so Line("Service Name:",
// "X") gives "Service Name:\n     X".
std::string Line(const std::string& label, const std::string& value) {
  return label + "\n     " + value;
}

}  // namespace

ProductLookupAnswer LookUpProduct(wcsDatabase& db, const std::string& sku, ProductLookup kind) {
  const bool service = kind == ProductLookup::kService;
  ProductLookupAnswer answer;
  answer.title = service ? "Service Information" : "Product Information";
  Product product;
  // An empty Sku skips the load entirely; either failure returns a not-found text ending with the
  // Sku, and found is never set.
  if (sku.empty() || !Product::LoadBySku(db, product, sku)) {
    answer.text = std::string(service ? "Unable to lookup the service for the entered Sku "
                                      : "Unable to lookup the product for the entered Sku ") +
                  sku;
    return answer;
  }
  // A service look-up turns away a product whose IsServiceProduct flag is not yes.
  if (service && !flag::IsYes(product.IsServiceProduct)) {
    answer.text = "The sku you have entered is not for a service.";
    return answer;
  }
  const std::string name = Line(service ? "Service Name:" : "Product Name:", product.Name);
  const std::string price = Line("Price Per Unit:", money::Format(product.Price));
  const std::string quantity =
      Line("Available Quantity:", money::FormatPlain(product.CurrentInventory));
  answer.found = true;
  // The inventory check lists quantity before price, while the price and service checks list price
  // first.
  answer.text = kind == ProductLookup::kInventory ? name + "\n" + quantity + "\n" + price
                                                  : name + "\n" + price + "\n" + quantity;
  return answer;
}
