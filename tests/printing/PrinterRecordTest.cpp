// The printer assignments file: what is written reads back, every field at
// its documented place, and a damaged file gives the defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Text.h"
#include "printing/wcsPrinterRecordManager.h"
#include "support/HeadlessTest.h"

namespace {

// Every field is set away from its default, and the name is not pure ASCII, so each field's
// position in the record can be checked.
PrinterRecord Receipt() {
  PrinterRecord r;
  r.printerName = "EPSON TM-T88V Récu";
  r.isActive = true;
  r.isReceiptPrinter = true;
  r.role = kReceiptPrinterRole;
  r.fontName = "DejaVu Sans Mono";
  r.fontSize = 9.5;
  r.port = "COM1";
  r.marginLeft = 2;
  r.marginTop = 0;
  r.marginRight = 3;
  r.marginBottom = 10;
  return r;
}

TEST(PrinterRecordTest, ARecordSitsInItsDocumentedPlaces) {
  // A record is a fixed 1720 bytes. The UTF-16 name takes 1024 bytes, then come three flag
  // characters four bytes apart, a four-byte little-endian role at 1036, 60 bytes of font name,
  // and 100 bytes of port. An eight-byte font size sits at 1200, and the margins follow as UTF-16
  // text from 1208 to the end.
  const std::string bytes = wcsPrinterRecordManager::Compose(Receipt());
  ASSERT_EQ(bytes.size(), 1720u);
  EXPECT_EQ(text::FromUtf16Le(bytes.substr(0, 1024)), "EPSON TM-T88V Récu");
  EXPECT_EQ(bytes.substr(0, 4), std::string("E\0P\0", 4));  // UTF-16, little-endian
  EXPECT_EQ(bytes[1024], 'Y');
  EXPECT_EQ(bytes[1028], 'Y');
  EXPECT_EQ(bytes[1032], 'N');
  EXPECT_EQ(bytes.substr(1036, 4), std::string("\x0b\0\0\0", 4));  // role 11
  EXPECT_EQ(text::FromUtf16Le(bytes.substr(1040, 60)), "DejaVu Sans Mono");
  EXPECT_EQ(text::FromUtf16Le(bytes.substr(1100, 100)), "COM1");
  EXPECT_EQ(bytes.substr(1200, 8), std::string("\0\0\0\0\0\0\x23\x40", 8));  // 9.5
  EXPECT_EQ(text::FromUtf16Le(bytes.substr(1208)), "2|0|3|10");
  // No printer chosen is stored as NOSELECTION and reads back as none.
  PrinterRecord none;
  none.role = kKitchenPrinterRole;
  const std::string empty = wcsPrinterRecordManager::Compose(none);
  EXPECT_EQ(text::FromUtf16Le(empty.substr(0, 1024)), "NOSELECTION");
  EXPECT_EQ(wcsPrinterRecordManager::Read(empty).printerName, "");
  EXPECT_EQ(text::FromUtf16Le(empty.substr(1208)), "5|5|5|5");
}

TEST(PrinterRecordTest, TheFileReadsBackWhatWasWrittenAndEachRoleFindsItsPrinter) {
  TempFolder folder;
  const std::string path = folder.File("wcsPrinters.dat");
  // No file: every role has the defaults.
  for (const PrinterRecord& r : {GetReportPrinter(path), GetReceiptPrinter(path)}) {
    EXPECT_EQ(r.printerName, "");
    EXPECT_EQ(r.marginLeft + r.marginTop + r.marginRight + r.marginBottom, 20);
    EXPECT_EQ(r.fontSize, 0);
  }
  EXPECT_EQ(GetKitchenPrinter(path).role, kKitchenPrinterRole);

  PrinterRecord reports;
  reports.role = kReportPrinterRole;
  reports.printerName = "Office Laser";
  PrinterRecord kitchen;
  kitchen.role = kKitchenPrinterRole;
  std::string error;
  wcsPrinterRecordManager file(path);
  ASSERT_TRUE(file.Save({reports, Receipt(), kitchen}, error)) << error;
  // The file is a four-byte count followed by one fixed-size record per entry: 4 + 3 × 1720 = 5164
  // bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 4u + 3 * 1720);
  const PrinterRecord back = GetReceiptPrinter(path);
  EXPECT_EQ(back.printerName, "EPSON TM-T88V Récu");
  EXPECT_TRUE(back.isActive);
  EXPECT_TRUE(back.isReceiptPrinter);
  EXPECT_FALSE(back.thirdFlag);
  EXPECT_EQ(back.fontName, "DejaVu Sans Mono");
  EXPECT_EQ(back.fontSize, 9.5);
  EXPECT_EQ(back.port, "COM1");
  EXPECT_EQ(back.marginLeft, 2);
  EXPECT_EQ(back.marginTop, 0);
  EXPECT_EQ(back.marginRight, 3);
  EXPECT_EQ(back.marginBottom, 10);
  EXPECT_EQ(GetReportPrinter(path).printerName, "Office Laser");
  EXPECT_EQ(GetKitchenPrinter(path).printerName, "");
  // Saved again with fewer records, the count says how many there are.
  ASSERT_TRUE(file.Save({Receipt()}, error)) << error;
  EXPECT_EQ(file.Load().size(), 1u);
  EXPECT_EQ(GetReportPrinter(path).printerName, "");
}

TEST(PrinterRecordTest, ADamagedFileGivesTheDefaults) {
  TempFolder folder;
  const std::string path = folder.File("wcsPrinters.dat");
  // A valid one-record file, a count of 1 followed by the record, which the cases below cut short
  // or corrupt.
  std::string good = std::string("\x01\0\0\0", 4) + wcsPrinterRecordManager::Compose(Receipt());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"shorter than its count", good.substr(0, 900)},
      {"a count out of reason", std::string("\xff\xff\xff\x7f", 4) + good.substr(4)},
      {"garbage", std::string(3000, '\xfe')},
  };
  // Each damaged form is written fresh, and every one reads back as the default name and margins
  // of 5 instead of an error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.bytes);
    EXPECT_EQ(GetReceiptPrinter(path).printerName, "");
    EXPECT_EQ(GetReceiptPrinter(path).marginLeft, 5);
  }
  // Texts without their terminating zero and margins that are not numbers
  // read as far as they go.
  std::string record = wcsPrinterRecordManager::Compose(Receipt());
  // The whole name field is filled with A characters so that no terminating zero remains. The read
  // stops at the field's end, giving 512 characters.
  for (size_t i = 0; i < 1024; i += 2) record.replace(i, 2, std::string("A\0", 2));
  // Only the first two margins are unreadable. They read as the default 5, while the third keeps
  // its stored 3.
  record.replace(1208, 8, text::ToUtf16Le("x|y|", 10));  // "x|y|3|10"
  WriteFile(path, std::string("\x01\0\0\0", 4) + record);
  const PrinterRecord read = GetReceiptPrinter(path);
  EXPECT_EQ(read.printerName, std::string(512, 'A'));
  EXPECT_EQ(read.marginLeft, 5);
  EXPECT_EQ(read.marginTop, 5);
  EXPECT_EQ(read.marginRight, 3);
  EXPECT_EQ(read.fontName, "DejaVu Sans Mono");
}

