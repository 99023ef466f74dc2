/*
 * Lists every stored GiftCertificate with its current balance, and deletes the selected one. Load
 * reads all certificates into certificates_ and builds the rows in the same order. A list row
 * index is therefore also an index into certificates_, which DeleteSelected relies on.
 */
#include "payments/App_GiftCertificatesDialog.h"

#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "platform/Money.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kTitle = "Gift Certificates";
}  // namespace

App_GiftCertificatesDialog::App_GiftCertificatesDialog(wcsDatabase& db)
    : wcsDialog(kTitle), db_(db) {
  SetPreferredSize(760, 520);
  BusinessSettings::LoadFirst(db_, dates_);
  list_ = Add<wcsListView>(
      std::vector<std::string>{"Certificate Number", "Issued To Name", "Issued", "Expires",
                               "Purchase Value", "Value", "Current Balance"},
      "Certificates");
  list_->SetStretch(1);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Delete", [this] { DeleteSelected(); });
  buttons->Add<wcsButton>("Close", [this] { EndModal(wcsIDOK); });
  Load();
}

void App_GiftCertificatesDialog::Load() {
  certificates_ = record::LoadAll<GiftCertificate>(db_);
  std::vector<std::vector<std::string>> rows;
  for (const GiftCertificate& c : certificates_) {
    double balance = 0;
    bool found = false;
    std::string message;
    // The balance is looked up for each certificate. A failed read or an unknown number shows "?"
    // rather than a 0.00 that could be taken as spent.
    const bool read =
        movements::CertificateBalance(db_, c.CertificateNumber, "", balance, found, message);
    rows.push_back({c.CertificateNumber, c.IssuedToName, dates_.ShowDate(c.IssuedDate),
                    dates_.ShowDate(c.ExpirationDate), money::Format(c.PurchaseValue),
                    money::Format(c.Value), read && found ? money::Format(balance) : "?"});
  }
  list_->SetRows(std::move(rows));
}

bool App_GiftCertificatesDialog::DeleteSelected() {
  const int row = list_->Selected();
  // Both a negative row (nothing selected) and a row past the end of certificates_ are refused.
  if (row < 0 || row >= static_cast<int>(certificates_.size())) {
    wcsMessageBox("Please select the gift certificate you wish to delete", "Nothing selected",
                  wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  if (wcsMessageBox("Are you sure you want to delete this gift certificate from the system?",
                    "Confirm Deletion", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return false;
  }
  // A certificate that paid for anything stays: its payments name it.
  if (!GiftCertificate::Delete(db_, certificates_[static_cast<size_t>(row)].wcsuid)) {
    wcsMessageBox("Error deleting this certificate", kTitle, wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // Reloading rebuilds both the rows and certificates_, so their indexes line up again.
  Load();
  return true;
}
