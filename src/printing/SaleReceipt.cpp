/*
 * Turns a stored order into a ReceiptDocument and prints receipts and kitchen tickets, each on its
 * role's printer. LoadSaleReceipt reads the order, the shop profile and the business settings.
 * From them it fills the header, the names, the time taken from the order's key, the lines with
 * their add-ons, the stored totals, the tenders, the paid and change figures, and a footer drawn
 * from the invoice note. Both print functions run the same sequence: Start, lay out, Finish, then
 * tell the user where a file went. A Start that fails before the device opened returns false
 * silently.
 */
#include "printing/SaleReceipt.h"

#include <cmath>

#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/OrderTotals.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "printing/wcsPrinter.h"
#include "ui/wcsToolkit.h"

namespace {

// A refund counts as change only by its note, compared without regard to case.
bool IsChange(const Refund& refund) { return text::EqualsNoCase(refund.Note, kChangeRefundNote); }

// Whether the refund was written after the other: row numbers grow.
bool Later(const Refund& refund, const Refund& other) {
  if (refund.NativeID.size() != other.NativeID.size()) {
    return refund.NativeID.size() > other.NativeID.size();
  }
  return refund.NativeID > other.NativeID;
}

}  // namespace

// The header has at most three centred lines, and empty ones are skipped. The telephone joins the
// town line after two spaces; with no town, the line is just "Tel: " and the number.
std::vector<ReceiptText> ReceiptShopHeader(const BusinessProfile& shop) {
  std::vector<ReceiptText> header;
  if (!shop.companyname.empty()) {
    header.push_back({text::ToUpperAscii(shop.companyname), wcsTextAlign::kCenter});
  }
  const std::string street = shop.StreetLine();
  std::string town = shop.TownLine();
  if (!shop.companytelephone.empty()) {
    town += (town.empty() ? "Tel: " : "  Tel: ") + shop.companytelephone;
  }
  for (const std::string& line : {street, town}) {
    if (!line.empty()) header.push_back({line, wcsTextAlign::kCenter});
  }
  return header;
}

// The first six characters of the timestamp are hours, minutes and seconds. For example,
// "143005123" becomes "14:30:05".
std::string ReceiptTimeNow(wcsDatabase& db) {
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db, dates);
  const wcsDateTime now = wcsClock::Now();
  const std::string time = wcsClock::TimeStampText(now);  // HHMMSSmmm
  return dates.ShowDate(wcsClock::DateText(now)) + " " + time.substr(0, 2) + ":" +
         time.substr(2, 2) + ":" + time.substr(4, 2);
}

// An empty ID or a failed load gives an empty name. Otherwise the full Name is preferred, and the
// first and last names are trimmed so that a missing half leaves no stray space.
std::string ReceiptCustomerName(wcsDatabase& db, const std::string& customerId) {
  Customer customer;
  if (customerId.empty() || !record::LoadByWcsuid(db, customer, customerId)) return {};
  if (!customer.Name.empty()) return customer.Name;
  return text::TrimSpace(customer.FirstName + " " + customer.LastName);
}

// The time is appended only when the key is at least 14 characters long and begins with the
// order's date. A key whose characters after the date are "143005..." adds " 14:30:05"; any other
// key leaves the date alone.
std::string SaleDateTime(wcsDatabase& db, const OrderHeader& order) {
  BusinessSettings dates;
  BusinessSettings::LoadFirst(db, dates);
  std::string shown = dates.ShowDate(order.OrderDate);
  // A key is "YYYYMMDD" + "HHMMSSmmm" + a counter, made when the order was
  // first stored.
  const std::string& key = order.wcsuid;
  if (key.size() >= 14 && key.compare(0, 8, order.OrderDate) == 0) {
    shown += " " + key.substr(8, 2) + ":" + key.substr(10, 2) + ":" + key.substr(12, 2);
  }
  return shown;
}

