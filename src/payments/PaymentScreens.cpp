/*
 * Adds the four payment screens to the registry. Each entry pairs the permission member that
 * guards it, a description, and a factory that builds the dialog on the given database and runs it
 * modally. The factory's int is the screen's result: ShowModal's result for three screens, and 1
 * or 0 from Edit for the gateway account setup.
 */
#include "payments/PaymentScreens.h"

#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "payments/App_GiftCertificatesDialog.h"
#include "payments/App_PaymentGatewaySetupDialog.h"
#include "payments/App_PaymentHistoryDialog.h"
#include "payments/App_PaymentMethodsSetupDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "screens/ScreenRegistry.h"
#include "screens/Session.h"

void RegisterPaymentScreens(ScreenRegistry& registry) {
  registry.AddScreen(
      {"Payment Methods Setup", &EmployeePermissions::EditPaymentMethods, "edit payment methods",
       [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
         // The pictures folder comes from the current session; the dialog's Load looks for method
         // pictures there.
         App_PaymentMethodsSetupDialog dialog(db, wcsSession::Current().ImagesFolder());
         return dialog.ShowModal(owner);
       }});
  registry.AddScreen({"Gift Certificates", &EmployeePermissions::EditGiftCards,
                      "edit gift certificates",
                      [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                        App_GiftCertificatesDialog dialog(db);
                        return dialog.ShowModal(owner);
                      }});
  registry.AddScreen({"Payment Gateway Account Setup", &EmployeePermissions::EditPaymentGateway,
                      "edit the payment gateway account",
                      [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                        App_PaymentGatewaySetupDialog dialog(db);
                        // Edit returns a bool, which is turned into the int the registry expects.
                        return dialog.Edit(owner) ? 1 : 0;
                      }});
  // This is the only screen here given a group, kAdmin. It gets the shared gateway helper and
  // OrderPayment::RecordApproval, so CheckStatus can record an approval the gateway reports.
  registry.AddScreen({"Payment History", &EmployeePermissions::EditPayments, "edit payments",
                      [](wcsDatabase& db, wcsComponent* owner, const std::string&) {
                        App_PaymentHistoryDialog dialog(db, wcsPaymentGatewayHelper::Instance(),
                                                        &OrderPayment::RecordApproval);
                        return dialog.ShowModal(owner);
                      },
                      ScreenGroup::kAdmin});
}
