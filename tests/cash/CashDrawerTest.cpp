// The cash drawer: its settings file, its kick codes, opening it on a port
// or through the receipt printer, its log, and its setup screen.
#include <gtest/gtest.h>

#include "cash/App_CashDrawerSetupDialog.h"
#include "cash/CashDrawer.h"
#include "platform/Folders.h"
#include "platform/Ports.h"
#include "platform/Text.h"
#include "printing/wcsPrinterRecordManager.h"
#include "support/HeadlessTest.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// Points the cash folder, the printers file and the COM2 device at a temporary folder, so opening
// the drawer writes its bytes to a plain file the test can read.
class CashDrawerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetCashFolder(folder.Path());
    SetPrintersFile(folder.File("wcsPrinters.dat"));
    ports::SetDevicePath("COM2", folder.File("com2"));
  }
  void TearDown() override {
    // Undoes the SetUp mappings before the base teardown runs.
    ports::SetDevicePath("COM2", "");
    SetCashFolder("");
    HeadlessTest::TearDown();
  }
  std::string Log() const {
    // Nothing is logged on a failed opening, so the log file may be absent; that reads as "".
    return folders::FileExists(DrawerLogFile()) ? ReadFile(DrawerLogFile()) : "";
  }
  static CashDrawerSettings OnCom2() {
    CashDrawerSettings s;
    s.port = "COM2";
    s.codes = "27,112,0,25,250";
    return s;
  }

  TempFolder folder;
  // The fixed clock makes the time stamped into the log and the printed page the same on every
  // run.
  FixedClock clock{{2026, 12, 13, 10, 0, 5, 0}};
  const CashUser mary{"Mary Fox", "E1"};
};

// The record is 898 bytes. Byte 0 flags the receipt printer. The port takes bytes 2..101 and the
// port type takes 102..201, each as UTF-16LE. The codes take bytes 202..801. Byte 862 flags
// opening when paid and byte 864 flags showing the button. Bytes 866..897 are 32 zero bytes.
TEST_F(CashDrawerTest, TheSettingsRecordSitsInItsDocumentedPlaces) {
  CashDrawerSettings s = OnCom2();
  s.portType = "USB Port";
  s.showButton = true;
  const std::string record = s.Compose();
  ASSERT_EQ(record.size(), 898u);
  EXPECT_EQ(record[0], 'N');
  EXPECT_EQ(text::FromUtf16Le(record.substr(2, 100)), "COM2");
  // UTF-16LE stores each ASCII letter followed by a zero byte.
  EXPECT_EQ(record.substr(2, 4), std::string("C\0O\0", 4));
  EXPECT_EQ(text::FromUtf16Le(record.substr(102, 100)), "USB Port");
  EXPECT_EQ(text::FromUtf16Le(record.substr(202, 600)), "27,112,0,25,250");
  EXPECT_EQ(record[862], 'N');
  EXPECT_EQ(record[864], 'Y');
  EXPECT_EQ(record.substr(866), std::string(32, '\0'));
  CashDrawerSettings back;
  ASSERT_TRUE(CashDrawerSettings::Read(record, back));
  EXPECT_EQ(back.port, "COM2");
  EXPECT_EQ(back.portType, "USB Port");
  EXPECT_EQ(back.codes, "27,112,0,25,250");
  EXPECT_FALSE(back.onReceiptPrinter);
  EXPECT_FALSE(back.openWhenPaid);
  EXPECT_TRUE(back.showButton);
  // The flags at 862 and 864 are true unless 'N'; the one at 0 only when 'Y'.
  std::string odd = record;
  // A lowercase 'y' at 0 still reads false, and a zero byte at 862 reads true.
  odd[0] = 'y';
  odd[862] = '\0';
  ASSERT_TRUE(CashDrawerSettings::Read(odd, back));
  EXPECT_FALSE(back.onReceiptPrinter);
  EXPECT_TRUE(back.openWhenPaid);
  // A record one byte short is refused.
  EXPECT_FALSE(CashDrawerSettings::Read(record.substr(0, 897), back));
  // Through the file and back.
  ASSERT_TRUE(WriteCashDrawerSettings(s));
  // The file holds exactly the composed record and nothing else.
  EXPECT_EQ(ReadFile(DrawerFile()), record);
  ASSERT_TRUE(ReadCashDrawerSettings(back));
  EXPECT_EQ(back.codes, s.codes);
}