bool LoadSaleReceipt(wcsDatabase& db, const std::string& orderNumber, bool restaurant,
                     ReceiptDocument& receipt, std::string& title, std::string& text) {
  OrderHeader order;
  // An empty number and a failed load produce the same messages.
  if (orderNumber.empty() || !OrderHeader::LoadByNativeID(db, order, orderNumber)) {
    title = "Unable to load specified sale number";
    text = "Error loading the sale " + orderNumber + " from the database";
    return false;
  }
  if (order.Lines.empty()) {
    title = "Cannot print empty carts";
    text = "Selected sale does not contain any items";
    return false;
  }
  BusinessProfile shop;
  BusinessProfile::LoadFirst(db, shop);
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db, settings);

  // The receipt is reset, so nothing from an earlier use of the same object remains.
  receipt = ReceiptDocument{};
  receipt.header = ReceiptShopHeader(shop);
  const std::string when = SaleDateTime(db, order);
  // The pickup and delivery lines are added only for a restaurant, with the order type compared
  // without regard to case.
  if (restaurant && text::EqualsNoCase(order.OrderType, "Pickup")) {
    receipt.header.push_back({"PICKUP", wcsTextAlign::kCenter});
    receipt.header.push_back({"[Pickup Date/Time: " + when + "]", wcsTextAlign::kCenter});
  } else if (restaurant && text::EqualsNoCase(order.OrderType, "Delivery")) {
    receipt.header.push_back({"DELIVERY", wcsTextAlign::kCenter});
    receipt.header.push_back({"[Delivery Date/Time: " + when + "]", wcsTextAlign::kCenter});
  }
  if (text::EqualsNoCase(order.OrderStatus, "Voided")) {
    receipt.header.push_back({"*** VOIDED ***", wcsTextAlign::kCenter});
  }
  // The customer and employee names are left empty here when there is no record.
  receipt.customerName = ReceiptCustomerName(db, order.CustomerID);
  Employee employee;
  if (!order.EmployeeID.empty() && record::LoadByWcsuid(db, employee, order.EmployeeID)) {
    receipt.employeeName = text::TrimSpace(employee.FirstName + " " + employee.LastName);
  }
  receipt.invoiceNumber = order.NativeID;
  receipt.printedAt = when;

  for (const OrderDetail& line : order.Lines) {
    ReceiptLine row;
    row.isReturn = IsReturnLine(line);
    row.description = line.Name;
    row.serial = line.SerialNumber;
    row.quantity = WholeQuantity(line.OrderQuantity);
    row.unitPrice = line.UnitPrice;
    receipt.lines.push_back(row);
    // Add-on rows follow their line immediately, with a quantity of 0. The price is the add-on's
    // price times the line's quantity: 0.50 on a quantity of 3 prints 1.50.
    for (const OrderDetailAddOn& addOn : line.AddOns) {
      ReceiptLine extra;
      extra.addOn = true;
      extra.description = addOn.Description;
      // What the add-on comes to on the whole line.
      extra.unitPrice = addOn.Price * row.quantity;
      receipt.lines.push_back(extra);
    }
  }
  // The figures as they were stored: the taxes the customer was charged.
  const OrderTotals totals = StoredOrderTotals(order);
  receipt.subtotal = totals.subtotal;
  receipt.tax = totals.tax;
  receipt.includedTax = totals.includedTax;
  receipt.discount = totals.discount;
  // Only the tip and the surcharge are rounded to cents here; the other figures are copied as
  // stored.
  receipt.tip = money::RoundCents(totals.gratuity);
  receipt.tipIsPercent = order.GratuityPercent > 0;
  receipt.tipPercent = order.GratuityPercent;
  receipt.surcharge = money::RoundCents(totals.surcharge);
  receipt.total = totals.total;
  // What the customer handed over; the change shows as the change amount.
  // Money given back for another reason (a void) is no longer paid.
  double paid = 0;
  // Every payment is listed, with its amount. A voided one is marked " (voided)" and does not
  // count toward `paid`. The card number and authorization are filled only for the credit-card
  // type.
  for (const OrderPayment& payment : order.Payments) {
    ReceiptTender tender;
    tender.method =
        payment.PaymentMethodName.empty() ? payment.PaymentType : payment.PaymentMethodName;
    // A card the gateway voided paid nothing.
    if (payment.GatewayCancelAuthorizationCode.empty()) {
      paid += payment.PaymentAmount;
    } else {
      tender.method += " (voided)";
    }
    tender.amount = payment.PaymentAmount;
    if (text::EqualsNoCase(payment.PaymentType, kCreditCardType)) {
      tender.cardNumber = payment.PaymentReferenceNo;
      tender.authorization = payment.GatewayAuthorizationCode;
    }
    receipt.tenders.push_back(tender);
  }
  // The change handed back is its own line; the latest when the order was
  // paid more than once.
  const Refund* lastChange = nullptr;
  // Refunds that are not change are subtracted from `paid`. Change refunds are not subtracted;
  // only the latest of them, by Later, becomes `lastChange`. For example, 20 paid with 5 in change
  // gives paid 20 and change 5, while 20 paid and then refunded for a void gives paid 0.
  for (const Refund& refund : order.Refunds) {
    if (!IsChange(refund)) {
      paid -= refund.RefundAmount;
    } else if (lastChange == nullptr || Later(refund, *lastChange)) {
      lastChange = &refund;
    }
  }
  receipt.paid = money::RoundCents(paid);
  if (lastChange != nullptr) receipt.lastChange = money::RoundCents(lastChange->RefundAmount);

  // The invoice note, a footer line per line of it.
  size_t start = 0;
  while (start < settings.InvoiceNote.size()) {
    size_t end = settings.InvoiceNote.find('\n', start);
    if (end == std::string::npos) end = settings.InvoiceNote.size();
    std::string line = settings.InvoiceNote.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!text::TrimSpace(line).empty()) receipt.footer.push_back({line, wcsTextAlign::kCenter});
    start = end + 1;
  }
  // These two lines always close the footer. With an empty company name, the first one ends after
  // "at ".
  receipt.footer.push_back(
      {"Thank you for shopping at " + shop.companyname, wcsTextAlign::kCenter});
  receipt.footer.push_back({"Please Keep Your Receipt", wcsTextAlign::kCenter});
  return true;
}

