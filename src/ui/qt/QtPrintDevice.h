// Printing through Qt: a named system printer (CUPS), the print dialog when
// the name is empty or unknown and the system has printers, and otherwise a
// PDF file in the toolkit's print folder, so that a machine without any
// printer still keeps every receipt.
#pragma once

#include <memory>
#include <string>

#include "ui/wcsPrintDevice.h"

class QPainter;
class QPrinter;
class QWidget;

class QtPrintDevice : public wcsPrintDevice {
 public:
  // `dialogParent` owns the print dialog (may be null).
  explicit QtPrintDevice(QWidget* dialogParent = nullptr);
  ~QtPrintDevice() override;

  bool Open(const std::string& printerName) override;
  void UseRollPaper(bool roll) override { roll_ = roll; }
  bool IsOpen() const override { return printer_ != nullptr; }
  int PhysicalWidth() const override;
  int PhysicalHeight() const override;
  bool BeginDocument(const std::string& title) override;
  bool BeginPage() override;
  bool EndPage() override;
  bool EndDocument() override;
  void AbortDocument() override;
  void SetFont(const std::string& name, double size) override;
  void SetTextColour(unsigned rgb) override { colour_ = rgb; }
  void DrawText(const std::string& text, const wcsRect& rect, wcsTextAlign align) override;
  void DrawRule(int left, int top, int width) override;
  int TextWidth(const std::string& text) const override;
  int LineHeight() const override;
  std::string WrittenTo() const override { return writtenTo_; }

  // A free file name in `folder` for a document of that title: the title
  // made safe for a file name, ".pdf", and " (2)", " (3)" ... when taken.
  // The file is created empty, so that two prints never take the same name.
  static std::string ReserveFile(const std::string& folder, const std::string& title);

 private:
  void OpenFile();

  QWidget* dialogParent_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  bool toFile_ = false;
  bool roll_ = false;
  bool firstPage_ = true;
  std::string writtenTo_;
  unsigned colour_ = 0;
};
