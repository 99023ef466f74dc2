/*
 * Implements the print device on QPrinter and QPainter. Open picks the output: the PDF name or a
 * machine without printers gives a file, a known valid printer name is used directly, and
 * otherwise the print dialog asks. The caller then runs BeginDocument, BeginPage for each page,
 * the drawing calls, and EndDocument or AbortDocument. BeginDocument reserves the PDF file when
 * printing to file and starts the painter; with no painter, drawing calls do nothing and measuring
 * calls return 0 or 1.
 */
#include "ui/qt/QtPrintDevice.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "ui/wcsToolkit.h"

namespace {

QString ToQ(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The font of a document that names none: a plain sans serif that every
// receipt printer driver renders well.
constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kDefaultPoints = 9;

}  // namespace

QtPrintDevice::QtPrintDevice(QWidget* dialogParent) : dialogParent_(dialogParent) {}

QtPrintDevice::~QtPrintDevice() {
  // A document still being painted when the device goes is aborted, which also removes its
  // reserved file.
  if (painter_ && painter_->isActive()) AbortDocument();
}

void QtPrintDevice::OpenFile() {
  toFile_ = true;
  // HighResolution with a full page: coordinates are device pixels counted from the paper's edge,
  // not from the printable area.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  // A receipt keeps the width of an 80 mm roll; anything else is a sheet.
  printer_->setPageSize(roll_ ? QPageSize(QSizeF(80, 297), QPageSize::Millimeter, "Receipt roll")
                              : QPageSize(QPageSize::A4));
  printer_->setFullPage(true);
}

bool QtPrintDevice::Open(const std::string& printerName) {
  // Reopening starts from nothing; the painter goes before the printer it paints on, and the
  // earlier file name and page state are dropped.
  painter_.reset();
  printer_.reset();
  toFile_ = false;
  writtenTo_.clear();
  firstPage_ = true;
  if (printerName == kPdfPrinterName) {
    OpenFile();
    return true;
  }
  // A name the system does not know, or whose printer is not valid, falls through to a file or the
  // dialog.
  if (!printerName.empty()) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQ(printerName));
    if (!info.isNull()) {
      printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
      printer_->setFullPage(true);
      if (printer_->isValid()) return true;
      printer_.reset();
    }
  }
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // No printer on this machine: never an empty dialog, a file instead.
    OpenFile();
    return true;
  }
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), dialogParent_);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  if (dialog.exec() != QDialog::Accepted) {
    printer_.reset();  // cancelled: nothing printed, nothing to say
    return false;
  }
  // Full page is set after the dialog as on the other paths, so every path draws in paper
  // coordinates.
  printer_->setFullPage(true);
  return true;
}

int QtPrintDevice::PhysicalWidth() const {
  return printer_ ? static_cast<int>(printer_->paperRect(QPrinter::DevicePixel).width()) : 0;
}

int QtPrintDevice::PhysicalHeight() const {
  return printer_ ? static_cast<int>(printer_->paperRect(QPrinter::DevicePixel).height()) : 0;
}

std::string QtPrintDevice::ReserveFile(const std::string& folder, const std::string& title) {
  std::string name;
  for (char c : title) {
    // Bytes from 0x80 up are kept, so the UTF-8 letters of a title survive; other characters than
    // letters, digits, space, '-', '_' and '#' become '_', e.g. "Order 12/3" gives "Order 12_3".
    const auto u = static_cast<unsigned char>(c);
    name +=
        (u >= 0x80 || std::isalnum(u) || c == ' ' || c == '-' || c == '_' || c == '#') ? c : '_';
  }
  if (name.empty()) name = "Document";
  std::error_code error;
  // Errors are ignored here; a folder that cannot be written shows up below when no file can be
  // created.
  std::filesystem::create_directories(folder, error);
  // Tries stop after 99999 names; if every one is taken the result is empty.
  for (int n = 1; n < 100000; ++n) {
    const std::string path =
        folder + "/" + name + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
    // "x": only a file that is not there yet, so an earlier one is never
    // written over.
    if (FILE* file = std::fopen(path.c_str(), "wx")) {
      std::fclose(file);
      return path;
    }
    if (!std::filesystem::exists(path, error)) return {};  // the folder cannot be written
  }
  return {};
}

