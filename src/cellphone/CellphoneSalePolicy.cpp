/*
 * Gives the cellphone sale screen a code label that also asks for an IMEI.
 */
#include "cellphone/CellphoneSalePolicy.h"

SaleScreenWords CellphoneSalePolicy::Words() const {
  SaleScreenWords words;
  words.codeLabel = "CODE/IMEI: [Enter] ";
  return words;
}
