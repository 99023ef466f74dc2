// The cellphone store's sale: a phone is rung up by its IMEI as well as by
// its SKU.
#pragma once

#include "sales/SalePolicy.h"

class CellphoneSalePolicy : public SalePolicy {
 public:
  SaleScreenWords Words() const override;
};
