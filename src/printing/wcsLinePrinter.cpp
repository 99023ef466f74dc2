/*
 * Collects lines in memory and prints them in one pass. Add appends items to `building_`, and
 * NewLine moves that line into `lines_`. AddLine and AddRule first close any pending line so they
 * stand on their own, and Print closes one too. Print opens a wcsPrinter on the stored record and
 * device, sizes each line to its tallest font, turns the page when a line would not fit, draws the
 * items, and records where a file went. `failed_` tells a printer that never opened apart from one
 * that failed afterwards.
 */
#include "printing/wcsLinePrinter.h"

#include <algorithm>

#include "printing/wcsPrinter.h"

wcsLinePrinter::wcsLinePrinter(PrinterRecord record, wcsPrintDevice* device)
    : record_(std::move(record)), device_(device) {}

void wcsLinePrinter::Add(const std::string& text, wcsTextAlign align, double size,
                         const std::string& font, unsigned colour) {
  // `hasBuilding_` only records that items are pending. Calling NewLine directly still pushes a
  // line even when it is empty, which gives a blank line.
  building_.items.push_back({text, align, font, size, colour});
  hasBuilding_ = true;
}

void wcsLinePrinter::NewLine() {
  lines_.push_back(std::move(building_));
  building_ = Line{};
  hasBuilding_ = false;
}

void wcsLinePrinter::AddLine(const std::string& text, wcsTextAlign align, double size) {
  if (hasBuilding_) NewLine();
  Add(text, align, size);
  NewLine();
}

void wcsLinePrinter::AddRule() {
  if (hasBuilding_) NewLine();
  Line rule;
  rule.rule = true;
  lines_.push_back(rule);
}

bool wcsLinePrinter::Print(const std::string& title) {
  if (hasBuilding_) NewLine();
  writtenTo_.clear();
  failed_ = false;
  wcsPrinter printer(record_, device_);
  if (!printer.Start(title)) {
    failed_ = printer.Device().IsOpen();
    return false;
  }
  wcsPrintDevice& device = printer.Device();
  const wcsRect page = printer.Page();
  // An empty font or a size of 0 falls back to the record's font and size.
  auto useFont = [&](const Item& item) {
    device.SetFont(item.font.empty() ? record_.fontName : item.font,
                   item.size > 0 ? item.size : record_.fontSize);
  };
  int top = page.top;
  for (const Line& line : lines_) {
    // The line is as high as its tallest font.
    device.SetFont(record_.fontName, record_.fontSize);
    int height = device.LineHeight();
    for (const Item& item : line.items) {
      useFont(item);
      height = std::max(height, device.LineHeight());
    }
    // The first line on a page is always drawn, even one taller than the page, so pages are never
    // turned without end.
    if (top > page.top && top + height > page.top + page.height) {
      if (!printer.NextPage()) {
        failed_ = true;
        return false;
      }
      top = page.top;
    }
    // A rule is drawn through the vertical middle of its line.
    if (line.rule) device.DrawRule(page.left, top + height / 2, page.width);
    for (const Item& item : line.items) {
      useFont(item);
      device.SetTextColour(item.colour);
      // Every item gets the full-width rectangle, so items on one line differ only in their
      // alignment.
      device.DrawText(item.text, {page.left, top, page.width, height}, item.align);
    }
    device.SetTextColour(0);
    top += height;
  }
  if (!printer.Finish()) {
    failed_ = true;
    return false;
  }
  // `writtenTo_` is set only after a successful Finish.
  writtenTo_ = printer.WrittenTo();
  return true;
}
