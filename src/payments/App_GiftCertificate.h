// "Gift Certificate Entry": issues a new gift certificate for a customer. A
// certificate sold on an order waits until that order is settled before it
// can pay for anything (GiftCertificate::IssueWaiting).
#pragma once

#include <string>

#include "model/PaymentTables.h"
#include "model/SettingsTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;

class App_GiftCertificate : public wcsDialog {
 public:
  App_GiftCertificate(wcsDatabase& db, const std::string& customerId,
                      const std::string& customerName, const std::string& employeeId);
  // Shows the entry; true when a certificate was issued (see Issued()).
  bool Issue(wcsComponent* owner = nullptr);
  const GiftCertificate& Issued() const { return certificate_; }

 private:
  bool Save();
  void Tell(const std::string& text, const std::string& title);

  wcsDatabase& db_;
  GiftCertificate certificate_;
  BusinessSettings dates_;  // the shop's order of day, month and year
  wcsTextField* number_ = nullptr;
  wcsTextField* issuedTo_ = nullptr;
  wcsTextField* expiration_ = nullptr;
  wcsTextField* purchase_ = nullptr;
  wcsTextField* render_ = nullptr;
};
