/*
 * Gives the wholesale sale screen a "Pay/Save" pay caption and turns holdAndClose off.
 */
#include "wholesale/WholesaleSalePolicy.h"

SaleScreenWords WholesaleSalePolicy::Words() const {
  SaleScreenWords words;
  words.payCaption = "Pay/Save";
  words.holdAndClose = false;
  return words;
}
