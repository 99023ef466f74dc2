// Suppliers and purchase orders.
#pragma once

#include <string>

#include "model/Record.h"

struct Supplier {
  std::string wcsuid, NativeID;
  std::string Name;
  std::string ContactName;
  std::string ContactTelephone;
  std::string ContactEmail;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string Website;
  std::string AccountNumber;
  std::string PaymentTerm;

  static const TableDescriptor<Supplier>& Descriptor();
  static int LoadByName(wcsDatabase& db, Supplier& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
};

struct PurchaseOrderHeader {
  std::string wcsuid, NativeID;
  std::string OrderDate;
  std::string SupplierID;
  std::string PaymentTerm;
  std::string OrderNote;

  static const TableDescriptor<PurchaseOrderHeader>& Descriptor();

  // Deletes the order and its lines in one transaction: both or neither.
  static int Delete(wcsDatabase& db, const std::string& key, std::string& message);
};

struct PurchaseOrderDetail {
  std::string wcsuid, NativeID;
  std::string OrderID;
  std::string Sku;
  std::string SupplierSku;
  std::string ProductID;
  std::string Name;
  double OrderQuantity = 0;
  double ReceivedQuantity = 0;
  double UnitCost = 0;

  static const TableDescriptor<PurchaseOrderDetail>& Descriptor();

  // Adds a received quantity (negative to correct) to the line of the order
  // for the product. A quantity of 0 writes nothing; 0 when there is no
  // such line.
  static int Receive(wcsDatabase& db, const std::string& orderId, const std::string& productId,
                     double quantity, std::string& message);
};
