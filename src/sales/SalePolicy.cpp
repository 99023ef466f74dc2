/*
 * Hands out one default policy, built once and shared by every caller.
 */
#include "sales/SalePolicy.h"

const SalePolicy& CounterSalePolicy() {
  static const SalePolicy policy;
  return policy;
}
