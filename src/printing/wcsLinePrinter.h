// A document of lines: each line holds items of text, each with its own
// font, colour and alignment across the page, and the lines flow down the
// printer's pages (a line as high as its tallest font). Serves the
// documents that are not receipts of the sale screen: a gift certificate,
// the repair-order and airtime receipts, and the report viewer's pages.
#pragma once

#include <string>
#include <vector>

#include "printing/wcsPrinterRecordManager.h"
#include "ui/wcsPrintDevice.h"

class wcsLinePrinter {
 public:
  struct Item {
    std::string text;
    wcsTextAlign align = wcsTextAlign::kLeft;
    std::string font;  // empty: the printer's font
    double size = 0;   // 0: the printer's size
    unsigned colour = 0;
  };
  struct Line {
    std::vector<Item> items;
    bool rule = false;
  };

  // Prints with the role's printer, on `device` (the toolkit's when none).
  explicit wcsLinePrinter(PrinterRecord record, wcsPrintDevice* device = nullptr);

  // Adds an item to the line being built.
  void Add(const std::string& text, wcsTextAlign align = wcsTextAlign::kLeft, double size = 0,
           const std::string& font = {}, unsigned colour = 0);
  // Ends the line being built (an empty one leaves a blank line).
  void NewLine();
  // One line of text on its own.
  void AddLine(const std::string& text, wcsTextAlign align = wcsTextAlign::kLeft, double size = 0);
  // A rule across the page, on a line of its own.
  void AddRule();
  const std::vector<Line>& Lines() const { return lines_; }

  // Prints the lines as one document; false when nothing printed (a
  // cancelled dialog, a printer that failed). WrittenTo() then tells where a
  // document that went to a file is.
  bool Print(const std::string& title);
  const std::string& WrittenTo() const { return writtenTo_; }
  // Whether the last Print failed once the printer was open (not a
  // cancelled dialog).
  bool Failed() const { return failed_; }

 private:
  PrinterRecord record_;
  wcsPrintDevice* device_;
  std::vector<Line> lines_;
  Line building_;
  bool hasBuilding_ = false;
  std::string writtenTo_;
  bool failed_ = false;
};
