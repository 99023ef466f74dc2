// Page printing as the printers' drivers do it: a device opened on a named
// printer, one document of pages, text drawn in rectangles with an alignment
// and horizontal rules, in device pixels. The toolkit makes the device: the
// Qt backend prints through the system's printers (or to a PDF file), the
// headless backend records what was drawn.
#pragma once

#include <string>

enum class wcsTextAlign { kLeft = 0, kRight = 2, kCenter = 4 };

// The printer choice that writes the document to a PDF file instead.
inline constexpr const char* kPdfPrinterName = "PDF file";

struct wcsRect {
  int left = 0, top = 0, width = 0, height = 0;
};

class wcsPrintDevice {
 public:
  virtual ~wcsPrintDevice() = default;
  // Opens the printer of that name; with an empty or unusable name, what the
  // backend offers instead (the print dialog, a PDF file). False when the
  // user cancelled or nothing can print: then nothing is printed and no
  // error is shown.
  virtual bool Open(const std::string& printerName) = 0;
  // Asked before Open: the document is a receipt or a ticket, so a file
  // gets a page as narrow as a receipt roll rather than a sheet.
  virtual void UseRollPaper(bool roll) { (void)roll; }
  virtual bool IsOpen() const = 0;
  // The whole page, in device pixels.
  virtual int PhysicalWidth() const = 0;
  virtual int PhysicalHeight() const = 0;
  virtual bool BeginDocument(const std::string& title) = 0;
  virtual bool BeginPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDocument() = 0;
  virtual void AbortDocument() = 0;
  // An empty name and a size of 0 keep the default font.
  virtual void SetFont(const std::string& name, double size) = 0;
  // The colour of the text drawn from now on, as 0xRRGGBB (black at first).
  virtual void SetTextColour(unsigned rgb) { (void)rgb; }
  // One line of text in the rectangle.
  virtual void DrawText(const std::string& text, const wcsRect& rect, wcsTextAlign align) = 0;
  virtual void DrawRule(int left, int top, int width) = 0;
  virtual int TextWidth(const std::string& text) const = 0;
  // The height of "M" in the current font: one line.
  virtual int LineHeight() const = 0;
  // Where the document went when the backend wrote it to a file (empty for
  // a printer).
  virtual std::string WrittenTo() const { return {}; }
};
