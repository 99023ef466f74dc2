/*
 * Reads the card gateway's hosts, page, certificate file and time limits from the ini file over
 * the defaults of GatewayEndpoints.
 */
#include "app/GatewaySettings.h"

#include "platform/Text.h"
#include "shell/wcsIniFile.h"

GatewayEndpoints LoadGatewaySettings(const std::string& iniPath) {
  GatewayEndpoints endpoints;
  wcsIniFile ini;
  // An ini file that does not load leaves every default.
  if (!ini.Load(iniPath)) return endpoints;
  auto text = [&ini](const char* key, std::string& value) {
    const std::string given = text::TrimSpace(ini.GetValue("PaymentGateway", key));
    // Text that is blank after trimming keeps the default.
    if (!given.empty()) value = given;
  };
  auto number = [&ini](const char* key, int& value) {
    const long long given = text::ToInteger(ini.GetValue("PaymentGateway", key), 0);
    // Only whole numbers from 1 to 3599 are taken. Text that does not parse reads as 0 and so
    // keeps the default.
    if (given > 0 && given < 3600) value = static_cast<int>(given);
  };
  text("ProductionHost", endpoints.productionHost);
  text("TestHost", endpoints.testHost);
  text("SignUpUrl", endpoints.signUpUrl);
  text("TrustedCertificates", endpoints.trustedCertificates);
  number("TimeoutSeconds", endpoints.timeoutSeconds);
  number("DuplicateWindowSeconds", endpoints.duplicateWindowSeconds);
  return endpoints;
}
