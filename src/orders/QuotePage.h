// The quote as the customer takes it away: a page (QUOTE.html) opened with
// the desktop's viewer, and the same quote printed on the printer of reports
// (a PDF file of the data folder where there is no printer).
#pragma once

#include <string>
#include <vector>

#include "model/OrderHeaderTables.h"

class wcsComponent;
class wcsDatabase;

struct QuoteDocument {
  // The shop's logo as a data URI; empty when it could not be read, and the
  // company's name and three lines of its profile stand instead.
  std::string logo;
  std::string companyName;
  std::vector<std::string> companyLines;
  std::string date;  // as the shop shows dates
  std::string quoteKey, quoteNumber, customerKey;
  std::vector<std::string> customerLines;  // name, then the address lines
  struct Row {
    std::string productId;  // what the shop knows the product by (its SKU)
    std::string description;
    int quantity = 0;
    double price = 0;
    double total = 0;
  };
  std::vector<Row> rows;
  double subtotal = 0, discount = 0, surcharge = 0, total = 0;
};

// The document of a stored quote as it was saved, read again from the
// database with its lines. False with the reason when it cannot be read.
bool LoadQuoteDocument(wcsDatabase& db, const std::string& quoteKey,
                       const std::string& imagesFolder, QuoteDocument& document,
                       std::string& message);
// The page: every text written into it is escaped, so that what the shop or
// the customer typed prints as typed.
std::string QuoteHtml(const QuoteDocument& document);
// Text as HTML shows it: &, <, >, " and ' written as entities.
std::string EscapeHtml(const std::string& text);
// Writes the page to `path` (its folder made when missing); false with the
// reason.
bool WriteQuotePage(const QuoteDocument& document, const std::string& path, std::string& message);
// Prints the quote on the printer of reports; what went wrong, and the file
// when it went to one, is told to the user. False when nothing was printed.
bool PrintQuote(const QuoteDocument& document, wcsComponent* owner = nullptr);
