// The cellphone store's documents: prepaid airtime sold for a carrier and
// devices taken in for repair.
#pragma once

#include <string>

#include "model/Record.h"

struct AirtimePayment {
  std::string wcsuid, NativeID;
  std::string CarrierID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string IMEI;
  std::string Telephone;
  std::string Description;
  std::string ReferenceNumber;
  std::string EntryDate;
  double PaymentAmount = 0;

  static const TableDescriptor<AirtimePayment>& Descriptor();
  static int LoadByNativeID(wcsDatabase& db, AirtimePayment& r, const std::string& value) {
    return record::LoadBy(db, r, "NativeID", value);
  }
};

// A device in repair; ReturnedToOwner is "Y" once it went back, on
// ReturnedToOwnerDate.
struct RepairOrder {
  std::string wcsuid, NativeID;
  std::string CarrierID;
  std::string CustomerID;
  std::string EmployeeID;
  std::string IMEI;
  std::string Telephone;
  std::string Password;
  std::string Description;
  std::string RepairStatus;
  std::string EntryDate;
  double EstimatedRepairAmount = 0;
  double PaymentAmount = 0;
  std::string ReturnedToOwner;
  std::string ReturnedToOwnerDate;

  static const TableDescriptor<RepairOrder>& Descriptor();
  static int LoadByNativeID(wcsDatabase& db, RepairOrder& r, const std::string& value) {
    return record::LoadBy(db, r, "NativeID", value);
  }
};
