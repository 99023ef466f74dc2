// A printer of one role, over the toolkit's print device: its page rectangle
// from the role's margins, its font, and the document steps with the abort
// that a failed step needs.
#pragma once

#include <memory>
#include <string>

#include "printing/wcsPrinterRecordManager.h"
#include "ui/wcsPrintDevice.h"

// The printable part of a page: each margin a percentage of the physical
// size, in whole pixels (truncated).
wcsRect PageRectangle(int physicalWidth, int physicalHeight, const PrinterRecord& margins);

class wcsComponent;

// Tells the user where a document that went to a file (the "PDF file"
// choice, or no printer on this machine) is; nothing for a printer.
void TellWhereWritten(const std::string& path, wcsComponent* owner);
// Tells the user that the printer failed during the document; false.
bool TellPrintFailed(wcsComponent* owner);

class wcsPrinter {
 public:
  // Prints on `device` (the toolkit's when none is given).
  explicit wcsPrinter(PrinterRecord record, wcsPrintDevice* device = nullptr);

  // Opens the role's printer and starts a document of one page with the
  // role's font; false when the printer cannot be had (the user cancelled:
  // nothing printed, nothing said) or the document could not start (then
  // aborted).
  bool Start(const std::string& title);
  // Ends the page and the document.
  bool Finish();
  // Ends the page and starts the next one with the same font; false (the
  // document aborted) when the printer refused.
  bool NextPage();
  // Lines are laid out from the top of the page down. Room() makes room for
  // one line at Top(): the next page when it would run past the bottom of
  // this one (false when the printer refused it); Advance() moves one line
  // down.
  int Top() const { return top_; }
  bool Room();
  void Advance() { top_ += LineHeight(); }
  wcsPrintDevice& Device() { return *device_; }
  const wcsRect& Page() const { return page_; }
  int LineHeight() const { return device_->LineHeight(); }
  // Where the document went when it was written to a file.
  std::string WrittenTo() const { return device_->WrittenTo(); }

 private:
  PrinterRecord record_;
  std::unique_ptr<wcsPrintDevice> owned_;
  wcsPrintDevice* device_ = nullptr;
  wcsRect page_;
  int top_ = 0;
};
