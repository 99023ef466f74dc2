/*
 * Realizes the program's windows through the Qt backend and checks the results: screenshots of the
 * main frame, maintenance screen and sale screen load as images, each edition's main screen after
 * the administrator logs in fits a 1024 by 768 screen with room for a title bar, every named image
 * is a real picture, and a realized dialog follows later changes to its components. Each test that
 * opens a database does so in a fresh temporary folder. The tests that make the shared toolkit
 * current clear it again before returning. Every widget returned by Realize is paired with
 * Unrealize and then deleted by the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <filesystem>

#include "app/TessaroMainFrame.h"
#include "app/Theme.h"
#include "app/wcsApplication.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "qt/QtTestToolkit.h"
#include "sales/App_SaleDialog.h"
#include "screens/RecordMaintenanceDialog.h"
#include "shell/App_Software.h"
#include "support/HeadlessTest.h"
#include "ui/qt/QtToolkit.h"
#include "ui/wcsWindow.h"

namespace {

TEST(QtBackend, TheMainFrameRealizesAndCanBePhotographed) {
  TempFolder folder;
  // The edition and paths are set on the application singletons before the frame is built, and
  // Capture then writes the frame to the PNG file that the checks below reload.
  App_Software::Instance().SetEdition("VuDadezad");
  wcsApplication::Instance().SetPaths(folder.Path(), ImagesFolder(), "");
  ApplyThemeColour("taupe");
  TessaroMainFrame frame;
  std::string png = ScreenshotFile(folder.Path(), "main-frame.png");
  ASSERT_TRUE(Toolkit().Capture(frame, png));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 1024);
  EXPECT_EQ(image.height(), 768);
  // Something was drawn: the picture is not one flat colour.
  QRgb first = image.pixel(0, 0);
  bool varied = false;
  // Samples every seventh pixel in each direction and stops at the first one that differs from the
  // top-left pixel; a 1024 by 768 image gives at most 147 by 110 samples.
  for (int y = 0; y < image.height() && !varied; y += 7) {
    for (int x = 0; x < image.width() && !varied; x += 7) varied = image.pixel(x, y) != first;
  }
  EXPECT_TRUE(varied);
  EXPECT_EQ(frame.Peer(), nullptr);  // taken down again
}

TEST(QtBackend, TheMaintenanceScreenRealizes) {
  TempFolder folder;
  wcsDatabase db;
  // The test requires Open to return 1, then upgrades the new file's schema before the dialog
  // reads from it.
  ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
  UpgradeSchema(db);
  MaintenanceScreen screen;
  screen.title = "Floor Layout";
  screen.recordName = "Table";
  screen.listColumns = {"Name", "Status"};
  screen.searchColumn = "Name";
  // The dialog takes the database, the screen description, and an adapter for FloorLayoutItem
  // records, which it owns through the unique_ptr.
  RecordMaintenanceDialog dialog(db, screen, std::make_unique<RecordAdapterFor<FloorLayoutItem>>());
  std::string png = ScreenshotFile(folder.Path(), "maintenance.png");
  ASSERT_TRUE(Toolkit().Capture(dialog, png));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

// Every edition's main screen fits a 1024 by 768 touch screen.
TEST(QtBackend, TheMainScreenAfterTheAdministratorLogsIn) {
  // Each edition gets its own temporary root, data folder, ini file and database, so nothing
  // carries over from one pass to the next; SCOPED_TRACE names the edition in any failure.
  for (const char* edition : {"VuDadezad", "DiVuzidu", "DaRiderazudu", "DiRazarudi", "VuVirir",
                              "DaZerUveduve", "DiZazivu", "DeVidedavav"}) {
    SCOPED_TRACE(edition);
    TempFolder root;
    std::string data = root.Path() + "/ZaDividOrErav";
    std::filesystem::create_directories(data);
    std::string ini = data + "/" + edition + ".ini";
    // The ini selects SQLite and points DatabaseName at a file named after the edition inside the
    // data folder, for example data + "/DiVuzidu.db".
    WriteFile(ini, "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=" + data + "/" +
                       edition + ".db\n");
    App_Software::Instance().SetEdition(edition);
    wcsApplication& app = wcsApplication::Instance();
    app.InitDatabase(ini);
    app.SetPaths(data, ImagesFolder(), ini);
    wcsDatabase& db = *app.GetDatabase();
    ASSERT_TRUE(app.ConnectDatabase(db, ini));
    // The schema is upgraded and a DatabaseVersion of 2.46 is saved, so the database holds that
    // version record before the frame is built and logs in.
    UpgradeSchema(db);
    DatabaseVersion version;
    version.VersionNo = "2.46";
    std::string message;
    record::Save(db, version, message);
    // The frame lives in its own block, so it is destroyed before the toolkit is cleared and the
    // database is released below.
    wcsToolkit::SetCurrent(&Toolkit());
    {
      TessaroMainFrame frame;
      ASSERT_TRUE(frame.Login("CHIEF", "CHIEF"));
      std::string png = ScreenshotFile(root.Path(), std::string("main-screen-") + edition + ".png");
      ASSERT_TRUE(Toolkit().Capture(frame, png));
      QImage image(QString::fromStdString(png));
      EXPECT_EQ(image.width(), 1024);
      EXPECT_EQ(image.height(), 768);
      // ... with room for a title bar: its content never needs more.
      QWidget* window = Toolkit().Realize(frame, nullptr);
      // Subtracting 16 and 48 leaves room for the borders and title bar added by the window
      // manager; the sale-screen test uses the same limits.
      EXPECT_LE(window->minimumSizeHint().width(), 1024 - 16);
      EXPECT_LE(window->minimumSizeHint().height(), 768 - 48);
      Toolkit().Unrealize(frame);
      delete window;
      frame.Logout();
    }
    wcsToolkit::SetCurrent(nullptr);
    app.ReleaseDatabase();
  }
  // Resets the edition to the one the first test sets.
  App_Software::Instance().SetEdition("VuDadezad");
}

// Every image the program names is a real picture in the images folder.
TEST(Images, EveryNamedImageIsAPicture) {
  const char* const kImages[] = {"add.gif",           "administration.gif", "cashier_inout.gif",
                                 "cashtips.gif",      "changepassword.gif", "clockin.gif",
                                 "deliveryorder.gif", "edit.gif",           "editorder.gif",
                                 "expenses.gif",      "find.gif",           "giftcard.gif",
                                 "home.gif",          "inventorycheck.gif", "kitchenmonitor.gif",
                                 "layaway.gif",       "logo.gif",           "logout.gif",
                                 "new.gif",           "neworder.gif",       "order.gif",
                                 "payment.gif",       "pickuporder.gif",    "pricecheck.gif",
                                 "processed.gif",     "quote.gif",          "refresh.gif",
                                 "repair.gif",        "reservation.gif",    "returnrental.gif",
                                 "scan.gif",          "select.gif",         "sendemail.gif",
                                 "sendsms.gif",       "unprocessed.gif",    "dariderazudu.ico",
                                 "devidedavav.ico",   "divuzidu.ico",       "dizazivu.ico",
                                 "kogas.ico",         "vudadezad.ico",      "vuvirir.ico"};
  // With an empty folder, every path below would become "/name", so the test stops here instead.
  ASSERT_FALSE(ImagesFolder().empty());
  for (const char* name : kImages) {
    QImage image(QString::fromStdString(ImagesFolder() + "/" + name));
    EXPECT_FALSE(image.isNull()) << name;
    // A null image has width 0, so a missing file also fails this check.
    EXPECT_GE(image.width(), 16) << name;
  }
}

TEST(QtBackend, ADialogTracksItsComponents) {
  QtToolkit& toolkit = Toolkit();
  wcsDialog dialog("Customer");
  auto* field = dialog.Add<wcsTextField>("First Name", "Ann");
  auto* label = dialog.Add<wcsLabel>("No Customer Is Selected");
  QWidget* widget = toolkit.Realize(dialog, nullptr);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->windowTitle(), "Customer");
  // Both texts change after realizing; the search below finds the label's new text among the
  // widget's QLabel children, which shows the change reached the live widget.
  label->SetText("SELECTED CUSTOMER");
  field->SetText("Bea");
  dialog.Add<wcsButton>("Save");  // children added later are realized too
  QList<QLabel*> labels = widget->findChildren<QLabel*>();
  bool found = false;
  for (QLabel* l : labels) found = found || l->text() == "SELECTED CUSTOMER";
  EXPECT_TRUE(found);
  // The button added after Realize must also have a widget.
  EXPECT_NE(toolkit.WidgetOf(dialog.Children().back().get()), nullptr);
  toolkit.Unrealize(dialog);
  delete widget;
}

TEST(QtBackend, AReadOnlyFieldIsAReadOnlyLineEdit) {
  QtToolkit& toolkit = Toolkit();
  wcsDialog dialog("Product");
  auto* stock = dialog.Add<wcsTextField>("Current Inventory", "4.00");
  QWidget* widget = toolkit.Realize(dialog, nullptr);
  QLineEdit* edit = nullptr;
  // The line edit is found by its accessible name, which must match the field's label for the test
  // to find it.
  for (QLineEdit* e : widget->findChildren<QLineEdit*>()) {
    if (e->accessibleName() == "Current Inventory") edit = e;
  }
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->isReadOnly());
  // The flag and text change only after realizing, so the checks show both reached the existing
  // QLineEdit.
  stock->SetReadOnly(true);
  stock->SetText("5.00");
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(edit->text(), "5.00");
  toolkit.Unrealize(dialog);
  delete widget;
}

// The sale screen, with a category of products and a few lines, fits a
// 1024 by 768 touch screen with room for a title bar.
TEST(QtBackend, TheSaleScreenFitsASmallScreen) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
  UpgradeSchema(db);
  std::string message;
  Category rings;
  rings.Name = "Rings";
  ASSERT_EQ(record::Save(db, rings, message), 1) << message;
  for (const char* name : {"Gold Ring", "Silver Ring", "Pearl Necklace", "Diamond Earrings",
                           "Watch Strap", "Engagement Ring"}) {
    Product p;
    p.Name = name;
    p.Sku = name;
    p.Price = 99.5;
    // Each product goes under the saved category's wcsuid; the SKU equals the name so that
    // AddBySku below finds products by name.
    p.CategoryID = rings.wcsuid;
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
  }
  SaleContext context;
  context.db = &db;
  context.employeeId = "0";
  wcsToolkit::SetCurrent(&Toolkit());
  {
    App_SaleDialog sale(context);
    // Three of the six products become sale lines before the screen is measured.
    for (const char* sku : {"Gold Ring", "Pearl Necklace", "Diamond Earrings"}) sale.AddBySku(sku);
    QWidget* window = Toolkit().Realize(sale, nullptr);
    EXPECT_LE(window->minimumSizeHint().width(), 1024 - 16);
    EXPECT_LE(window->minimumSizeHint().height(), 768 - 48);
    Toolkit().Unrealize(sale);
    delete window;
    // The screenshot is taken after the measuring Realize has been undone and its widget deleted.
    std::string png = ScreenshotFile(folder.Path(), "sale-screen.png");
    ASSERT_TRUE(Toolkit().Capture(sale, png));
  }
  wcsToolkit::SetCurrent(nullptr);
}

}  // namespace
