/*
 * Turns printer assignments into fixed 1720-byte records and back, and keeps them in one binary
 * file: a little-endian 32-bit count, then the records one after another. Compose and Read convert
 * between a PrinterRecord and its bytes at the offsets below. Load reads the whole file and hands
 * each 1720-byte slice to Read. Save writes the count, then each composed record at its fixed
 * place. The role lookups load the file again on every call and fall back to defaults; their
 * default path is one process-wide setting.
 */
#include "printing/wcsPrinterRecordManager.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/Text.h"

namespace {

constexpr const char* kNoSelection = "NOSELECTION";
// Where each field of a record sits.
constexpr size_t kName = 0, kNameBytes = 1024;
// Each of the three flags takes one byte, 'Y' or 'N', at the start of a 4-byte slot; the rest of
// the slot stays zero.
constexpr size_t kActive = 1024, kReceipt = 1028, kThird = 1032;
constexpr size_t kRole = 1036;
// Font and port are sized in UTF-16 code units: 30 units are 60 bytes (1040 to 1100), and 50 units
// are 100 bytes (1100 to 1200).
constexpr size_t kFont = 1040, kFontUnits = 30;
constexpr size_t kPort = 1100, kPortUnits = 50;
constexpr size_t kFontSize = 1200;
// The margins text runs from here to the end of the record, 512 bytes.
constexpr size_t kMargins = 1208;
// More records than any workstation keeps: the count of a damaged file.
constexpr std::uint32_t kMostRecords = 64;

// Only as many bytes as the encoded text has are overwritten, so the record keeps its length;
// every caller passes a limit one unit short of its field, so a zero byte of the zero-filled
// record can follow the text.
void PutText(std::string& record, size_t at, const std::string& text, size_t units) {
  const std::string bytes = text::ToUtf16Le(text, units);
  record.replace(at, bytes.size(), bytes);
}

std::string GetText(const std::string& record, size_t at, size_t bytes) {
  return text::FromUtf16Le(std::string_view(record).substr(at, bytes));
}

// Little-endian, lowest byte first: role 10 is stored as 0A 00 00 00.
void PutInt32(std::string& record, size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) record[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The unsigned char cast keeps bytes above 0x7F from sign-extending into the higher bits.
std::uint32_t GetUInt32(std::string_view bytes, size_t at) {
  std::uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return u;
}

// The 8-byte real in the byte order of the machines the file is shared with
// (little-endian).
void PutReal(std::string& record, size_t at, double value) {
  // The double's bits are copied into an integer, so the byte order written does not depend on the
  // machine.
  std::uint64_t u = 0;
  std::memcpy(&u, &value, sizeof u);
  for (size_t i = 0; i < 8; ++i) record[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

double GetReal(const std::string& record, size_t at) {
  std::uint64_t u = 0;
  for (size_t i = 0; i < 8; ++i) {
    u |= static_cast<std::uint64_t>(static_cast<unsigned char>(record[at + i])) << (8 * i);
  }
  double value = 0;
  std::memcpy(&value, &u, sizeof value);
  // A stored NaN or infinity reads as 0; Read also limits the size to 0 to 400.
  return std::isfinite(value) ? value : 0;
}

// Rounds to the nearest whole number, halves away from zero: 4.5 gives "5", 2.4 gives "2".
std::string Whole(double value) {
  return std::to_string(static_cast<long long>(std::llround(value)));
}

PrinterRecord Defaults(int role) {
  PrinterRecord record;
  record.role = role;
  return record;
}

// The first record with the role wins, so a later record with the same role is never returned.
PrinterRecord ForRole(const std::string& path, int role) {
  for (const PrinterRecord& record : wcsPrinterRecordManager(path).Load()) {
    if (record.role == role) return record;
  }
  return Defaults(role);
}

}  // namespace

std::string wcsPrinterRecordManager::Compose(const PrinterRecord& r) {
  // Zero-filled first, so every byte that no field writes stays zero.
  std::string record(kRecordSize, '\0');
  // 1024 bytes / 2 = 512 units, less one, so at most 511 units of name.
  PutText(record, kName, r.printerName.empty() ? kNoSelection : r.printerName, kNameBytes / 2 - 1);
  record[kActive] = r.isActive ? 'Y' : 'N';
  record[kReceipt] = r.isReceiptPrinter ? 'Y' : 'N';
  record[kThird] = r.thirdFlag ? 'Y' : 'N';
  PutInt32(record, kRole, r.role);
  PutText(record, kFont, r.fontName, kFontUnits - 1);
  PutText(record, kPort, r.port, kPortUnits - 1);
  PutReal(record, kFontSize, r.fontSize);
  // Margins become whole numbers joined by bars, e.g. 5, 4.6, 5, 10 gives "5|5|5|10"; (1720 −
  // 1208) / 2 − 1 = 255 units at most.
  PutText(record, kMargins,
          Whole(r.marginLeft) + "|" + Whole(r.marginTop) + "|" + Whole(r.marginRight) + "|" +
              Whole(r.marginBottom),
          (kRecordSize - kMargins) / 2 - 1);
  return record;
}

PrinterRecord wcsPrinterRecordManager::Read(const std::string& bytes) {
  std::string record = bytes;
  // Short input is padded with zeros, so every offset below lies inside the record.
  record.resize(kRecordSize, '\0');
  PrinterRecord r;
  r.printerName = GetText(record, kName, kNameBytes);
  // The stored marker becomes an empty name again.
  if (r.printerName == kNoSelection) r.printerName.clear();
  r.isActive = record[kActive] == 'Y';
  r.isReceiptPrinter = record[kReceipt] == 'Y';
  r.thirdFlag = record[kThird] == 'Y';
  r.role = static_cast<std::int32_t>(GetUInt32(record, kRole));
  r.fontName = GetText(record, kFont, kFontUnits * 2);
  r.port = GetText(record, kPort, kPortUnits * 2);
  r.fontSize = GetReal(record, kFontSize);
  if (r.fontSize < 0 || r.fontSize > 400) r.fontSize = 0;
  // The margins: four whole percentages; anything unreadable keeps 5.
  const std::string margins = GetText(record, kMargins, kRecordSize - kMargins);
  double* targets[] = {&r.marginLeft, &r.marginTop, &r.marginRight, &r.marginBottom};
  size_t start = 0;
  for (double* target : targets) {
    const size_t bar = margins.find('|', start);
    // When no bar is left, npos as the length takes the rest of the text.
    const std::string part = margins.substr(start, bar == std::string::npos ? bar : bar - start);
    const long long value = text::ToInteger(part, -1);
    // Only whole values 0 to 49 replace the default 5. "7|x|60" sets left to 7 and leaves top,
    // right and bottom at 5, because the loop stops after the last part.
    if (value >= 0 && value < 50) *target = static_cast<double>(value);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return r;
}

std::vector<PrinterRecord> wcsPrinterRecordManager::Load() const {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4) return {};
  const std::uint32_t count = GetUInt32(bytes, 0);
  // The count is at most 64, so count × 1720 cannot overflow. A file shorter than its count needs
  // (count 2 needs 4 + 3440 bytes) gives no records at all.
  if (count > kMostRecords || bytes.size() < 4 + count * kRecordSize) return {};
  std::vector<PrinterRecord> records;
  for (std::uint32_t i = 0; i < count; ++i) {
    records.push_back(Read(bytes.substr(4 + i * kRecordSize, kRecordSize)));
  }
  return records;
}

bool wcsPrinterRecordManager::Save(const std::vector<PrinterRecord>& records,
                                   std::string& error) const {
  // Opened for update when it is there (records are rewritten in place),
  // made when it is not.
  std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
  // The file is created empty only when opening it for update failed, e.g. because it does not
  // exist yet.
  if (!out) out.open(path_, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!out) {
    error = "Error opening printer file";
    return false;
  }
  // Bytes after the last record written are left as they were; Load reads only as many records as
  // this count gives.
  std::string count(4, '\0');
  PutInt32(count, 0, static_cast<std::int32_t>(records.size()));
  out.seekp(0);
  if (!out) {
    error = "File seek error - 1";
    return false;
  }
  if (!out.write(count.data(), 4)) {
    error = "File write error - 1";
    return false;
  }
  for (size_t i = 0; i < records.size(); ++i) {
    // Record i goes to byte 4 + i × 1720, so record 2 starts at 3444.
    out.seekp(static_cast<std::streamoff>(4 + i * kRecordSize));
    if (!out) {
      error = "File seek error - 2";
      return false;
    }
    const std::string record = Compose(records[i]);
    if (!out.write(record.data(), static_cast<std::streamsize>(record.size()))) {
      error = "File write error - 2";
      return false;
    }
  }
  // The flush brings out a buffered write failure, reported with the same text as a failed record
  // write.
  out.flush();
  if (!out) {
    error = "File write error - 2";
    return false;
  }
  return true;
}

// One path for the whole process, made on first use; it is relative, so it resolves against the
// working folder until it is set.
static std::string& PrintersFileSetting() {
  static std::string path = "wcsPrinters.dat";
  return path;
}
const std::string& PrintersFile() { return PrintersFileSetting(); }
void SetPrintersFile(const std::string& path) { PrintersFileSetting() = path; }

PrinterRecord GetReportPrinter(const std::string& path) {
  return ForRole(path, kReportPrinterRole);
}
PrinterRecord GetReceiptPrinter(const std::string& path) {
  return ForRole(path, kReceiptPrinterRole);
}
PrinterRecord GetKitchenPrinter(const std::string& path) {
  return ForRole(path, kKitchenPrinterRole);
}