// Returns false without a printer, when no file can be reserved, or when the painter cannot start;
// in each case no painter is left.
bool QtPrintDevice::BeginDocument(const std::string& title) {
  if (!printer_) return false;
  printer_->setDocName(ToQ(title));
  if (toFile_) {
    // The path is kept so that AbortDocument can delete the file and WrittenTo can report it.
    writtenTo_ = ReserveFile(wcsToolkit::PrintFolder(), title);
    if (writtenTo_.empty()) return false;
    printer_->setOutputFileName(ToQ(writtenTo_));
  }
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    return false;
  }
  firstPage_ = true;
  // An empty name and size 0 select kDefaultFamily at kDefaultPoints.
  SetFont({}, 0);
  return true;
}

bool QtPrintDevice::BeginPage() {
  if (!painter_) return false;
  // The first page is the one begin opened; every later page asks the printer for a new one.
  if (!firstPage_ && !printer_->newPage()) return false;
  firstPage_ = false;
  return true;
}

// Pages need no closing; this only reports whether a document is open.
bool QtPrintDevice::EndPage() { return painter_ != nullptr; }

bool QtPrintDevice::EndDocument() {
  if (!painter_) return false;
  // The painter is dropped whether or not end succeeds; writtenTo_ stays, so WrittenTo still names
  // the finished file.
  const bool ended = painter_->end();
  painter_.reset();
  return ended;
}

void QtPrintDevice::AbortDocument() {
  // The job is aborted, the painter ended if still active, then the reserved file deleted and
  // forgotten.
  if (printer_) printer_->abort();
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  if (!writtenTo_.empty()) {
    std::error_code error;
    std::filesystem::remove(writtenTo_, error);
    writtenTo_.clear();
  }
}

void QtPrintDevice::SetFont(const std::string& name, double size) {
  if (!painter_) return;
  QFont font(ToQ(name.empty() ? kDefaultFamily : name));
  font.setPointSizeF(size > 0 ? size : kDefaultPoints);
  // The font is rebuilt for the printer device, so its point size is measured at the printer's
  // resolution.
  painter_->setFont(QFont(font, printer_.get()));
}

void QtPrintDevice::DrawText(const std::string& text, const wcsRect& rect, wcsTextAlign align) {
  if (!painter_) return;
  int flags = Qt::AlignVCenter | Qt::TextSingleLine;
  switch (align) {
    case wcsTextAlign::kLeft:
      flags |= Qt::AlignLeft;
      break;
    case wcsTextAlign::kRight:
      flags |= Qt::AlignRight;
      break;
    case wcsTextAlign::kCenter:
      flags |= Qt::AlignHCenter;
      break;
  }
  // colour_ is read as 0xRRGGBB and the QRgb constructor ignores alpha, so the default 0 draws
  // black.
  painter_->setPen(QColor(static_cast<QRgb>(colour_)));
  painter_->drawText(QRect(rect.left, rect.top, rect.width, rect.height), flags, ToQ(text));
}

void QtPrintDevice::DrawRule(int left, int top, int width) {
  if (!painter_) return;
  QPen pen(Qt::black);
  // The line width follows the resolution: 600 dpi gives 4 dots, about 1/150 inch, and low
  // resolutions still get 1.
  pen.setWidth(std::max(1, printer_->resolution() / 150));
  painter_->setPen(pen);
  painter_->drawLine(left, top, left + width, top);
}

int QtPrintDevice::TextWidth(const std::string& text) const {
  if (!painter_) return 0;
  // Measured with the painter's current font, so widths match DrawText after the same SetFont.
  return painter_->fontMetrics().horizontalAdvance(ToQ(text));
}

int QtPrintDevice::LineHeight() const {
  // Never 0: 1 without a painter, at least 1 with one.
  if (!painter_) return 1;
  return std::max(1, painter_->fontMetrics().height());
}
