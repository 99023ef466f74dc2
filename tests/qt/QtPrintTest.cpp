// Printing through Qt on a machine without printers: receipts go to PDF
// files in the print folder, one file per print, never over an earlier one,
// and the file holds what the receipt says.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <cstdio>
#include <filesystem>

#include "printing/CustomerReceipt.h"
#include "printing/wcsPrinter.h"
#include "qt/QtTestToolkit.h"
#include "support/HeadlessTest.h"
#include "ui/qt/QtPrintDevice.h"
#include "ui/qt/QtToolkit.h"

namespace {

// The output of a command (pdftotext, pdfinfo).
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

ReceiptDocument Sale(int lines) {
  ReceiptDocument r;
  r.header = {{"STONE JEWELS", wcsTextAlign::kCenter}};
  r.customerName = "Ann Lee";
  r.employeeName = "Mary Fox";
  r.invoiceNumber = "42";
  r.printedAt = "12/13/2026 10:30:00";
  for (int i = 0; i < lines; ++i) {
    ReceiptLine ring;
    ring.description = "Gold Ring " + std::to_string(i + 1);
    ring.quantity = 1;
    ring.unitPrice = 15;
    r.lines.push_back(ring);
  }
  r.subtotal = r.total = 15.0 * lines;
  r.paid = r.total + 5;
  r.footer = {{"Please Keep Your Receipt", wcsTextAlign::kCenter}};
  return r;
}

// Prints the receipt on "PDF file"; the file it went to.
std::string PrintToPdf(const ReceiptDocument& receipt) {
  QtPrintDevice device;
  PrinterRecord record;
  record.printerName = kPdfPrinterName;
  record.role = kReceiptPrinterRole;
  wcsPrinter printer(record, &device);
  EXPECT_TRUE(printer.Start("Receipt " + receipt.invoiceNumber));
  EXPECT_TRUE(LayOutCustomerReceipt(printer, receipt));
  EXPECT_TRUE(printer.Finish());
  return printer.WrittenTo();
}

TEST(QtPrint, AReceiptPrintedToPdfHoldsItsTotalsAndNeverOverwritesAnEarlierOne) {
  Toolkit();
  TempFolder folder;
  const std::string receipts = folder.File("receipts");
  wcsToolkit::SetPrintFolder(receipts);

  const std::string first = PrintToPdf(Sale(1));
  EXPECT_EQ(first, receipts + "/Receipt 42.pdf");
  const std::string text = Output("pdftotext -layout '" + first + "' -");
  for (const char* shown :
       {"STONE JEWELS", "Invoice#: 42", "Gold Ring 1", "Subtotal:", "Total:", "15.00",
        "Payment:", "20.00", "Change Amount:", "5.00", "Please Keep Your Receipt"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  // A receipt roll's width: 80 mm.
  EXPECT_NE(Output("pdfinfo '" + first + "'").find("Page size:       227 x 842 pts"),
            std::string::npos);

  // The same receipt again: a file of its own.
  const std::string second = PrintToPdf(Sale(1));
  EXPECT_EQ(second, receipts + "/Receipt 42 (2).pdf");
  EXPECT_NE(Output("pdftotext '" + first + "' -").find("Change Amount:"), std::string::npos);

  // A long sale goes on over further pages, its totals and footer whole.
  const std::string longer = PrintToPdf(Sale(120));
  EXPECT_NE(Output("pdfinfo '" + longer + "'").find("Pages:           2"), std::string::npos)
      << Output("pdfinfo '" + longer + "'");
  const std::string all = Output("pdftotext -layout '" + longer + "' -");
  for (const char* shown : {"Gold Ring 120", "1800.00", "1805.00", "Please Keep Your Receipt"}) {
    EXPECT_NE(all.find(shown), std::string::npos) << shown;
  }
}

TEST(QtPrint, WithoutAnyPrinterAnUnnamedOrUnknownPrinterWritesAFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
    GTEST_SKIP() << "this machine has printers: the print dialog would be shown";
  }
  Toolkit();
  TempFolder folder;
  wcsToolkit::SetPrintFolder(folder.File("receipts"));
  for (const char* name : {"", "No Such Printer"}) {
    QtPrintDevice device;
    ASSERT_TRUE(device.Open(name)) << name;
    ASSERT_TRUE(device.BeginDocument("Kitchen 7"));
    ASSERT_TRUE(device.BeginPage());
    device.DrawText("2 Soup", {100, 100, 2000, device.LineHeight()}, wcsTextAlign::kLeft);
    ASSERT_TRUE(device.EndPage());
    ASSERT_TRUE(device.EndDocument());
    EXPECT_NE(Output("pdftotext '" + device.WrittenTo() + "' -").find("2 Soup"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::exists(folder.File("receipts/Kitchen 7.pdf")));
  EXPECT_TRUE(std::filesystem::exists(folder.File("receipts/Kitchen 7 (2).pdf")));
  // A file that cannot be written is a failed print, not a crash.
  wcsToolkit::SetPrintFolder("/proc/no-such-folder");
  QtPrintDevice device;
  ASSERT_TRUE(device.Open(kPdfPrinterName));
  EXPECT_FALSE(device.BeginDocument("Receipt 9"));
  EXPECT_EQ(device.WrittenTo(), "");
  wcsToolkit::SetPrintFolder("receipts");
}

}  // namespace
