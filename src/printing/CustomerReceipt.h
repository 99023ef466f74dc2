// The customer's receipt of a sale, as it is laid out on the receipt
// printer's narrow page: the shop's header, who sold to whom, the invoice
// number and time, the lines, the totals and the footer.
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

struct ReceiptDocument {
  std::vector<std::pair<std::string, wcsTextAlign>> header, footer;
  std::string customerName;  // "Walk-in Customer" for a sale without one
  std::string employeeName;
  std::string invoiceNumber;
  std::string printedAt;  // date and time as the shop reads them
  std::vector<ReceiptLine> lines;
  double subtotal = 0, tax = 0, discount = 0, tip = 0, surcharge = 0, total = 0, paid = 0,
         lastChange = 0;
  bool tipIsPercent = false;
  double tipPercent = 0;
};

// Draws the receipt on the printer's page (started by the caller, finished
// by the caller).
void LayOutCustomerReceipt(wcsPrinter& printer, const ReceiptDocument& receipt);
// The footer text broken at spaces into lines that fit `width` pixels of
// the printer (a word longer than a line stands alone).
std::vector<std::string> WrapToWidth(wcsPrintDevice& device, const std::string& text, int width);
