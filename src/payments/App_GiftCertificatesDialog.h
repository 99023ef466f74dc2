// "Gift Certificates": the certificates this location issued, with what is
// left on each; one that never paid for anything can be deleted.
#pragma once

#include <string>
#include <vector>

#include "model/PaymentTables.h"
#include "model/SettingsTables.h"
#include "ui/wcsWindow.h"

class wcsDatabase;
class wcsListView;

class App_GiftCertificatesDialog : public wcsDialog {
 public:
  explicit App_GiftCertificatesDialog(wcsDatabase& db);

  void Load();
  bool DeleteSelected();
  const std::vector<GiftCertificate>& Certificates() const { return certificates_; }

 private:
  wcsDatabase& db_;
  BusinessSettings dates_;
  std::vector<GiftCertificate> certificates_;
  wcsListView* list_ = nullptr;
};
