/*
 * Stores the cash drawer settings as one fixed-size binary record and opens the drawer with them.
 * Compose and Read map each setting to a fixed byte offset, either a UTF-16 text cell or a 'Y'/'N'
 * flag. ReadCashDrawerSettings and WriteCashDrawerSettings move that record to and from the drawer
 * file. OpenCashDrawer reads the settings, then either writes the parsed kick codes to the
 * configured port or prints a short page on the receipt printer, and appends a line to the drawer
 * log only after that step succeeds. Both file names depend on the folder held in one
 * function-local static that SetCashFolder assigns.
 */
#include "cash/CashDrawer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Ports.h"
#include "platform/Text.h"
#include "printing/wcsPrinter.h"
#include "ui/wcsToolkit.h"

namespace {

// Returned by reference so SetCashFolder can assign the one shared value and InFolder can read it;
// it stays empty until set.
std::string& CashFolder() {
  static std::string folder;
  return folder;
}

std::string InFolder(const std::string& name) {
  // An empty folder leaves the bare name, resolved against the working folder; a folder "data"
  // gives "data/wcsDrawer.dat".
  return CashFolder().empty() ? name : CashFolder() + "/" + name;
}

// A UTF-16 text in a cell of `size` bytes, zero-filled after it (a cell
// always keeps its last unit zero).
void PutText(std::string& record, size_t at, size_t size, const std::string& value) {
  // The limit of size / 2 − 1 units (49 for a 100-byte cell) means the cell's final two bytes are
  // never overwritten and keep the record's zero fill.
  const std::string units = text::ToUtf16Le(value, size / 2 - 1);
  // Replacing exactly units.size() bytes keeps the record's length unchanged and leaves the rest
  // of the cell zero.
  record.replace(at, units.size(), units);
}

std::string GetText(const std::string& record, size_t at, size_t size) {
  return text::FromUtf16Le(std::string_view(record).substr(at, size));
}

std::string Now() {
  const wcsDateTime now = wcsClock::Now();
  // The date and time texts are joined with no separator between them.
  return wcsClock::DisplayDateText(now) + wcsClock::DisplayTimeText(now);
}

}  // namespace

std::string CashDrawerSettings::Compose() const {
  // The record starts zero-filled, so the bytes no field writes (1, 863 and 865 to 897) stay zero.
  std::string record(kRecordSize, '\0');
  record[0] = onReceiptPrinter ? 'Y' : 'N';
  PutText(record, 2, 100, port);
  PutText(record, 102, 100, portType);
  PutText(record, 202, 600, codes);
  PutText(record, 802, 60, reserved);
  record[862] = openWhenPaid ? 'Y' : 'N';
  record[864] = showButton ? 'Y' : 'N';
  return record;
}

bool CashDrawerSettings::Read(const std::string& bytes, CashDrawerSettings& settings) {
  // A short buffer fails before any field is read, and `settings` is assigned only at the end, so
  // on failure it keeps its previous value.
  if (bytes.size() < kRecordSize) return false;
  CashDrawerSettings read;
  read.onReceiptPrinter = bytes[0] == 'Y';
  read.port = GetText(bytes, 2, 100);
  read.portType = GetText(bytes, 102, 100);
  read.codes = GetText(bytes, 202, 600);
  read.reserved = GetText(bytes, 802, 60);
  // These two flags are true for anything but 'N', so a zero byte reads as true, while
  // onReceiptPrinter is true only for 'Y'.
  read.openWhenPaid = bytes[862] != 'N';
  read.showButton = bytes[864] != 'N';
  settings = read;
  return true;
}

