// The fuel-station tables: fuel types, tanks and pumps, fuel sales and
// deliveries, what is imported from the station controller (store sales and
// purchases, tenders, collected taxes) and the polling settings.
#pragma once

#include <string>

#include "model/Record.h"

// Blend1ID and Blend2ID each pair with the percent after them; nothing in this struct ties the two
// percents to a total or to IsBlended.
struct FuelType {
  // wcsuid is the row key that updates and lookups match on, and it is empty until the row is
  // first stored. NativeID sits beside it in every record of the catalogue.
  std::string wcsuid, NativeID;
  std::string Code;
  std::string Name;
  // IsBlended is a flag held as text, not a bool.
  std::string IsBlended;
  std::string Blend1ID;
  double Blend1Percent = 0;
  std::string Blend2ID;
  double Blend2Percent = 0;
  std::string FuelCategory;
  std::string MappedFuelGradeID;

  static const TableDescriptor<FuelType>& Descriptor();
  // Finds the fuel type by its Name column through record::LoadBy, the lookup Product::LoadBySku
  // falls back to.
  static int LoadByName(wcsDatabase& db, FuelType& r, const std::string& value) {
    return record::LoadBy(db, r, "Name", value);
  }
};

// FuelTypeID names the FuelType the tank holds. The volume, daily percentage, daily volume and
// water limit fields are held as text, so arithmetic on them must parse them first.
struct FuelTank {
  std::string wcsuid, NativeID;
  std::string TankNo;
  std::string Description;
  double InitialInventory = 0;
  std::string FuelTypeID;
  std::string TankType;
  std::string TankVolume;
  std::string DealerDailyPercentage;
  std::string DealerDailyVolume;
  std::string FederalDailyPercentage;
  std::string FederalDailyVolume;
  std::string LocalDailyPercentage;
  std::string LocalDailyVolume;
  std::string MaximumWater;
  std::string OilDailyPercentage;
  std::string OilDailyVolume;
  std::string Position;
  std::string Depth;

  static const TableDescriptor<FuelTank>& Descriptor();
  // Finds a tank by TankNo, a text column, through record::LoadBy.
  static int LoadByTankNo(wcsDatabase& db, FuelTank& r, const std::string& value) {
    return record::LoadBy(db, r, "TankNo", value);
  }
};

struct FuelPump {
  std::string wcsuid, NativeID;
  std::string PumpNo;
  std::string Description;
  std::string Location;

  static const TableDescriptor<FuelPump>& Descriptor();
  // Finds a pump by PumpNo the same way.
  static int LoadByPumpNo(wcsDatabase& db, FuelPump& r, const std::string& value) {
    return record::LoadBy(db, r, "PumpNo", value);
  }
};

// One fuel sale at a position for a fuel type: Amount, Gallons and a StickReading, with the entry
// date, event date and event time all kept as text.
struct FuelSale {
  std::string wcsuid, NativeID;
  std::string PositionID;
  std::string FuelTypeID;
  std::string EntryDate;
  std::string EventDate;
  std::string EventTime;
  double Amount = 0;
  double Gallons = 0;
  double StickReading = 0;

  static const TableDescriptor<FuelSale>& Descriptor();
};

// A fuel delivery on a supplier invoice. GrossVolume and Volume, the per-gallon costs and each tax
// are stored as given, and nothing here derives one from another.
struct FuelPurchase {
  std::string wcsuid, NativeID;
  std::string SupplierID;
  std::string InvoiceNo;
  std::string InvoiceDate;
  std::string FuelTypeID;
  double GrossVolume = 0;
  double Volume = 0;
  double CostPerGallon = 0;
  double FederalExciseTax = 0;
  double StateExciseTax = 0;
  double OtherStateTax = 0;
  double SalesTax = 0;
  double TaxAmount = 0;
  double TotalCostPerGallon = 0;

  static const TableDescriptor<FuelPurchase>& Descriptor();
};

// Single row, read as the first live row.
struct GasStationPollingSettings {
  std::string wcsuid, NativeID;
  // Flags default to "N", so a freshly built settings record has file monitoring, moving processed
  // files and FTP off.
  std::string UseFileMonitor = "N";
  std::string MoveFilesAfterProcessing = "N";
  std::string IsFtp = "N";
  std::string FtpUserName = "GilbarcoFTP";
  std::string FtpPassword;
  std::string InputFolderPath = "C:\\Passport\\XMLGateway";
  std::string ErrorFolderPath;
  std::string SuccessFolderPath;
  // Seconds between polls; 30 on a freshly built record.
  int PollingIntervalInSeconds = 30;

  static const TableDescriptor<GasStationPollingSettings>& Descriptor();
  // The settings row; 0 (and a cleared record) when there is none yet.
  static int Load(wcsDatabase& db, GasStationPollingSettings& r) {
    return record::LoadWhere(db, r, {});
  }
};

// One store sale line, tied by id to its transaction, cashier and register, and identified by
// POSCode in the format POSCodeFormat names.
struct GasStationStoreSale {
  std::string wcsuid, NativeID;
  std::string EntryDate;
  std::string EventDate;
  std::string EventTime;
  std::string TransactionID;
  std::string CashierID;
  std::string RegisterID;
  std::string POSCode;
  std::string POSCodeFormat;
  std::string Description;
  double RegularPrice = 0;
  double SalePrice = 0;
  double Amount = 0;
  double Quantity = 0;
  double AdjustmentAmount = 0;

  static const TableDescriptor<GasStationStoreSale>& Descriptor();
};

struct GasStationStorePurchase {
  std::string wcsuid, NativeID;
  std::string SupplierID;
  std::string InvoiceNo;
  std::string InvoiceDate;
  std::string POSCode;
  std::string Description;
  double Quantity = 0;
  double Amount = 0;

  static const TableDescriptor<GasStationStorePurchase>& Descriptor();
};

// One tender of a transaction: name and amount, then card type, authorization and approval codes,
// and the account holder's number and names.
struct TenderInfo {
  std::string wcsuid, NativeID;
  std::string EntryDate;
  std::string EventDate;
  std::string EventTime;
  std::string TransactionID;
  std::string CashierID;
  std::string RegisterID;
  std::string TenderName;
  double Amount = 0;
  std::string CardType;
  std::string AuthorizationResponseCode;
  std::string ApprovalReferenceCode;
  std::string ApprovalDate;
  std::string ApprovalTime;
  std::string AccountNumber;
  std::string AccountFirstName;
  std::string AccountLastName;

  static const TableDescriptor<TenderInfo>& Descriptor();
};

// Tax collected under one TaxID on one transaction, with the amount it was charged on.
struct CollectedTax {
  std::string wcsuid, NativeID;
  std::string TransactionID;
  std::string CashierID;
  std::string RegisterID;
  std::string TaxID;
  std::string EntryDate;
  std::string EventDate;
  std::string EventTime;
  double TaxableAmount = 0;
  double CollectedTaxAmount = 0;

  static const TableDescriptor<CollectedTax>& Descriptor();
};