// Codes are a comma list of decimal bytes, and each 0..255 value becomes one byte. Spaces around
// items are allowed. Empty input, values above 255, signs, empty items, fractions, hex, other
// separators and a trailing comma are all refused.
TEST_F(CashDrawerTest, KickCodesAreBytes) {
  std::string bytes;
  ASSERT_TRUE(ParseKickCodes("27,112,0,25,250", bytes));
  // 27,112,0,25,250 gives the bytes 0x1B 0x70 0x00 0x19 0xFA.
  EXPECT_EQ(bytes, std::string("\x1B\x70\x00\x19\xFA", 5));
  ASSERT_TRUE(ParseKickCodes(" 7 , 255 ", bytes));
  EXPECT_EQ(bytes, std::string("\x07\xFF", 2));
  for (const char* refused : {"", "256", "-1", "27,,7", "1.5", "27;112", "0x1B", "27,112,"}) {
    EXPECT_FALSE(ParseKickCodes(refused, bytes)) << refused;
  }
}

TEST_F(CashDrawerTest, TheDrawerOnAPortGetsItsCodesAndTheLogSaysWhoAndWhy) {
  ASSERT_TRUE(WriteCashDrawerSettings(OnCom2()));
  // With no name and no reason, the log line names the signed-in user and their user number.
  ASSERT_TRUE(OpenCashDrawer("", "", mary));
  EXPECT_EQ(ReadFile(folder.File("com2")), std::string("\x1B\x70\x00\x19\xFA", 5));
  // A typed name is trimmed and replaces the user and number. The reason follows after three
  // spaces.
  ASSERT_TRUE(OpenCashDrawer("  Ann  ", "Change for a 50", mary));
  EXPECT_EQ(Log(),
            "2026-12-13T10:00:05: Cash Drawer opened by User  Mary Fox   (User#  E1)\n"
            "2026-12-13T10:00:05: Cash Drawer opened by User  Ann   REASON: Change for a 50\n");
  // A successful opening shows no message.
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CashDrawerTest, AFailedOpeningIsShownAndNeverLogged) {
  // No settings yet, then a short file.
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  // 500 bytes is shorter than the 898 a record needs, so the file reads as unset.
  WriteFile(DrawerFile(), std::string(500, 'N'));
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  // A port that cannot be written, one that is not a port, and codes that
  // are not bytes (a file edited by hand).
  CashDrawerSettings s = OnCom2();
  // The device path sits in a folder that does not exist, so the write to the port fails.
  ports::SetDevicePath("COM2", folder.File("no-such-folder/com2"));
  ASSERT_TRUE(WriteCashDrawerSettings(s));
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  // COM9 has no device mapping.
  s.port = "COM9";
  ASSERT_TRUE(WriteCashDrawerSettings(s));
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  ports::SetDevicePath("COM2", folder.File("com2"));
  s = OnCom2();
  // 300 is above 255; writing the settings directly bypasses the setup screen's check.
  s.codes = "27,300";
  ASSERT_TRUE(WriteCashDrawerSettings(s));
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  const std::string unset =
      "Database Error. | Unable to retrieve Cash Drawer settings, please make sure the cash "
      "drawer has been setup.";
  const std::string port = "Invalid port. | Unable to connect to the cash drawer port.";
  // Missing or short settings give the database message. The three port failures (unwritable,
  // unmapped, bad codes) each give the port message.
  EXPECT_EQ(Texts(), (std::vector<std::string>{unset, unset, port, port, port}));
  EXPECT_EQ(Log(), "");
  // Even after COM2 is mapped back, the bad codes stop any byte reaching it.
  EXPECT_FALSE(folders::FileExists(folder.File("com2")));
}

