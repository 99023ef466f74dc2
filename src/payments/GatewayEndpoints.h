// Where the card gateway is reached and how long it may take: values of the
// program's settings, filled from the ini file at start-up.
#pragma once

#include <string>

struct GatewayEndpoints {
  // Host names (optionally with ":port") of the live gateway and of its
  // test gateway; test mode changes only which one is used.
  std::string productionHost = "secure.authorize.net";
  std::string testHost = "test.authorize.net";
  // The page the setup screen opens for a shop without an account.
  std::string signUpUrl = "https://www.authorize.net/sign-up/";
  // A PEM file of the certificates to trust instead of the system's store;
  // empty: the system's store.
  std::string trustedCertificates;
  // The longest one request may take.
  int timeoutSeconds = 30;
  // How long the gateway refuses a second charge with the same card, amount
  // and invoice number: a retry after a lost reply must not charge twice.
  int duplicateWindowSeconds = 120;
};
