// The card gateway's settings from the ini file's [PaymentGateway] section:
// the live and test hosts, the sign-up page, a certificate file to trust
// instead of the system's store, and the time limits. A missing key keeps
// its default.
#pragma once

#include <string>

#include "payments/GatewayEndpoints.h"

GatewayEndpoints LoadGatewaySettings(const std::string& iniPath);
