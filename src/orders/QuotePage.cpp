/*
 * Turns a stored quote into a printable page. LoadQuoteDocument gathers the quote, the shop's
 * profile and settings, the customer and the logo into a QuoteDocument. QuoteHtml renders that as
 * a single HTML page with the logo embedded as a data URI, and WriteQuotePage saves it to disk.
 * PrintQuote draws the same document line by line on the report printer. Once loaded, the document
 * no longer depends on the database, so the page and the printout show the same figures.
 */
#include "orders/QuotePage.h"

#include <fstream>
#include <sstream>

#include "db/wcsDatabase.h"
#include "model/Base64.h"
#include "model/OrderTotals.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "platform/Folders.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsPrinter.h"
#include "printing/wcsPrinterRecordManager.h"

namespace {

// A missing or unreadable file gives an empty string, which LoadQuoteDocument treats as no logo.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// Replaces the five HTML-special characters and copies every other byte, so UTF-8 text passes
// through: `A&B "x"` becomes `A&amp;B &quot;x&quot;`.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool LoadQuoteDocument(wcsDatabase& db, const std::string& quoteKey,
                       const std::string& imagesFolder, QuoteDocument& document,
                       std::string& message) {
  QuoteHeader quote;
  if (!QuoteHeader::LoadByWcsuid(db, quote, quoteKey)) {
    message = "Error retrieving the quote detail";
    return false;
  }
  // Reset only after the quote loaded, so a failed load leaves the caller's document as it was,
  // and a reused one keeps no earlier rows.
  document = QuoteDocument{};
  const std::string logo = ReadBytes(imagesFolder + "/logo.gif");
  if (!logo.empty()) document.logo = "data:image/gif;base64," + Base64(logo);
  BusinessProfile shop;
  // The result of LoadFirst is not checked; the shop lines come from whatever the profile holds.
  BusinessProfile::LoadFirst(db, shop);
  document.companyName = shop.companyname;
  document.companyLines = {shop.StreetLine(), shop.TownLine(), shop.companytelephone};
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db, settings);
  document.date = settings.ShowDate(quote.QuoteDate);
  document.quoteKey = quote.wcsuid;
  document.quoteNumber = quote.NativeID;
  document.customerKey = quote.CustomerID;
  Customer customer;
  // A customer that fails to load leaves customerLines empty. Blank address lines are skipped, so
  // the block never has empty rows.
  if (record::LoadByWcsuid(db, customer, quote.CustomerID)) {
    document.customerLines.push_back(customer.DisplayName());
    for (const std::string& line : {customer.AddressLine1, customer.AddressLine2}) {
      if (!text::TrimBlanks(line).empty()) document.customerLines.push_back(line);
    }
  }
  // The figures as they were saved with the quote.
  const double discount = quote.DiscountAmount, total = quote.QuoteTotal;
  // The discount and total were read before this call, so the page shows the saved figures; only
  // the subtotal comes from the computation.
  const QuoteTotals totals = ComputeQuoteTotals(quote);
  for (const QuoteDetail& line : quote.Lines) {
    QuoteDocument::Row row;
    row.productId = line.Sku;
    row.description = line.Name;
    // QTY shows WholeQuantity, while the row total uses the unconverted quantity.
    row.quantity = WholeQuantity(line.QuoteQuantity);
    row.price = line.UnitPrice;
    row.total = line.QuoteQuantity * line.UnitPrice;
    document.rows.push_back(row);
  }
  document.subtotal = totals.subtotal;
  document.discount = discount;
  document.surcharge = quote.SurchargeAmount;
  document.total = total;
  return true;
}

