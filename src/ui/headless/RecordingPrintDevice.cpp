/*
 * Records each call on the device as a step string or as a drawn item instead of printing. Open
 * decides success from the cancelled flag. Every later document step returns that same open state,
 * so a cancelled device fails each step yet still records it. Each drawn item is stamped with the
 * current page count and text colour.
 */
#include "ui/headless/RecordingPrintDevice.h"

#include <sstream>

bool RecordingPrintDevice::Open(const std::string& printerName) {
  steps_.push_back("open " + printerName);
  open_ = !cancelled_;
  return open_;
}

bool RecordingPrintDevice::BeginDocument(const std::string& title) {
  steps_.push_back("begin " + title);
  return open_;
}

bool RecordingPrintDevice::BeginPage() {
  steps_.push_back("page");
  // The page count goes up even on a device that did not open, and beginning a document does not
  // reset it.
  ++page_;
  return open_;
}

bool RecordingPrintDevice::EndPage() {
  steps_.push_back("end page");
  return open_;
}

bool RecordingPrintDevice::EndDocument() {
  steps_.push_back("end");
  return open_;
}

void RecordingPrintDevice::AbortDocument() { steps_.push_back("abort"); }

void RecordingPrintDevice::SetFont(const std::string& name, double size) {
  size_ = size;
  std::ostringstream step;
  step << "font " << name << " " << size;
  steps_.push_back(step.str());
}

void RecordingPrintDevice::DrawText(const std::string& text, const wcsRect& rect,
                                    wcsTextAlign align) {
  items_.push_back({text, rect, align, false, page_, colour_});
}

void RecordingPrintDevice::DrawRule(int left, int top, int width) {
  // A rule is stored as an item with empty text and zero height, which Texts() leaves out.
  items_.push_back({"", {left, top, width, 0}, wcsTextAlign::kLeft, true, page_, colour_});
}

int RecordingPrintDevice::TextWidth(const std::string& text) const {
  int characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted. For example, "café" is 5 bytes but 4
  // characters, so it is 40 pixels wide.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;  // UTF-8 characters
  return characters * 10;
}

std::vector<std::string> RecordingPrintDevice::Texts() const {
  std::vector<std::string> texts;
  for (const Item& item : items_) {
    if (!item.rule) texts.push_back(item.text);
  }
  return texts;
}
