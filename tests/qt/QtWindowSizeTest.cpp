// Every window fits a 1024 by 768 touch screen with room for its title bar
// and borders: its content never needs more, so the backend can always fit
// it to the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramScreens.h"
#include "cash/App_CashDrawerSetupDialog.h"
#include "cash/App_CashTips.h"
#include "cash/App_CloseCashierShiftDialog.h"
#include "cash/App_StartCashierShiftDialog.h"
#include "cash/CurrencyDenominationsSetupDialog.h"
#include "db/wcsDatabase.h"
#include "model/UpgradeSchema.h"
#include "payments/App_CreditCardInfoDialog.h"
#include "payments/App_CreditCardScannerReaderDialog.h"
#include "payments/App_GiftCertificate.h"
#include "payments/App_GiftCertificatesDialog.h"
#include "payments/App_OrderPaymentsDialog.h"
#include "payments/App_OverPaymentAllocationDialog.h"
#include "payments/App_PaymentDialog.h"
#include "payments/App_PaymentGatewaySetupDialog.h"
#include "payments/App_PaymentHistoryDialog.h"
#include "payments/App_PaymentMethodsSetupDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "printing/PrintersSetupDialog.h"
#include "qt/QtTestToolkit.h"
#include "restaurant/App_ModifierSelectionDialog.h"
#include "support/HeadlessTest.h"
#include "support/TemplateDatabase.h"
#include "ui/qt/QtToolkit.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsWindow.h"

namespace {

// The screen less the title bar and borders a window manager adds.
const QSize kRoom(1024 - 16, 768 - 48);

// The least size a window's content allows.
QSize LeastSize(QWidget& window) {
  window.ensurePolished();
  if (window.layout()) window.layout()->activate();
  return window.minimumSizeHint().expandedTo(window.minimumSize());
}

std::string Describe(const std::string& title, QSize size) {
  return title + " " + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

class WindowSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::OpenUpgraded(db, folder.File("shop.db")));
    wcsToolkit::SetCurrent(&Toolkit());
  }
  void TearDown() override { wcsToolkit::SetCurrent(nullptr); }

  // Realizes the window as the backend shows it and notes its least size;
  // a window that does not fit is added to `tooBig`. With
  // $ZADIVIDORERAV_SCREENSHOTS set, its picture is kept there to look at.
  void Measure(wcsWindowBase& window) {
    QWidget* widget = Toolkit().Realize(window, nullptr);
    const QSize least = LeastSize(*widget);
    Toolkit().Unrealize(window);
    delete widget;
    Note(window.Title(), least);
    const char* pictures = std::getenv("ZADIVIDORERAV_SCREENSHOTS");
    if (pictures && *pictures) {
      EXPECT_TRUE(Toolkit().Capture(window, ScreenshotFile(pictures, window.Title() + ".png")));
    }
  }
  void Note(const std::string& title, QSize least) {
    std::cout << "  " << Describe(title, least) << "\n";
    if (least.width() > kRoom.width() || least.height() > kRoom.height()) {
      tooBig.push_back(Describe(title, least));
    }
  }

  TempFolder folder;
  wcsDatabase db;
  const CashUser cashier{"mary", "E1"};
  std::vector<std::string> tooBig;
};

TEST_F(WindowSizeTest, TheShiftAndCashWindowsFit) {
  const std::vector<std::function<std::unique_ptr<wcsDialog>()>> windows = {
      [&] { return std::make_unique<App_StartCashierShiftDialog>(db, cashier); },
      [&] { return std::make_unique<App_CloseCashierShiftDialog>(db, cashier); },
      [&] { return std::make_unique<App_CashDrawerSetupDialog>(cashier); },
      [&] { return std::make_unique<CurrencyDenominationsSetupDialog>(db); },
      [&] { return std::make_unique<App_CashTipEntryDialog>(db, cashier); },
      [&] { return std::make_unique<App_CashTipsDialog>(db, cashier); },
  };
  for (const auto& make : windows) {
    std::unique_ptr<wcsDialog> window = make();
    Measure(*window);
  }
  EXPECT_TRUE(tooBig.empty()) << ::testing::PrintToString(tooBig);
}

// The windows of the other parts of the program that are made directly.
TEST_F(WindowSizeTest, ThePaymentPrintingAndToolkitWindowsFit) {
  wcsPaymentGatewayHelper gateway;
  PaymentRequest payment;
  payment.balance = 120;
  payment.employeeId = cashier.id;
  PaymentsRequest payments;
  payments.totalDue = 120;
  payments.employeeId = cashier.id;
  const std::vector<std::function<std::unique_ptr<wcsDialog>()>> windows = {
      [&] { return std::make_unique<App_CreditCardInfoDialog>(); },
      [&] { return std::make_unique<App_CreditCardScannerReaderDialog>(); },
      [&] { return std::make_unique<App_GiftCertificatesDialog>(db); },
      [&] { return std::make_unique<App_GiftCertificate>(db, "", "Ann Lee", cashier.id); },
      [&] { return std::make_unique<App_OrderPaymentsDialog>(db, gateway, payments); },
      [&] { return std::make_unique<App_OverPaymentAllocationDialog>(db, 100, 120); },
      [&] { return std::make_unique<App_PaymentDialog>(db, gateway, payment); },
      [&] { return std::make_unique<App_PaymentGatewaySetupDialog>(db); },
      [&] { return std::make_unique<App_PaymentHistoryDialog>(db, gateway); },
      [&] { return std::make_unique<App_PaymentMethodsSetupDialog>(db, ImagesFolder()); },
      [&] { return std::make_unique<PrintersSetupDialog>(folder.File("wcsPrinters.dat")); },
      [&] { return std::make_unique<App_ModifierSelectionDialog>(db, "Gold Ring"); },
      [&] { return std::make_unique<wcsNumberPad>("Quantity", "Quantity:", "1"); },
      [&] {
        return std::make_unique<wcsRecordSelector>(
            "Select Customer", std::vector<std::string>{"Name", "Telephone", "E-Mail"});
      },
  };
  for (const auto& make : windows) {
    std::unique_ptr<wcsDialog> window = make();
    Measure(*window);
  }
  EXPECT_TRUE(tooBig.empty()) << ::testing::PrintToString(tooBig);
}

// The screens of "Settings" and of the "Admin" page, each opened as the
// manager opens it: every window that shows (and any message it starts with) is measured
// and closed again.
TEST_F(WindowSizeTest, EveryMaintenanceScreenFits) {
  std::vector<std::string> seen;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    seen.push_back(dialog->windowTitle().toStdString());
    Note(seen.back(), LeastSize(*dialog));
    dialog->done(0);
  });
  closer.start();
  for (ScreenGroup group : {ScreenGroup::kSettings, ScreenGroup::kAdmin}) {
    for (const ScreenEntry* entry : ProgramScreens().Screens(group)) {
      SCOPED_TRACE(entry->title);
      const size_t before = seen.size();
      entry->open(db, nullptr, "");
      EXPECT_GT(seen.size(), before) << "no window showed";
    }
  }
  closer.stop();
  EXPECT_TRUE(tooBig.empty()) << ::testing::PrintToString(tooBig);
}

}  // namespace
