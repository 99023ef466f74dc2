// The printed copy of a gift certificate the customer takes away.
#pragma once

#include "model/PaymentTables.h"

class wcsComponent;
class wcsDatabase;

// Prints the certificate on the receipt printer: the shop, "GIFT
// CERTIFICATE", its number, to whom, its value, when it was issued and
// until when it is good. What went wrong (or the file it went to) is shown
// to the user; false when nothing printed.
bool PrintGiftCertificate(wcsDatabase& db, const GiftCertificate& certificate,
                          wcsComponent* owner = nullptr);
