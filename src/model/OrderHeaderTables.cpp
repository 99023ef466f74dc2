/*
 * Table descriptors are defined here for order and quote headers, their lines and the add-ons of
 * those lines. Each descriptor gives the table name, deletion policy, columns with widths,
 * references and indexes, and, for some tables, a validation rule that the record layer runs
 * before a write. Every descriptor is built once, inside a function-local static, on the first
 * call to its Descriptor(). FindByReference searches stored orders by reference.
 * CommissionRateText gives the text form that matches the 6-place CommissionRate column.
 */
#include "model/OrderHeaderTables.h"

#include "db/wcsDatabase.h"
#include "platform/Text.h"

namespace {

using record::Refuse;

}  // namespace

// The static is built on the first call, and the language makes that initialisation run once even
// with concurrent callers. Later calls return the same object.
const TableDescriptor<OrderHeader>& OrderHeader::Descriptor() {
  static const TableDescriptor<OrderHeader> d = [] {
    using R = OrderHeader;
    TableDescriptor<R> t;
    t.table = "OrderHeader";
    // Orders are never deleted; they are voided.
    t.deletion = Deletion::kNone;
    // Each References call follows the column it is chained after.
    t.Varchar("OrderDate", 10, &R::OrderDate)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("ShipToName", 50, &R::ShipToName)
        .Varchar("ShipToAddressLine1", 60, &R::ShipToAddressLine1)
        .Varchar("ShipToAddressLine2", 60, &R::ShipToAddressLine2)
        .Varchar("ShipToTelephone", 20, &R::ShipToTelephone)
        .Varchar("ShippingMethod", 40, &R::ShippingMethod)
        .Varchar("OrderStatus", 12, &R::OrderStatus)
        .Varchar("OrderType", 15, &R::OrderType)
        .Varchar("OrderNote", 255, &R::OrderNote)
        .Decimal("GratuityAmount", &R::GratuityAmount)
        .Decimal("SurchargeAmount", &R::SurchargeAmount)
        .Decimal("GratuityPercent", &R::GratuityPercent)
        .Varchar("GratuityPaidToEmployeeNo", 40, &R::GratuityPaidToEmployeeNo)
        .Decimal("OrderTotal", &R::OrderTotal)
        .Decimal("PaymentsTotal", &R::PaymentsTotal)
        .Varchar("ReferenceID", 40, &R::ReferenceID)
        .Varchar("ReferenceType", 25, &R::ReferenceType);
    // These are the columns orders are looked up by, such as a customer's orders or a ship-to name
    // or telephone.
    t.Index("CustomerID").Index("EmployeeID").Index("ShipToName").Index("ShipToTelephone");
    // The date must be exactly 8 characters, although its column is 10 wide, and the customer must
    // be set. The first failing check supplies the message.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.OrderDate.size() != 8) return Refuse(message, "Invalid Order Date");
      if (r.CustomerID.empty()) return Refuse(message, "CustomerID not set");
      return true;
    };
    return t;
  }();
  return d;
}

std::string OrderHeader::FindByReference(wcsDatabase& db, const std::string& referenceId,
                                         const std::string& referenceType) {
  // An order without a reference (every voided order) belongs to nothing.
  if (referenceId.empty()) return {};
  // The database filters on ReferenceID alone. The type is compared here, ignoring case, and the
  // first matching order in load order wins.
  for (const OrderHeader& order :
       record::LoadAll<OrderHeader>(db, {{"ReferenceID", referenceId}})) {
    if (text::EqualsNoCase(order.ReferenceType, referenceType)) return order.wcsuid;
  }
  return {};
}

const TableDescriptor<OrderDetail>& OrderDetail::Descriptor() {
  static const TableDescriptor<OrderDetail> d = [] {
    using R = OrderDetail;
    TableDescriptor<R> t;
    t.table = "OrderDetail";
    // Lines are replaced by the order's own save.
    t.deletion = Deletion::kNone;
    // CommissionRate is the one column declared with 6 places, the same precision
    // CommissionRateText writes.
    t.Varchar("ItemType", 20, &R::ItemType)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("OrderID", 40, &R::OrderID)
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("Sku", 40, &R::Sku)
        .Varchar("SerialNumber", 30, &R::SerialNumber)
        .Varchar("CategoryID", 40, &R::CategoryID)
        .References("Category")
        .Varchar("Name", 60, &R::Name)
        .Decimal("OrderQuantity", &R::OrderQuantity)
        .Decimal("ShippedQuantity", &R::ShippedQuantity)
        .Decimal("FullfilledQuantity", &R::FullfilledQuantity)
        .Decimal("OrderQuantityPrintedToKitchen", &R::OrderQuantityPrintedToKitchen)
        .Decimal("UnitPrice", &R::UnitPrice)
        .Decimal("AddOnsPricePerUnit", &R::AddOnsPricePerUnit)
        .Decimal("VATAmountPerUnit", &R::VATAmountPerUnit)
        .Decimal("Tax1Amount", &R::Tax1Amount)
        .Decimal("Tax1Rate", &R::Tax1Rate)
        .Decimal("Tax2Amount", &R::Tax2Amount)
        .Decimal("Tax2Rate", &R::Tax2Rate)
        .Decimal("Tax3Amount", &R::Tax3Amount)
        .Decimal("Tax3Rate", &R::Tax3Rate)
        .Decimal("DiscountRate", &R::DiscountRate)
        .Varchar("SeatOrCheckNo", 10, &R::SeatOrCheckNo)
        .Varchar("IsTaxExempt", 1, &R::IsTaxExempt)
        .Varchar("VATIncluded", 1, &R::VATIncluded)
        .Decimal("ProductCost", &R::ProductCost)
        .Decimal("CommissionRate", &R::CommissionRate, 6)
        .Varchar("RentalStartDateTime", 20, &R::RentalStartDateTime)
        .Varchar("GiftCertificateID", 40, &R::GiftCertificateID)
        .References("GiftCertificate")
        .Varchar("PromotionID", 40, &R::PromotionID)
        .References("Promotion");
    // The OrderID index serves loading and replacing an order's lines by the order key.
    t.Index("ItemType")
        .Index("OrderID")
        .Index("ProductID")
        .Index("Sku")
        .Index("SerialNumber")
        .Index("Name");
    return t;
  }();
  return d;
}

