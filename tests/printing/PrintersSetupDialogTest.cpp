// "Printer Setup": the three roles' printers, fonts, margins and ports are
// shown from "wcsPrinters.dat" and written back to it.
#include <gtest/gtest.h>

#include "printing/PrintersSetupDialog.h"
#include "support/HeadlessTest.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// File names the printer file inside a temporary folder made fresh for each test, so the dialog
// starts with no file at all.
class PrintersSetupTest : public HeadlessTest {
 protected:
  std::string File() const { return folder.File("wcsPrinters.dat"); }
  TempFolder folder;
};

TEST_F(PrintersSetupTest, EachRoleKeepsItsPrinterFontMarginsAndPort) {
  // The toolkit's printer list fills the Printer combo after the two fixed entries, No Selection
  // and PDF file.
  toolkit.SetPrinterNames({"Office LaserJet", "Counter TM-T20"});
  {
    // The dialog lives in its own scope so it is gone before the saved file is read back below.
    PrintersSetupDialog dialog(File());
    HeadlessScreen screen(toolkit, dialog);
    // Every group starts from the defaults: no printer, margins of 5.
    EXPECT_EQ(screen.ChosenText("Printer: "), "No Selection");
    EXPECT_EQ(screen.FieldText("Margins-Left:"), "5");
    EXPECT_EQ(screen.FindCombo("Printer: ")->Choices(),
              (std::vector<std::string>{"No Selection", "PDF file", "Office LaserJet",
                                        "Counter TM-T20"}));
    EXPECT_EQ(screen.FindButton("Is Active"), nullptr);  // not for reports
    // Every tab uses the same captions, so each action applies to the tab currently shown. The
    // reports tab is shown first.
    screen.Choose("Printer: ", "Office LaserJet");

    ASSERT_TRUE(screen.ShowTab("Settings for Customer Receipts"));
    screen.Choose("Printer: ", "Counter TM-T20");
    // The font comes from the toolkit's chooser, which must be set up before Select Font is
    // clicked.
    toolkit.SetFontChoice("DejaVu Sans Mono", 8);
    screen.Click("Select Font");
    EXPECT_EQ(screen.FieldText("Font Name:"), "DejaVu Sans Mono");
    EXPECT_EQ(screen.FieldText("Font Size:"), "8");
    screen.Type("Margins-Left:", "2");
    screen.Type("Right:", "3");
    screen.Choose("Port:", "COM1");
    screen.SetChecked("Is Receipt Printer", true);
    screen.SetChecked("Is Active", true);

    ASSERT_TRUE(screen.ShowTab("Settings for Kitchen Printouts"));
    screen.Choose("Printer: ", "PDF file");
    screen.Click("Save");
    EXPECT_TRUE(dialog.IsEnded());
  }
  EXPECT_EQ(GetReportPrinter(File()).printerName, "Office LaserJet");
  const PrinterRecord receipt = GetReceiptPrinter(File());
  EXPECT_EQ(receipt.printerName, "Counter TM-T20");
  EXPECT_EQ(receipt.fontName, "DejaVu Sans Mono");
  EXPECT_EQ(receipt.fontSize, 8);
  EXPECT_EQ(receipt.marginLeft, 2);
  // Top was never typed, so it keeps the default 5.
  EXPECT_EQ(receipt.marginTop, 5);
  EXPECT_EQ(receipt.marginRight, 3);
  EXPECT_EQ(receipt.port, "COM1");
  EXPECT_TRUE(receipt.isReceiptPrinter);
  EXPECT_TRUE(receipt.isActive);
  EXPECT_EQ(GetKitchenPrinter(File()).printerName, kPdfPrinterName);

  // Opened again: what was saved shows; a printer since removed stays.
  toolkit.SetPrinterNames({});
  PrintersSetupDialog again(File());
  HeadlessScreen screen(toolkit, again);
  ASSERT_TRUE(screen.ShowTab("Settings for Customer Receipts"));
  EXPECT_EQ(screen.ChosenText("Printer: "), "Counter TM-T20");
  EXPECT_EQ(screen.FieldText("Margins-Left:"), "2");
  EXPECT_EQ(screen.ChosenText("Port:"), "COM1");
  screen.Click("Cancel");
}

TEST_F(PrintersSetupTest, UnusableFiguresAndAnUnwritableFileAreRefused) {
  struct Case {
    const char* field;
    const char* typed;
    const char* said;
  } cases[] = {
      {"Top:", "50",
       "Settings for Back-office Reports: each margin must be a whole percentage "
       "from 0 to 45"},
      {"Bottom:", "2.5",
       "Settings for Back-office Reports: each margin must be a whole "
       "percentage from 0 to 45"},
      {"Font Size:", "big",
       "Settings for Back-office Reports: the font size must be a number of "
       "points from 1 to 200"},
  };
  // Save checks the figures before writing anything. On a bad figure the dialog stays open, and
  // the last message, prefixed by the dialog title, names the tab at fault.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    PrintersSetupDialog dialog(File());
    HeadlessScreen screen(toolkit, dialog);
    screen.Type(c.field, c.typed);
    screen.Click("Save");
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(Texts().back(), std::string("Printer Setup | ") + c.said);
    screen.Click("Cancel");
  }
  // A path in a missing folder gives two messages, the save routine's own error and then the
  // dialog's summary, and the dialog stays open.
  PrintersSetupDialog dialog(folder.File("no-such-folder/wcsPrinters.dat"));
  HeadlessScreen screen(toolkit, dialog);
  screen.Click("Save");
  EXPECT_FALSE(dialog.IsEnded());
  const std::vector<std::string> said = Texts();
  EXPECT_EQ(std::vector<std::string>(said.end() - 2, said.end()),
            (std::vector<std::string>{"wcsPrinter.savePrinters | Error opening printer file",
                                      "Printer Setup | Error saving printer settings"}));
  screen.Click("Cancel");
}

}  // namespace
