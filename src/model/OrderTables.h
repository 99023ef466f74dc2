// The orders and payments tables: orders and quotes with their lines and
// add-ons, payments, payment methods and gateways, returns, refunds, layaway,
// gift certificates, fulfilment, cash management, money paid out and the
// cellphone store's documents.
#pragma once

#include "model/CashTables.h"
#include "model/CellphoneTables.h"
#include "model/OrderHeaderTables.h"
#include "model/PaymentTables.h"