// Without a port, opening prints one 500 by 100 text item on the receipt printer. The log line
// then carries both the user number and the reason.
TEST_F(CashDrawerTest, TheDrawerOnTheReceiptPrinterOpensWithAPrintedPage) {
  CashDrawerSettings s;
  s.onReceiptPrinter = true;
  ASSERT_TRUE(WriteCashDrawerSettings(s));
  ASSERT_TRUE(OpenCashDrawer("", "Float check", mary));
  const auto& items = toolkit.LastPrint()->Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Cash Drawer Opened at 2026-12-13T10:00:05");
  EXPECT_EQ(items[0].rect.width, 500);
  EXPECT_EQ(items[0].rect.height, 100);
  EXPECT_EQ(Log(),
            "2026-12-13T10:00:05: Cash Drawer opened by User  Mary Fox   (User#  E1)   "
            "REASON: Float check\n");
  // A cancelled print counts as no printer handle, so the opening fails and shows the printer
  // message.
  toolkit.CancelNextPrint();
  EXPECT_FALSE(OpenCashDrawer("", "", mary));
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Printer | Unable to obtain a handle to the receipt printer."});
}

TEST_F(CashDrawerTest, TheSetupScreenWritesTheSettingsAndTestsTheDrawer) {
  {
    // The dialog starts on COM1 and Serial Port. OK checks the codes before anything is written,
    // so a bad list keeps the dialog open and leaves no settings file.
    App_CashDrawerSetupDialog dialog(mary);
    HeadlessScreen screen(toolkit, dialog);
    EXPECT_EQ(screen.ChosenText("Port: "), "COM1");
    EXPECT_EQ(screen.ChosenText("Port Type: "), "Serial Port");
    screen.Choose("Port: ", "COM2");
    const std::string codes =
        "Comma-delimited codes to open the cash drawer (Consult your cash drawer manual or "
        "manufacturer)";
    screen.Type(codes, "27,112,300");
    screen.Click("OK");
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(Texts().back(),
              "Cash Drawer Setup | The codes to open the cash drawer must be whole numbers from 0 "
              "to 255, separated by commas (ex. 27,112,0,25,250)");
    EXPECT_FALSE(folders::FileExists(DrawerFile()));
    screen.Type(codes, "27,112,0,25,250");
    // Test Connection sends the typed codes to the chosen port and logs under the dialog's user,
    // without OK.
    screen.Click("Test Connection");
    EXPECT_EQ(ReadFile(folder.File("com2")), std::string("\x1B\x70\x00\x19\xFA", 5));
    EXPECT_NE(Log().find("Mary Fox   (User#  E1)"), std::string::npos);
    // On the printer: the port's controls rest, and the printer must be set
    // to open the drawer.
    screen.SetChecked(
        "Check this box if your cash drawer is directly connected to your receipt printer (If "
        "so, no additional configuration will be required)",
        true);
    // Checking the receipt-printer box shows a reminder and disables the port choice.
    EXPECT_EQ(Texts().back(),
              "Cash Drawer Setup | Make sure your receipt printer is configured to automatically "
              "open the cash drawer. Consult your printer manual on how to do that.");
    EXPECT_FALSE(screen.FindCombo("Port: ")->IsEnabled());
    screen.SetChecked("Open the cash drawer when an invoice is fully paid and saved", true);
    screen.Click("OK");
    EXPECT_TRUE(dialog.IsEnded());
  }
  CashDrawerSettings stored;
  ASSERT_TRUE(ReadCashDrawerSettings(stored));
  EXPECT_TRUE(stored.onReceiptPrinter);
  EXPECT_TRUE(stored.openWhenPaid);
  EXPECT_FALSE(stored.showButton);
  // The port chosen before the box was checked is still stored, and the show-button flag stays
  // false.
  EXPECT_EQ(stored.port, "COM2");
  // A file that cannot be written.
  SetCashFolder(folder.File("no-such-folder"));
  // The cash folder now points into a missing folder, so saving fails, the dialog stays open and
  // must be cancelled.
  App_CashDrawerSetupDialog dialog(mary);
  HeadlessScreen screen(toolkit, dialog);
  screen.Type(
      "Comma-delimited codes to open the cash drawer (Consult your cash drawer manual or "
      "manufacturer)",
      "27");
  screen.Click("OK");
  EXPECT_EQ(Texts().back(), "Database Error | Error saving the settings.");
  screen.Click("Cancel");
}

}  // namespace
