/*
 * Prints a gift certificate on the receipt printer: it loads the shop profile and the date
 * settings, lays out centred headings and caption/value rows in a wcsLinePrinter, and prints it
 * under a title that carries the certificate number.
 */
#include "printing/CertificatePrint.h"

#include "model/SettingsTables.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsLinePrinter.h"
#include "printing/wcsPrinter.h"
#include "ui/wcsToolkit.h"

bool PrintGiftCertificate(wcsDatabase& db, const GiftCertificate& certificate,
                          wcsComponent* owner) {
  BusinessProfile shop;
  BusinessProfile::LoadFirst(db, shop);
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db, dates);
  wcsLinePrinter document(GetReceiptPrinter());
  document.AddLine(text::ToUpperAscii(shop.companyname), wcsTextAlign::kCenter, 12);
  if (!shop.companytelephone.empty())
    document.AddLine(shop.companytelephone, wcsTextAlign::kCenter);
  document.AddRule();
  document.AddLine("GIFT CERTIFICATE", wcsTextAlign::kCenter, 16);
  document.AddRule();
  // Each row puts the caption at the left and the value at the right of one line.
  const auto row = [&document](const std::string& caption, const std::string& value) {
    document.Add(caption);
    document.Add(value, wcsTextAlign::kRight);
    document.NewLine();
  };
  row("Certificate Number:", certificate.CertificateNumber);
  row("Issued To:", certificate.IssuedToName);
  row("Value:", money::Format(certificate.Value));
  row("Issued:", dates.ShowDate(certificate.IssuedDate));
  // A certificate that never expires is stored as lasting to 2099.
  row("Expires:", certificate.ExpirationDate.empty() || certificate.ExpirationDate >= "20990101"
                      ? "Never"
                      : dates.ShowDate(certificate.ExpirationDate));
  document.AddRule();
  document.AddLine("Thank you for shopping at " + shop.companyname, wcsTextAlign::kCenter);
  // When printing fails, the failure is shown and that result returned; a false Print without
  // Failed() returns false without a message. On success the user is told where the output was
  // written.
  if (!document.Print("Gift Certificate " + certificate.CertificateNumber)) {
    return document.Failed() ? TellPrintFailed(owner) : false;
  }
  TellWhereWritten(document.WrittenTo(), owner);
  return true;
}