bool ParseKickCodes(const std::string& codes, std::string& bytes) {
  std::string out;
  size_t start = 0;
  // `<=` also handles the piece after the last comma. "27,112" yields 27, then 112, after which
  // start is 7 and the loop ends. An empty string, a trailing comma or ",," yields an empty piece
  // and fails.
  while (start <= codes.size()) {
    size_t comma = codes.find(',', start);
    if (comma == std::string::npos) comma = codes.size();
    const std::string piece = text::TrimSpace(std::string_view(codes).substr(start, comma - start));
    // At most three digits keeps value below 1000 before the 255 check; a sign fails the digit
    // test.
    if (piece.empty() || piece.size() > 3) return false;
    int value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return false;
    out += static_cast<char>(value);
    start = comma + 1;
  }
  // `bytes` is assigned only on success, so a failed parse leaves it unchanged.
  bytes = out;
  return true;
}

void SetCashFolder(const std::string& folder) { CashFolder() = folder; }
std::string DrawerFile() { return InFolder("wcsDrawer.dat"); }
std::string DrawerLogFile() { return InFolder("wcsDrawerLog.txt"); }

bool ReadCashDrawerSettings(CashDrawerSettings& settings) {
  std::ifstream in(DrawerFile(), std::ios::binary);
  if (!in) return false;
  std::string bytes(CashDrawerSettings::kRecordSize, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the record fails; bytes past kRecordSize are not read.
  if (static_cast<size_t>(in.gcount()) != bytes.size()) return false;
  return CashDrawerSettings::Read(bytes, settings);
}

bool WriteCashDrawerSettings(const CashDrawerSettings& settings) {
  // Truncation replaces any previous record instead of overwriting part of it.
  std::ofstream out(DrawerFile(), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string record = settings.Compose();
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  out.flush();
  // The stream state after flush reports a failed write or flush as false.
  return static_cast<bool>(out);
}

bool OpenCashDrawer(const std::string& user, const std::string& reason, const CashUser& loggedIn,
                    wcsComponent* owner) {
  CashDrawerSettings settings;
  if (!ReadCashDrawerSettings(settings)) {
    wcsMessageBox(
        "Unable to retrieve Cash Drawer settings, please make sure the cash drawer has been "
        "setup.",
        "Database Error.", wcsMB_OK, wcsICON_ERROR, owner);
    return false;
  }
  std::string who = text::TrimSpace(user);
  if (who.empty()) who = loggedIn.name + "   (User#  " + loggedIn.id + ")";
  std::string line = Now() + ": Cash Drawer opened by User  " + who;
  if (!reason.empty()) line += "   REASON: " + reason;
  // The log file is opened in append mode on each call. If it cannot be opened, the line is
  // dropped and the drawer still counts as opened.
  const auto log = [&line] {
    if (FILE* file = std::fopen(DrawerLogFile().c_str(), "a")) {
      std::fputs((line + "\n").c_str(), file);
      std::fclose(file);
    }
  };
  if (!settings.onReceiptPrinter) {
    std::string bytes, error;
    // An unparsable code list and a failed port write show the same message.
    if (!ParseKickCodes(settings.codes, bytes) || !ports::Write(settings.port, bytes, error)) {
      wcsMessageBox("Unable to connect to the cash drawer port.", "Invalid port.", wcsMB_OK,
                    wcsICON_ERROR, owner);
      return false;
    }
    log();
    return true;
  }
  wcsPrinter printer(GetReceiptPrinter());
  if (!printer.Start("Cash Drawer")) {
    // If Start fails while the device is open, the failure is reported as a print failure;
    // otherwise the printer could not be obtained at all.
    if (printer.Device().IsOpen()) return TellPrintFailed(owner);
    wcsMessageBox("Unable to obtain a handle to the receipt printer.", "Printer", wcsMB_OK,
                  wcsICON_ERROR, owner);
    return false;
  }
  const wcsRect page = printer.Page();
  printer.Device().DrawText("Cash Drawer Opened at " + Now(), {page.left, page.top, 500, 100},
                            wcsTextAlign::kLeft);
  if (!printer.Finish()) return TellPrintFailed(owner);
  // The log is written only after Finish succeeded.
  log();
  return true;
}
