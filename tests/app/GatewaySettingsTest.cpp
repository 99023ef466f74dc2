// The card gateway's settings come from the ini file; what is missing or
// unreadable keeps its default.
#include <gtest/gtest.h>

#include "app/GatewaySettings.h"
#include "support/HeadlessTest.h"

namespace {

// A missing file is not an error: every field keeps its default. A file then sets some of the
// fields, and the rest keep theirs.
TEST(GatewaySettingsTest, TheIniNamesTheHostsAndTheTimeLimits) {
  TempFolder folder;
  const GatewayEndpoints defaults = LoadGatewaySettings(folder.File("missing.ini"));
  EXPECT_EQ(defaults.productionHost, "secure.authorize.net");
  EXPECT_EQ(defaults.testHost, "test.authorize.net");
  EXPECT_EQ(defaults.signUpUrl, "https://www.authorize.net/sign-up/");
  EXPECT_EQ(defaults.trustedCertificates, "");
  EXPECT_EQ(defaults.timeoutSeconds, 30);
  EXPECT_EQ(defaults.duplicateWindowSeconds, 120);

  // ProductionHost is absent and "soon" is no number, so those two stay at their defaults while
  // the three other keys take effect.
  WriteFile(folder.File("shop.ini"),
            "[PaymentGateway]\n"
            "TestHost=127.0.0.1:8443\n"
            "TrustedCertificates=/etc/shop/gateway.pem\n"
            "TimeoutSeconds=5\n"
            "DuplicateWindowSeconds=soon\n");
  const GatewayEndpoints set = LoadGatewaySettings(folder.File("shop.ini"));
  EXPECT_EQ(set.productionHost, "secure.authorize.net");
  EXPECT_EQ(set.testHost, "127.0.0.1:8443");
  EXPECT_EQ(set.trustedCertificates, "/etc/shop/gateway.pem");
  EXPECT_EQ(set.timeoutSeconds, 5);
  EXPECT_EQ(set.duplicateWindowSeconds, 120);
}

}  // namespace
