/*
 * Lays out a customer receipt and a kitchen ticket row by row on a wcsPrinter, and wraps long text
 * to the page width. Rows draws on the printer's device inside the page rectangle. It takes the
 * current top from the printer and advances the printer one line per row. Once the printer reports
 * no room, every later row is skipped and the layout returns false. The receipt's three columns,
 * ITEM, QTY and AMT, get widths fixed from the page width when Rows is made.
 */
#include "printing/CustomerReceipt.h"

#include <cmath>

#include "platform/Money.h"
#include "printing/wcsPrinter.h"

namespace {

// The length in bytes of the UTF-8 character that starts at `at`.
size_t CharacterLength(const std::string& text, size_t at) {
  // Counts the bytes after `at` of the form 10xxxxxx, so "é" at `at` gives 2.
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

// Lays out rows top to bottom on the printer's pages.
class Rows {
 public:
  // A page 502 wide gives fifths of 100 and an ITEM column of 302; what the division leaves over
  // goes to ITEM.
  explicit Rows(wcsPrinter& printer)
      : printer_(printer),
        device_(printer.Device()),
        page_(printer.Page()),
        fifth_(page_.width / 5),
        itemWidth_(page_.width - 2 * fifth_) {}

  bool ok() const { return ok_; }
  int Line() const { return printer_.LineHeight(); }

  void Text(const std::string& text, wcsTextAlign align) {
    if (!Room()) return;
    device_.DrawText(text, {page_.left, printer_.Top(), page_.width, Line()}, align);
    printer_.Advance();
  }
  void Rule() {
    if (!Room()) return;
    // The rule is drawn across the vertical middle of its line.
    device_.DrawRule(page_.left, printer_.Top() + Line() / 2, page_.width);
    printer_.Advance();
  }
  // ITEM takes what two fifths leave; QTY and AMT a fifth each.
  void Columns(const std::string& item, const std::string& quantity, const std::string& amount) {
    if (!Room()) return;
    const int top = printer_.Top();
    device_.DrawText(item, {page_.left, top, itemWidth_, Line()}, wcsTextAlign::kLeft);
    // Add-on and tender rows pass no quantity, and their QTY cell stays blank.
    if (!quantity.empty()) {
      device_.DrawText(quantity, {page_.left + itemWidth_, top, fifth_, Line()},
                       wcsTextAlign::kRight);
    }
    device_.DrawText(amount, {page_.left + itemWidth_ + fifth_, top, fifth_, Line()},
                     wcsTextAlign::kRight);
    printer_.Advance();
  }
  // A caption right-aligned across ITEM and QTY, the figure in AMT.
  void Total(const std::string& caption, double amount) {
    if (!Room()) return;
    const int top = printer_.Top();
    device_.DrawText(caption, {page_.left, top, itemWidth_ + fifth_, Line()}, wcsTextAlign::kRight);
    device_.DrawText(money::Format(amount), {page_.left + itemWidth_ + fifth_, top, fifth_, Line()},
                     wcsTextAlign::kRight);
    printer_.Advance();
  }
  // The quantity centred in a column as wide as "8888", the text after it.
  void Ticket(const std::string& quantity, const std::string& text) {
    if (!Room()) return;
    const int top = printer_.Top();
    // Measured on the device so the column fits four digits in the current font.
    const int column = device_.TextWidth("8888");
    if (!quantity.empty()) {
      device_.DrawText(quantity, {page_.left, top, column, Line()}, wcsTextAlign::kCenter);
    }
    device_.DrawText(text, {page_.left + column, top, page_.width - column, Line()},
                     wcsTextAlign::kLeft);
    printer_.Advance();
  }
  void Wrapped(const std::string& text, wcsTextAlign align) {
    // Each wrapped piece is its own row, so a long footer can run out of room partway.
    for (const std::string& part : WrapToWidth(device_, text, page_.width)) Text(part, align);
  }

 private:
  // Sticky: once false it stays false, and the caller learns the layout was cut short.
  bool Room() {
    if (ok_ && !printer_.Room()) ok_ = false;
    return ok_;
  }

  wcsPrinter& printer_;
  wcsPrintDevice& device_;
  const wcsRect page_;
  const int fifth_, itemWidth_;
  bool ok_ = true;
};

}  // namespace

std::vector<std::string> WrapToWidth(wcsPrintDevice& device, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  // Puts a word on the line, breaking it between characters when it is
  // wider than a whole line.
  auto place = [&](std::string word) {
    // A word joins the line with one space when the result still fits.
    const std::string longer = line.empty() ? word : line + " " + word;
    if (device.TextWidth(longer) <= width) {
      line = longer;
      return;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // A word too wide for a line is split between characters. The first character is always taken
    // (cut > 0), so each pass shortens the word even when a single character is wider than the
    // line.
    while (device.TextWidth(word) > width) {
      size_t cut = 0;
      while (cut < word.size()) {
        const size_t next = cut + CharacterLength(word, cut);
        if (cut > 0 && device.TextWidth(word.substr(0, next)) > width) break;
        cut = next;
      }
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  };
  size_t start = 0;
  // The "<=" places the text after the last space and places empty text once. Double spaces give
  // empty words, which add one extra space when it fits.
  while (start <= text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string::npos) space = text.size();
    place(text.substr(start, space - start));
    start = space + 1;
  }
  // Empty text still gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

bool LayOutCustomerReceipt(wcsPrinter& printer, const ReceiptDocument& r) {
  Rows rows(printer);
  for (const auto& [text, align] : r.header) rows.Text(text, align);
  // A missing customer or employee name prints a default.
  rows.Text(r.customerName.empty() ? "Walk-in Customer" : r.customerName, wcsTextAlign::kCenter);
  rows.Text(r.employeeName.empty() ? "Administrator" : r.employeeName, wcsTextAlign::kCenter);
  rows.Text("Invoice#: " + r.invoiceNumber, wcsTextAlign::kCenter);
  rows.Text(r.printedAt, wcsTextAlign::kCenter);
  rows.Rule();
  rows.Columns("ITEM", "QTY", "AMT");
  rows.Rule();
  for (const ReceiptLine& l : r.lines) {
    if (l.addOn) {
      // Add-ons are indented under their item and show the unit price with no quantity.
      rows.Columns("          > " + l.description, "", money::Format(l.unitPrice));
      continue;
    }
    std::string item = l.description;
    // The serial is shown only on lines with a positive quantity.
    if (l.quantity > 0 && !l.serial.empty()) item += " (" + l.serial + ")";
    // A returned item is marked and counts against the sale, so the lines
    // add up to the subtotal.
    if (l.isReturn) item = "RETURN " + item;
    // Two returned items at 3.50 show -7.00.
    const double amount = l.quantity * l.unitPrice;
    rows.Columns(item, std::to_string(l.quantity), money::Format(l.isReturn ? -amount : amount));
  }
  rows.Rule();
  rows.Total("Subtotal:", r.subtotal);
  // Any tax shows, a return's negative tax too.
  if (std::abs(r.tax) >= 0.005) rows.Total("Tax:", r.tax);
  rows.Total("Discount:", r.discount);
  if (r.tip > 0) {
    // The percent is rounded half away from zero, so 17.5 shows as "18%".
    rows.Total(r.tipIsPercent ? "Tip Amount (" + std::to_string(std::llround(r.tipPercent)) + "%):"
                              : "Tip Amount:",
               r.tip);
  }
  if (r.surcharge > 0) rows.Total("Surcharge", r.surcharge);
  rows.Total("Total:", r.total);
  // Part of the total already, so it is only told.
  if (!money::IsZero(r.includedTax)) rows.Total("VAT included:", r.includedTax);
  rows.Total("Payment:", r.paid);
  // A total of 20 paid with 25 gives -5, shown as Change Amount 5.00; a difference within the
  // tolerance shows as Balance.
  const double balance = money::Round(r.total - r.paid);
  if (balance < -money::kTolerance) {
    rows.Total("Change Amount:", -balance);
  } else {
    rows.Total("Balance:", balance);
  }
  if (r.lastChange >= money::kTolerance) rows.Total("Last Change Amount:", r.lastChange);
  if (!r.tenders.empty()) {
    rows.Rule();
    for (const ReceiptTender& tender : r.tenders) {
      rows.Columns(tender.method, "", money::Format(tender.amount));
      if (!tender.cardNumber.empty() || !tender.authorization.empty()) {
        std::string card = "  Card " + tender.cardNumber;
        if (!tender.authorization.empty()) card += "  Auth: " + tender.authorization;
        rows.Text(card, wcsTextAlign::kLeft);
      }
    }
  }
  rows.Rule();
  // Footer lines print in reverse of their order in the document.
  for (auto footer = r.footer.rbegin(); footer != r.footer.rend(); ++footer) {
    rows.Wrapped(footer->first, footer->second);
  }
  return rows.ok();
}

bool LayOutKitchenTicket(wcsPrinter& printer, const KitchenTicket& t) {
  Rows rows(printer);
  for (const auto& [text, align] : t.header) rows.Text(text, align);
  // The labels print even when their values are empty.
  rows.Text("Table: " + t.table, wcsTextAlign::kCenter);
  rows.Text("Order Number: " + t.orderNumber, wcsTextAlign::kCenter);
  rows.Text("Customer: " + t.customerName, wcsTextAlign::kCenter);
  rows.Text(t.printedAt, wcsTextAlign::kCenter);
  rows.Rule();
  for (const KitchenTicketLine& line : t.lines) {
    // The quantity is always a number here, so the centred column is always drawn.
    rows.Ticket(std::to_string(line.quantity), line.description);
    for (const std::string& modifier : line.modifiers) {
      rows.Text("       > " + modifier, wcsTextAlign::kLeft);
    }
  }
  return rows.ok();
}
