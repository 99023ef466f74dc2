/*
 * Adapts a wcsPrintDevice to a printer of one role. The device is the one given, otherwise the
 * toolkit's, otherwise NoDevice. Start opens the printer and derives the page rectangle from the
 * physical size and the role's margins. It then begins the document and its first page with the
 * role's font. Room and NextPage move `top_` on to new pages, and Finish ends the last page and
 * the document. A failed begin-document, begin-page or end-page step aborts the document. The two
 * message helpers give the print functions a shared way of telling the user.
 */
#include "printing/wcsPrinter.h"

#include "ui/wcsToolkit.h"

namespace {

// A device that prints nothing: the backend has no printing.
class NoDevice : public wcsPrintDevice {
 public:
  // Every opening and document step fails, and IsOpen is false. A printer over NoDevice therefore
  // never starts, and callers treat this as nothing printed rather than a print failure.
  bool Open(const std::string&) override { return false; }
  bool IsOpen() const override { return false; }
  int PhysicalWidth() const override { return 0; }
  int PhysicalHeight() const override { return 0; }
  bool BeginDocument(const std::string&) override { return false; }
  bool BeginPage() override { return false; }
  bool EndPage() override { return false; }
  bool EndDocument() override { return false; }
  void AbortDocument() override {}
  void SetFont(const std::string&, double) override {}
  void DrawText(const std::string&, const wcsRect&, wcsTextAlign) override {}
  void DrawRule(int, int, int) override {}
  int TextWidth(const std::string&) const override { return 0; }
  int LineHeight() const override { return 1; }
};

}  // namespace

// An empty path means the document went to a printer, so nothing is shown.
void TellWhereWritten(const std::string& path, wcsComponent* owner) {
  if (path.empty()) return;
  wcsMessageBox("Saved as a PDF file: " + path, "Printer", wcsMB_OK, wcsICON_INFORMATION, owner);
}

bool TellPrintFailed(wcsComponent* owner) {
  wcsMessageBox("Error connecting to the receipt printer.", "Printer", wcsMB_OK, wcsICON_ERROR,
                owner);
  return false;
}

// Margins are truncated to whole percents and multiplied in 64 bits. Width and height subtract the
// sum of both margins, not each margin separately. For a width of 576 with 5% on each side: left =
// 2880/100 = 28, and width = 576 − 5760/100 = 576 − 57 = 519.
wcsRect PageRectangle(int physicalWidth, int physicalHeight, const PrinterRecord& m) {
  const auto part = [](int size, double percent) {
    return static_cast<int>(static_cast<long long>(size) * static_cast<long long>(percent) / 100);
  };
  wcsRect page;
  page.left = part(physicalWidth, m.marginLeft);
  page.top = part(physicalHeight, m.marginTop);
  page.width = physicalWidth - part(physicalWidth, m.marginLeft + m.marginRight);
  page.height = physicalHeight - part(physicalHeight, m.marginTop + m.marginBottom);
  return page;
}

wcsPrinter::wcsPrinter(PrinterRecord record, wcsPrintDevice* device)
    : record_(std::move(record)), device_(device) {
  if (!device_) {
    if (wcsToolkit* toolkit = wcsToolkit::Current()) owned_ = toolkit->MakePrintDevice();
    if (!owned_) owned_ = std::make_unique<NoDevice>();
    device_ = owned_.get();
  }
}

bool wcsPrinter::Start(const std::string& title) {
  // Receipts and kitchen tickets go on a roll when they go to a file.
  device_->UseRollPaper(record_.isReceiptPrinter || record_.role == kReceiptPrinterRole ||
                        record_.role == kKitchenPrinterRole);
  if (!device_->Open(record_.printerName)) return false;
  // The page rectangle is computed only after Open, from the device's physical size.
  page_ = PageRectangle(device_->PhysicalWidth(), device_->PhysicalHeight(), record_);
  if (!device_->BeginDocument(title) || !device_->BeginPage()) {
    device_->AbortDocument();
    return false;
  }
  device_->SetFont(record_.fontName, record_.fontSize);
  top_ = page_.top;
  return true;
}

bool wcsPrinter::Room() {
  // A page too short for even one line still gets one per page.
  if (top_ == page_.top || top_ + LineHeight() <= page_.top + page_.height) return true;
  return NextPage();
}

bool wcsPrinter::NextPage() {
  if (!device_->EndPage() || !device_->BeginPage()) {
    device_->AbortDocument();
    return false;
  }
  // Each new page gets the role's font again, and `top_` returns to the top of the page.
  device_->SetFont(record_.fontName, record_.fontSize);
  top_ = page_.top;
  return true;
}

bool wcsPrinter::Finish() {
  // If ending the last page fails, the document is aborted before EndDocument is ever tried.
  if (!device_->EndPage()) {
    device_->AbortDocument();
    return false;
  }
  return device_->EndDocument();
}
