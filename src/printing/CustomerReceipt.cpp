#include "printing/CustomerReceipt.h"

#include <cmath>

#include "platform/Money.h"
#include "printing/wcsPrinter.h"

std::vector<std::string> WrapToWidth(wcsPrintDevice& device, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(start, space - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && device.TextWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = space + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void LayOutCustomerReceipt(wcsPrinter& printer, const ReceiptDocument& r) {
  wcsPrintDevice& device = printer.Device();
  const wcsRect& page = printer.Page();
  const int line = printer.LineHeight();
  const int fifth = page.width / 5;
  const int itemWidth = page.width - 2 * fifth;
  int top = page.top;
  auto row = [&](const std::string& text, wcsTextAlign align) {
    device.DrawText(text, {page.left, top, page.width, line}, align);
    top += line;
  };
  auto rule = [&] {
    device.DrawRule(page.left, top + line / 2, page.width);
    top += line;
  };
  auto columns = [&](const std::string& item, const std::string& quantity,
                     const std::string& amount) {
    device.DrawText(item, {page.left, top, itemWidth, line}, wcsTextAlign::kLeft);
    if (!quantity.empty()) {
      device.DrawText(quantity, {page.left + itemWidth, top, fifth, line}, wcsTextAlign::kRight);
    }
    device.DrawText(amount, {page.left + itemWidth + fifth, top, fifth, line},
                    wcsTextAlign::kRight);
    top += line;
  };
  auto total = [&](const std::string& caption, double amount) {
    device.DrawText(caption, {page.left, top, itemWidth + fifth, line}, wcsTextAlign::kRight);
    device.DrawText(money::Format(amount), {page.left + itemWidth + fifth, top, fifth, line},
                    wcsTextAlign::kRight);
    top += line;
  };

  for (const auto& [text, align] : r.header) row(text, align);
  row(r.customerName.empty() ? "Walk-in Customer" : r.customerName, wcsTextAlign::kCenter);
  row(r.employeeName.empty() ? "Administrator" : r.employeeName, wcsTextAlign::kCenter);
  row("Invoice#: " + r.invoiceNumber, wcsTextAlign::kCenter);
  row(r.printedAt, wcsTextAlign::kCenter);
  rule();
  columns("ITEM", "QTY", "AMT");
  rule();
  for (const ReceiptLine& l : r.lines) {
    if (l.addOn) {
      columns("          > " + l.description, "", money::Format(l.unitPrice));
      continue;
    }
    std::string item = l.description;
    if (l.quantity > 0 && !l.serial.empty()) item += " (" + l.serial + ")";
    // A returned item is marked and counts against the sale, so the lines
    // add up to the subtotal.
    if (l.isReturn) item = "RETURN " + item;
    const double amount = l.quantity * l.unitPrice;
    columns(item, std::to_string(l.quantity), money::Format(l.isReturn ? -amount : amount));
  }
  rule();
  total("Subtotal:", r.subtotal);
  // Any tax shows, a return's negative tax too.
  if (std::abs(r.tax) >= 0.005) total("Tax:", r.tax);
  total("Discount:", r.discount);
  if (r.tip > 0) {
    total(r.tipIsPercent ? "Tip Amount (" + std::to_string(std::llround(r.tipPercent)) + "%):"
                         : "Tip Amount:",
          r.tip);
  }
  if (r.surcharge > 0) total("Surcharge", r.surcharge);
  total("Total:", r.total);
  total("Payment:", r.paid);
  const double balance = money::Round(r.total - r.paid);
  if (balance < -money::kTolerance) {
    total("Change Amount:", -balance);
  } else {
    total("Balance:", balance);
  }
  if (r.lastChange >= money::kTolerance) total("Last Change Amount:", r.lastChange);
  rule();
  for (auto footer = r.footer.rbegin(); footer != r.footer.rend(); ++footer) {
    for (const std::string& text : WrapToWidth(device, footer->first, page.width)) {
      row(text, footer->second);
    }
  }
}
