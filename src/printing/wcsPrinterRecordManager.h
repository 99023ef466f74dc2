// The printer assignments of this workstation, one record per role (reports,
// customer receipts, kitchen printouts), kept in "wcsPrinters.dat" of the
// data folder: a 4-byte record count, then records of 1720 bytes.
#pragma once

#include <string>
#include <vector>

// The roles a printer is assigned to.
enum PrinterRole { kReportPrinterRole = 10, kReceiptPrinterRole = 11, kKitchenPrinterRole = 12 };

struct PrinterRecord {
  // The printer's name; empty: none chosen (stored as "NOSELECTION").
  std::string printerName;
  bool isActive = false;
  bool isReceiptPrinter = false;
  bool thirdFlag = false;  // kept beside the other two, not shown
  int role = 0;
  // Empty and 0: the toolkit's default font and size.
  std::string fontName;
  double fontSize = 0;
  std::string port;  // COM0 … COM4, LPT0 … LPT4
  // Percentages of the physical page; whole numbers once stored.
  double marginLeft = 5, marginTop = 5, marginRight = 5, marginBottom = 5;
};

class wcsPrinterRecordManager {
 public:
  static constexpr size_t kRecordSize = 1720;
  // The caption of the messages of a failed save.
  static constexpr const char* kSaveCaption = "wcsPrinter.savePrinters";

  explicit wcsPrinterRecordManager(std::string path) : path_(std::move(path)) {}

  // Every record of the file; none when the file is missing or damaged (too
  // short for its count, a count out of reason). A record's texts are read
  // up to their first zero; a role it does not know is kept as it is.
  std::vector<PrinterRecord> Load() const;
  // Writes the records in their order, each in place at 4 + index × 1720
  // after the count; false with one of the documented texts in `error`
  // ("Error opening printer file", "File seek error - 1", "File write error
  // - 1", "File seek error - 2", "File write error - 2").
  bool Save(const std::vector<PrinterRecord>& records, std::string& error) const;

  // One record as its 1720 bytes, and back.
  static std::string Compose(const PrinterRecord& record);
  static PrinterRecord Read(const std::string& bytes);

 private:
  std::string path_;
};

// Where this workstation's "wcsPrinters.dat" is (the data folder's; the
// working folder's until the program sets it).
const std::string& PrintersFile();
void SetPrintersFile(const std::string& path);

// The first record of the role in the file at `path` (the workstation's
// file when none is given), or the defaults (no printer, margins of 5, the
// default font) with that role.
PrinterRecord GetReportPrinter(const std::string& path = PrintersFile());
PrinterRecord GetReceiptPrinter(const std::string& path = PrintersFile());
PrinterRecord GetKitchenPrinter(const std::string& path = PrintersFile());
