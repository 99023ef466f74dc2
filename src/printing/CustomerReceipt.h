// The customer's receipt of a sale, as it is laid out on the receipt
// printer's narrow page: the shop's header, who sold to whom, the invoice
// number and time, the lines, the totals, how it was paid and the footer.
// A long sale goes on over further pages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/wcsPrintDevice.h"

class wcsPrinter;

struct ReceiptLine {
  bool addOn = false;  // an add-on or modifier of the line above
  bool isReturn = false;
  std::string description;
  std::string serial;
  int quantity = 0;
  double unitPrice = 0;  // of an add-on: its price
};

// One tender of the sale; a card's number is kept masked.
struct ReceiptTender {
  std::string method;
  double amount = 0;
  std::string cardNumber;
  std::string authorization;
};

using ReceiptText = std::pair<std::string, wcsTextAlign>;

struct ReceiptDocument {
  std::vector<ReceiptText> header, footer;
  std::string customerName;  // "Walk-in Customer" for a sale without one
  std::string employeeName;  // "Administrator" when unknown
  std::string invoiceNumber;
  std::string printedAt;  // the sale's date and time as the shop reads them
  std::vector<ReceiptLine> lines;
  // `tax` is what the customer pays on top of the prices; `includedTax` the
  // VAT the prices already hold (printed as information under the total).
  // `lastChange` is the change handed back when the sale was paid.
  double subtotal = 0, tax = 0, discount = 0, tip = 0, surcharge = 0, total = 0, paid = 0,
         lastChange = 0, includedTax = 0;
  bool tipIsPercent = false;
  double tipPercent = 0;
  std::vector<ReceiptTender> tenders;
};

// Draws the receipt from the printer's current line on (the caller starts
// and finishes the document); false when the printer refused a new page
// (the document is then aborted).
bool LayOutCustomerReceipt(wcsPrinter& printer, const ReceiptDocument& receipt);
// The text broken at spaces into lines that fit `width` pixels of the
// printer; a word wider than a line is broken between characters.
std::vector<std::string> WrapToWidth(wcsPrintDevice& device, const std::string& text, int width);

// What the kitchen is sent of an order: per line the quantity not sent yet,
// with the line's modifiers.
struct KitchenTicketLine {
  int quantity = 0;
  std::string description;
  std::vector<std::string> modifiers;
};

struct KitchenTicket {
  std::vector<ReceiptText> header;
  // `printedAt`: when the ticket is printed, so the kitchen sees how long
  // an order has waited.
  std::string table, orderNumber, customerName, printedAt;
  std::vector<KitchenTicketLine> lines;
};

bool LayOutKitchenTicket(wcsPrinter& printer, const KitchenTicket& ticket);