TEST(PrinterRecordTest, AFileThatCannotBeWrittenSaysSo) {
  TempFolder folder;
  std::string error;
  // A folder that does not exist makes the open fail, and Save reports this through its error
  // text.
  EXPECT_FALSE(
      wcsPrinterRecordManager(folder.File("missing/wcsPrinters.dat")).Save({Receipt()}, error));
  EXPECT_EQ(error, "Error opening printer file");
}

TEST(Utf16Test, TextGoesToUtf16AndBack) {
  // One round trip includes a character outside the basic plane, which UTF-16 stores as a
  // surrogate pair.
  for (const char* s : {"", "plain", "Récu €5", "𝄞 clef", "日本語"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(text::FromUtf16Le(text::ToUtf16Le(s, 100)), s);
  }
  // The limit counts UTF-16 units, three here, not bytes or characters.
  EXPECT_EQ(text::ToUtf16Le("abcdef", 3), std::string("a\0b\0c\0", 6));
  EXPECT_EQ(text::ToUtf16Le("a𝄞", 2), std::string("a\0", 2));  // a pair is never cut
  // An invalid UTF-8 byte and a lone surrogate each come back as the same three-byte sequence, and
  // the 'a' after them is kept.
  EXPECT_EQ(text::FromUtf16Le(text::ToUtf16Le("\xff"
                                              "a",
                                              10)),
            "\xef\xbf\xbd"
            "a");
  EXPECT_EQ(text::FromUtf16Le(std::string("\x00\xd8"
                                          "a\0",
                                          4)),
            "\xef\xbf\xbd"
            "a");
}

}  // namespace