std::string OrderDetail::CommissionRateText(double rate) {
  // Any rate of 0.01 or less, including 0.005 or a negative rate, is written as "0". A rate such
  // as 0.125 is written with six places.
  return rate > 0.01 ? record::FormatDecimal(rate, 6) : "0";
}

const TableDescriptor<OrderDetailAddOn>& OrderDetailAddOn::Descriptor() {
  static const TableDescriptor<OrderDetailAddOn> d = [] {
    using R = OrderDetailAddOn;
    TableDescriptor<R> t;
    t.table = "OrderDetailAddOn";
    // Add-ons are never deleted through the descriptor. The validation below still refuses one
    // without an order key.
    t.deletion = Deletion::kNone;
    t.Varchar("OrderID", 40, &R::OrderID)
        .Varchar("OrderDetailID", 40, &R::OrderDetailID)
        .References("OrderDetail")
        .Varchar("Description", 60, &R::Description)
        .Decimal("Price", &R::Price);
    t.Index("OrderDetailID");
    // A save of the order drops its add-ons by the order's key.
    t.Index("OrderID");
    // The message names saveOrderDetailAddOns so the refusal can be traced to the add-on write.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.OrderID.empty()) return Refuse(message, "saveOrderDetailAddOns: Order ID not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<QuoteHeader>& QuoteHeader::Descriptor() {
  static const TableDescriptor<QuoteHeader> d = [] {
    using R = QuoteHeader;
    TableDescriptor<R> t;
    t.table = "QuoteHeader";
    // Deleting a quote takes its lines and add-ons with it.
    t.deletion = Deletion::kHard;
    t.Varchar("QuoteDate", 10, &R::QuoteDate)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("IsConverted", 1, &R::IsConverted)
        .Varchar("QuoteNote", 255, &R::QuoteNote)
        .Decimal("SurchargeAmount", &R::SurchargeAmount)
        .Decimal("DiscountAmount", &R::DiscountAmount)
        .Decimal("DiscountPercent", &R::DiscountPercent)
        .Decimal("QuoteTotal", &R::QuoteTotal);
    // A quote needs an 8-character date and a customer, the same rules an order has.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.QuoteDate.size() != 8) return Refuse(message, "Invalid Quote Date");
      if (r.CustomerID.empty()) return Refuse(message, "CustomerID not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<QuoteDetail>& QuoteDetail::Descriptor() {
  static const TableDescriptor<QuoteDetail> d = [] {
    using R = QuoteDetail;
    TableDescriptor<R> t;
    t.table = "QuoteDetail";
    // Quote lines have no delete policy of their own. They leave with their quote under kHard.
    t.deletion = Deletion::kNone;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("QuoteID", 40, &R::QuoteID)
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("Sku", 40, &R::Sku)
        .Varchar("CategoryID", 40, &R::CategoryID)
        .References("Category")
        .Varchar("Name", 60, &R::Name)
        .Decimal("QuoteQuantity", &R::QuoteQuantity)
        .Decimal("UnitPrice", &R::UnitPrice)
        .Decimal("AddOnsPricePerUnit", &R::AddOnsPricePerUnit)
        .Decimal("DiscountRate", &R::DiscountRate);
    // QuoteID serves loading a quote's lines and Sku serves product lookups. No CustomerID index
    // is declared, unlike on orders.
    t.Index("QuoteID").Index("Sku");
    return t;
  }();
  return d;
}

const TableDescriptor<QuoteDetailAddOn>& QuoteDetailAddOn::Descriptor() {
  static const TableDescriptor<QuoteDetailAddOn> d = [] {
    using R = QuoteDetailAddOn;
    TableDescriptor<R> t;
    t.table = "QuoteDetailAddOn";
    t.deletion = Deletion::kNone;
    // These columns keep the order twin's names, so OrderID holds the quote key here.
    t.Varchar("OrderID", 40, &R::OrderID)
        .Varchar("OrderDetailID", 40, &R::OrderDetailID)
        .References("OrderDetail")
        .Varchar("Description", 60, &R::Description)
        .Decimal("Price", &R::Price);
    // Only the parent key is required. Description and Price may be empty or zero.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.OrderID.empty()) return Refuse(message, "saveQuoteDetailAddOns: Order ID not set");
      return true;
    };
    return t;
  }();
  return d;
}