bool PrintSaleReceipt(wcsDatabase& db, const std::string& orderNumber, bool restaurant,
                      wcsComponent* owner) {
  ReceiptDocument receipt;
  std::string title, text;
  if (!LoadSaleReceipt(db, orderNumber, restaurant, receipt, title, text)) {
    wcsMessageBox(text, title, wcsMB_OK, wcsICON_EXCLAMATION, owner);
    return false;
  }
  // GetReceiptPrinter is called with no path here.
  wcsPrinter printer(GetReceiptPrinter());
  if (!printer.Start("Receipt " + orderNumber)) {
    // Start fails with the device still closed when nothing could be opened; that returns false
    // without a message. A failure after the device opened is reported.
    return printer.Device().IsOpen() ? TellPrintFailed(owner) : false;
  }
  // A failing layout or Finish has already aborted the document by this point; only the message
  // remains to be shown.
  if (!LayOutCustomerReceipt(printer, receipt) || !printer.Finish()) return TellPrintFailed(owner);
  // Nothing is shown when the receipt went to a printer rather than a file.
  TellWhereWritten(printer.WrittenTo(), owner);
  return true;
}

bool PrintKitchenTicket(const KitchenTicket& ticket, wcsComponent* owner) {
  wcsPrinter printer(GetKitchenPrinter());
  if (!printer.Start("Kitchen " + ticket.orderNumber)) {
    return printer.Device().IsOpen() ? TellPrintFailed(owner) : false;
  }
  if (!LayOutKitchenTicket(printer, ticket) || !printer.Finish()) return TellPrintFailed(owner);
  TellWhereWritten(printer.WrittenTo(), owner);
  return true;
}
