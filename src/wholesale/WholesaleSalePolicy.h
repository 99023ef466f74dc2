// The wholesaler's sale: part payments are saved ("Pay/Save") and the order
// is settled later ("Settle Order"); tenders beyond the total are not split
// into a tip and change.
#pragma once

#include "sales/SalePolicy.h"

class WholesaleSalePolicy : public SalePolicy {
 public:
  SaleScreenWords Words() const override;
  bool PartPaymentAllowed() const override { return true; }
};