std::string QuoteHtml(const QuoteDocument& d) {
  std::string h;
  h += "<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Quote " + EscapeHtml(d.quoteNumber) +
       "</title>\n</head>\n<body>\n";
  h += "<table width=\"90%\" align=\"center\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n";
  // The shop, and what the page is.
  h += "<tr>\n<td width=\"50%\" valign=\"top\">";
  if (!d.logo.empty()) {
    // The data URI is not escaped; base64 text and its fixed prefix contain no quote or angle
    // characters.
    h += "<img src=\"" + d.logo + "\" alt=\"Image\">";
  } else {
    // Without a logo, the shop's name and address lines take its place.
    h += "<p><font face=\"verdana\" size=\"6\" color=\"#555555\"><b>" + EscapeHtml(d.companyName) +
         "</b></font>";
    for (const std::string& line : d.companyLines) {
      h += "<br>\n<font face=\"verdana\" size=\"3\">" + EscapeHtml(line) + "</font>";
    }
    h += "</p>";
  }
  h += "</td>\n<td width=\"50%\" valign=\"top\" align=\"right\">";
  h += "<font face=\"verdana\" size=\"6\">Customer Quote</font><br>\n";
  h += "<font face=\"verdana\" size=\"3\"><b>DATE:     " + EscapeHtml(d.date) +
       "<br>\nQUOTE ID: " + EscapeHtml(d.quoteKey) +
       " - QUOTE NUMBER: " + EscapeHtml(d.quoteNumber) +
       "<br>\nCUSTOMER ID: " + EscapeHtml(d.customerKey) + "</b></font>";
  h += "</td>\n</tr>\n";
  h += "<tr><td colspan=\"2\" height=\"20\"></td></tr>\n";
  h += "<tr><td colspan=\"2\"><hr></td></tr>\n";
  // Who it is for.
  h += "<tr><td colspan=\"2\"><fieldset><legend>CUSTOMER INFO:</legend>";
  for (size_t i = 0; i < d.customerLines.size(); ++i) {
    // Lines are joined with <br>, with none before the first, so an unknown customer gives an
    // empty fieldset.
    h += (i ? "<br>\n" : "") + EscapeHtml(d.customerLines[i]);
  }
  h += "</fieldset></td></tr>\n";
  // What is offered.
  h += "<tr><td colspan=\"2\"><hr>\n";
  h += "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"3\">\n";
  h += "<tr bgcolor=\"#555555\" align=\"center\">";
  // The five column widths add up to 100%.
  const char* headings[][2] = {{"Product ID", "20%"},
                               {"DESCRIPTION", "35%"},
                               {"QTY", "15%"},
                               {"PRICE", "15%"},
                               {"TOTAL", "15%"}};
  for (const auto& heading : headings) {
    h += std::string("<td width=\"") + heading[1] + "\"><font color=\"#ffffff\"><b>" + heading[0] +
         "</b></font></td>";
  }
  h += "</tr>\n";
  for (const QuoteDocument::Row& row : d.rows) {
    h += "<tr><td align=\"left\">" + EscapeHtml(row.productId) + "</td><td align=\"left\">" +
         EscapeHtml(row.description) + "</td><td align=\"right\">" + std::to_string(row.quantity) +
         "</td><td align=\"right\">" + money::Format(row.price) + "</td><td align=\"right\">" +
         money::Format(row.total) + "</td></tr>\n";
  }
  h += "</table>\n</td></tr>\n";
  // What it comes to.
  h += "<tr><td colspan=\"2\"><hr></td></tr>\n";
  h += "<tr><td width=\"50%\"></td><td width=\"50%\">\n";
  h += "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n";
  auto total = [&h](const std::string& label, double value) {
    // Labels are not escaped because every caller passes a fixed literal.
    h += "<tr><td width=\"30%\" align=\"right\"><b>" + label +
         "</b></td><td width=\"30%\" align=\"right\">" + money::Format(value) + "</td></tr>\n";
  };
  total("Subtotal:", d.subtotal);
  total("Discount Amount:", d.discount);
  // The surcharge row appears only above money::kTolerance, while the discount row always appears,
  // even at zero.
  if (d.surcharge > money::kTolerance) total("Surcharge Amount:", d.surcharge);
  total("Total:", d.total);
  h += "</table>\n</td></tr>\n";
  h += "</table>\n</body>\n</html>\n";
  return h;
}

bool WriteQuotePage(const QuoteDocument& document, const std::string& path, std::string& message) {
  // Creates the quote's own folder first; a failure there shows up as the open failing below.
  folders::MakeFolder(folders::FolderOf(path));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << QuoteHtml(document);
  out.close();
  // Checked after close, so a failed open, write or close all give the same message.
  if (!out) {
    message = "The quote page could not be written to " + path;
    return false;
  }
  return true;
}

