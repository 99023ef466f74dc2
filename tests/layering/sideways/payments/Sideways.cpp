// A payment screen that reaches into the cash drawer's layer without the
// edge declared: the layering check must refuse it.
#include "cash/CashDrawer.h"
#include "printing/PrintersSetupDialog.h"