bool PrintQuote(const QuoteDocument& d, wcsComponent* owner) {
  wcsPrinter printer(GetReportPrinter());
  if (!printer.Start("Quote " + d.quoteNumber)) {
    // A failed start is reported only when the device did open; otherwise it returns false without
    // a message.
    return printer.Device().IsOpen() ? TellPrintFailed(owner) : false;
  }
  wcsPrintDevice& device = printer.Device();
  const wcsRect page = printer.Page();
  // One line of cells; each cell a share of the page's width.
  struct Cell {
    std::string text;
    int percent;
    wcsTextAlign align;
  };
  auto line = [&](const std::vector<Cell>& cells) {
    // With no room left the line is not drawn and false is returned; callers stop there and the
    // print is reported as failed.
    if (!printer.Room()) return false;
    int left = page.left;
    for (const Cell& cell : cells) {
      // A page 1000 wide gives a 35% cell a width of 350, and integer division drops any
      // remainder.
      const int width = page.width * cell.percent / 100;
      device.DrawText(cell.text, {left, printer.Top(), width, printer.LineHeight()}, cell.align);
      left += width;
    }
    printer.Advance();
    return true;
  };
  auto rule = [&] {
    if (!printer.Room()) return false;
    // The rule is drawn halfway down a line's height and then uses up that line.
    device.DrawRule(page.left, printer.Top() + printer.LineHeight() / 2, page.width);
    printer.Advance();
    return true;
  };
  const wcsTextAlign kLeft = wcsTextAlign::kLeft, kRight = wcsTextAlign::kRight;
  bool ok = line({{d.companyName, 50, kLeft}, {"Customer Quote", 50, kRight}});
  const std::vector<std::string> right{"DATE:     " + d.date, "QUOTE NUMBER: " + d.quoteNumber,
                                       "CUSTOMER ID: " + d.customerKey};
  // The i-th company line is paired with the i-th right-hand line. Beyond three company lines
  // nothing is printed, and missing ones print blank.
  for (size_t i = 0; ok && i < right.size(); ++i) {
    ok = line(
        {{i < d.companyLines.size() ? d.companyLines[i] : "", 50, kLeft}, {right[i], 50, kRight}});
  }
  // Each step runs only while ok holds, so the first line without room ends all further drawing.
  ok = ok && rule() && line({{"CUSTOMER INFO:", 100, kLeft}});
  for (size_t i = 0; ok && i < d.customerLines.size(); ++i) {
    ok = line({{d.customerLines[i], 100, kLeft}});
  }
  ok = ok && rule() &&
       line({{"Product ID", 20, kLeft},
             {"DESCRIPTION", 35, kLeft},
             {"QTY", 15, kRight},
             {"PRICE", 15, kRight},
             {"TOTAL", 15, kRight}});
  for (size_t i = 0; ok && i < d.rows.size(); ++i) {
    const QuoteDocument::Row& row = d.rows[i];
    ok = line({{row.productId, 20, kLeft},
               {row.description, 35, kLeft},
               {std::to_string(row.quantity), 15, kRight},
               {money::Format(row.price), 15, kRight},
               {money::Format(row.total), 15, kRight}});
  }
  ok = ok && rule();
  auto total = [&](const std::string& label, double value) {
    // Totals sit in the right 60%: an empty 40% cell, then label and amount at 30% each.
    return line({{"", 40, kLeft}, {label, 30, kRight}, {money::Format(value), 30, kRight}});
  };
  // As on the HTML page, the surcharge line is skipped at or below the tolerance.
  ok = ok && total("Subtotal:", d.subtotal) && total("Discount Amount:", d.discount) &&
       (d.surcharge <= money::kTolerance || total("Surcharge Amount:", d.surcharge)) &&
       total("Total:", d.total);
  // Finish runs only when every line fit, and a failure at either step is reported the same way.
  if (!ok || !printer.Finish()) return TellPrintFailed(owner);
  TellWhereWritten(printer.WrittenTo(), owner);
  return true;
}
