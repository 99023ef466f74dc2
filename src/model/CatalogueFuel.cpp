/*
 * Table descriptions for the fuel station, built the same way: each Descriptor fills a
 * function-local static once through a lambda. Each description gives columns with Varchar widths
 * or Decimal, References to the Supplier or FuelType tables, indexes, a deletion kind and, for
 * most tables, a validate lambda. The validate lambda refuses a row with the message of the first
 * required field that is empty. The catalogue tables FuelType, FuelTank and FuelPump use soft
 * deletion. The sale, tender and collected-tax tables use hard deletion. The purchase and
 * polling-settings tables use none.
 */
#include "model/CatalogueFuel.h"

#include "db/wcsDatabase.h"

namespace {

using record::Refuse;

}  // namespace

const TableDescriptor<FuelType>& FuelType::Descriptor() {
  static const TableDescriptor<FuelType> d = [] {
    using R = FuelType;
    TableDescriptor<R> t;
    t.table = "FuelType";
    t.deletion = Deletion::kSoft;
    // A blended fuel names up to two component fuel types by id, each with a Decimal percentage.
    // No rule checks that the percentages add up or that IsBlended matches the ids.
    t.Varchar("Code", 40, &R::Code)
        .Varchar("Name", 40, &R::Name)
        .Varchar("IsBlended", 1, &R::IsBlended)
        .Varchar("Blend1ID", 40, &R::Blend1ID)
        .Decimal("Blend1Percent", &R::Blend1Percent)
        .Varchar("Blend2ID", 40, &R::Blend2ID)
        .Decimal("Blend2Percent", &R::Blend2Percent)
        .Varchar("FuelCategory", 20, &R::FuelCategory)
        .Varchar("MappedFuelGradeID", 20, &R::MappedFuelGradeID);
    // A fuel type needs a name.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.Name.empty()) return Refuse(message, "Payment method is not set");
      return true;
    };
    return t;
  }();
  return d;
}

// The tank volume, the daily percentages and volumes, the maximum water and the depth are all
// Varchar(20) text. Only InitialInventory is a Decimal.
const TableDescriptor<FuelTank>& FuelTank::Descriptor() {
  static const TableDescriptor<FuelTank> d = [] {
    using R = FuelTank;
    TableDescriptor<R> t;
    t.table = "FuelTank";
    t.deletion = Deletion::kSoft;
    t.Varchar("TankNo", 20, &R::TankNo)
        .Varchar("Description", 50, &R::Description)
        .Decimal("InitialInventory", &R::InitialInventory)
        .Varchar("FuelTypeID", 40, &R::FuelTypeID)
        .References("FuelType")
        .Varchar("TankType", 30, &R::TankType)
        .Varchar("TankVolume", 20, &R::TankVolume)
        .Varchar("DealerDailyPercentage", 20, &R::DealerDailyPercentage)
        .Varchar("DealerDailyVolume", 20, &R::DealerDailyVolume)
        .Varchar("FederalDailyPercentage", 20, &R::FederalDailyPercentage)
        .Varchar("FederalDailyVolume", 20, &R::FederalDailyVolume)
        .Varchar("LocalDailyPercentage", 20, &R::LocalDailyPercentage)
        .Varchar("LocalDailyVolume", 20, &R::LocalDailyVolume)
        .Varchar("MaximumWater", 20, &R::MaximumWater)
        .Varchar("OilDailyPercentage", 20, &R::OilDailyPercentage)
        .Varchar("OilDailyVolume", 20, &R::OilDailyVolume)
        .Varchar("Position", 40, &R::Position)
        .Varchar("Depth", 20, &R::Depth);
    // TankNo is checked before FuelTypeID, so a row missing both reports only the tank number.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.TankNo.empty()) return Refuse(message, "Tank Number is not set");
      if (r.FuelTypeID.empty()) return Refuse(message, "Fuel Type is not set");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<FuelPump>& FuelPump::Descriptor() {
  static const TableDescriptor<FuelPump> d = [] {
    using R = FuelPump;
    TableDescriptor<R> t;
    t.table = "FuelPump";
    t.deletion = Deletion::kSoft;
    // A pump has only a number, a description and a location. The number is required.
    t.Varchar("PumpNo", 20, &R::PumpNo)
        .Varchar("Description", 60, &R::Description)
        .Varchar("Location", 40, &R::Location);
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.PumpNo.empty()) return Refuse(message, "Pump number is not set");
      return true;
    };
    return t;
  }();
  return d;
}

// The sale tables of the station are indexed only on columns they have.
const TableDescriptor<FuelSale>& FuelSale::Descriptor() {
  static const TableDescriptor<FuelSale> d = [] {
    using R = FuelSale;
    TableDescriptor<R> t;
    t.table = "FuelSale";
    t.deletion = Deletion::kHard;
    // Unlike the other descriptions, this chain declares its indexes inline after the columns, on
    // FuelTypeID and EntryDate.
    t.Varchar("PositionID", 40, &R::PositionID)
        .Varchar("FuelTypeID", 40, &R::FuelTypeID)
        .References("FuelType")
        .Varchar("EntryDate", 10, &R::EntryDate)
        .Varchar("EventDate", 10, &R::EventDate)
        .Varchar("EventTime", 10, &R::EventTime)
        .Decimal("Amount", &R::Amount)
        .Decimal("Gallons", &R::Gallons)
        .Decimal("StickReading", &R::StickReading)
        .Index("FuelTypeID")
        .Index("EntryDate");
    // The fuel type is checked before the entry date. Amount, Gallons and StickReading may stay
    // zero.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.FuelTypeID.empty()) return Refuse(message, "Fuel Type ID is not set");
      if (r.EntryDate.empty()) return Refuse(message, "Entry Date not set");
      return true;
    };
    return t;
  }();
  return d;
}

// No validate lambda is set, so a purchase row with any fields empty is accepted. Its four indexes
// cover supplier, invoice number, invoice date and fuel type.
const TableDescriptor<FuelPurchase>& FuelPurchase::Descriptor() {
  static const TableDescriptor<FuelPurchase> d = [] {
    using R = FuelPurchase;
    TableDescriptor<R> t;
    t.table = "FuelPurchase";
    t.deletion = Deletion::kNone;
    t.Varchar("SupplierID", 40, &R::SupplierID)
        .References("Supplier")
        .Varchar("InvoiceNo", 20, &R::InvoiceNo)
        .Varchar("InvoiceDate", 10, &R::InvoiceDate)
        .Varchar("FuelTypeID", 40, &R::FuelTypeID)
        .References("FuelType")
        .Decimal("GrossVolume", &R::GrossVolume)
        .Decimal("Volume", &R::Volume)
        .Decimal("CostPerGallon", &R::CostPerGallon)
        .Decimal("FederalExciseTax", &R::FederalExciseTax)
        .Decimal("StateExciseTax", &R::StateExciseTax)
        .Decimal("OtherStateTax", &R::OtherStateTax)
        .Decimal("SalesTax", &R::SalesTax)
        .Decimal("TaxAmount", &R::TaxAmount)
        .Decimal("TotalCostPerGallon", &R::TotalCostPerGallon)
        .Index("SupplierID")
        .Index("InvoiceNo")
        .Index("InvoiceDate")
        .Index("FuelTypeID");
    return t;
  }();
  return d;
}

// Folder paths get 512 characters and the FTP password 255. The polling interval is a Decimal, and
// the Y/N-style switches are one-character Varchar columns.
const TableDescriptor<GasStationPollingSettings>& GasStationPollingSettings::Descriptor() {
  static const TableDescriptor<GasStationPollingSettings> d = [] {
    using R = GasStationPollingSettings;
    TableDescriptor<R> t;
    t.table = "GasStationPollingSettings";
    t.deletion = Deletion::kNone;
    // No validate lambda is set, so the settings are saved as given.
    t.Varchar("UseFileMonitor", 1, &R::UseFileMonitor)
        .Varchar("MoveFilesAfterProcessing", 1, &R::MoveFilesAfterProcessing)
        .Varchar("IsFtp", 1, &R::IsFtp)
        .Varchar("FtpUserName", 100, &R::FtpUserName)
        .Varchar("FtpPassword", 255, &R::FtpPassword)
        .Varchar("InputFolderPath", 512, &R::InputFolderPath)
        .Varchar("ErrorFolderPath", 512, &R::ErrorFolderPath)
        .Varchar("SuccessFolderPath", 512, &R::SuccessFolderPath)
        .Decimal("PollingIntervalInSeconds", &R::PollingIntervalInSeconds);
    return t;
  }();
  return d;
}

// Store sales are indexed only on EntryDate, though the transaction, cashier and register ids are
// stored too.
const TableDescriptor<GasStationStoreSale>& GasStationStoreSale::Descriptor() {
  static const TableDescriptor<GasStationStoreSale> d = [] {
    using R = GasStationStoreSale;
    TableDescriptor<R> t;
    t.table = "GasStationStoreSale";
    t.deletion = Deletion::kHard;
    t.Varchar("EntryDate", 10, &R::EntryDate)
        .Varchar("EventDate", 10, &R::EventDate)
        .Varchar("EventTime", 10, &R::EventTime)
        .Varchar("TransactionID", 40, &R::TransactionID)
        .Varchar("CashierID", 40, &R::CashierID)
        .Varchar("RegisterID", 40, &R::RegisterID)
        .Varchar("POSCode", 30, &R::POSCode)
        .Varchar("POSCodeFormat", 30, &R::POSCodeFormat)
        .Varchar("Description", 50, &R::Description)
        .Decimal("RegularPrice", &R::RegularPrice)
        .Decimal("SalePrice", &R::SalePrice)
        .Decimal("Amount", &R::Amount)
        .Decimal("Quantity", &R::Quantity)
        .Decimal("AdjustmentAmount", &R::AdjustmentAmount)
        .Index("EntryDate");
    // A sale needs a POS code and an entry date, checked in that order. The prices and amounts may
    // stay zero.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.POSCode.empty()) return Refuse(message, "POSCode is not set");
      if (r.EntryDate.empty()) return Refuse(message, "Entry Date not set");
      return true;
    };
    return t;
  }();
  return d;
}

// Purchases reference the Supplier table and are indexed by supplier, invoice number and POS code.
const TableDescriptor<GasStationStorePurchase>& GasStationStorePurchase::Descriptor() {
  static const TableDescriptor<GasStationStorePurchase> d = [] {
    using R = GasStationStorePurchase;
    TableDescriptor<R> t;
    t.table = "GasStationStorePurchase";
    t.deletion = Deletion::kNone;
    t.Varchar("SupplierID", 40, &R::SupplierID)
        .References("Supplier")
        .Varchar("InvoiceNo", 20, &R::InvoiceNo)
        .Varchar("InvoiceDate", 10, &R::InvoiceDate)
        .Varchar("POSCode", 30, &R::POSCode)
        .Varchar("Description", 50, &R::Description)
        .Decimal("Quantity", &R::Quantity)
        .Decimal("Amount", &R::Amount)
        .Index("SupplierID")
        .Index("InvoiceNo")
        .Index("POSCode");
    // The four required fields are checked in declaration order, and the first empty one is the
    // one reported.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.SupplierID.empty()) return Refuse(message, "Supplier ID is not set");
      if (r.InvoiceNo.empty()) return Refuse(message, "Invoice Number is not set");
      if (r.InvoiceDate.empty()) return Refuse(message, "Invoice Date is not set");
      if (r.POSCode.empty()) return Refuse(message, "POSCode is not set");
      return true;
    };
    return t;
  }();
  return d;
}

// One tender line of a transaction. The card and approval fields are optional text, and rows are
// indexed by tender name and entry date.
const TableDescriptor<TenderInfo>& TenderInfo::Descriptor() {
  static const TableDescriptor<TenderInfo> d = [] {
    using R = TenderInfo;
    TableDescriptor<R> t;
    t.table = "TenderInfo";
    t.deletion = Deletion::kHard;
    t.Varchar("EntryDate", 10, &R::EntryDate)
        .Varchar("EventDate", 10, &R::EventDate)
        .Varchar("EventTime", 10, &R::EventTime)
        .Varchar("TransactionID", 40, &R::TransactionID)
        .Varchar("CashierID", 40, &R::CashierID)
        .Varchar("RegisterID", 40, &R::RegisterID)
        .Varchar("TenderName", 30, &R::TenderName)
        .Decimal("Amount", &R::Amount)
        .Varchar("CardType", 30, &R::CardType)
        .Varchar("AuthorizationResponseCode", 30, &R::AuthorizationResponseCode)
        .Varchar("ApprovalReferenceCode", 30, &R::ApprovalReferenceCode)
        .Varchar("ApprovalDate", 10, &R::ApprovalDate)
        .Varchar("ApprovalTime", 10, &R::ApprovalTime)
        .Varchar("AccountNumber", 30, &R::AccountNumber)
        .Varchar("AccountFirstName", 30, &R::AccountFirstName)
        .Varchar("AccountLastName", 30, &R::AccountLastName)
        .Index("TenderName")
        .Index("EntryDate");
    // The tender name is checked before the entry date.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.TenderName.empty()) return Refuse(message, "Tender Name is not set");
      if (r.EntryDate.empty()) return Refuse(message, "Entry Date not set");
      return true;
    };
    return t;
  }();
  return d;
}

// The tax collected on one transaction, indexed by entry date only.
const TableDescriptor<CollectedTax>& CollectedTax::Descriptor() {
  static const TableDescriptor<CollectedTax> d = [] {
    using R = CollectedTax;
    TableDescriptor<R> t;
    t.table = "CollectedTax";
    t.deletion = Deletion::kHard;
    t.Varchar("TransactionID", 40, &R::TransactionID)
        .Varchar("CashierID", 40, &R::CashierID)
        .Varchar("RegisterID", 40, &R::RegisterID)
        .Varchar("TaxID", 30, &R::TaxID)
        .Varchar("EntryDate", 10, &R::EntryDate)
        .Varchar("EventDate", 10, &R::EventDate)
        .Varchar("EventTime", 10, &R::EventTime)
        .Decimal("TaxableAmount", &R::TaxableAmount)
        .Decimal("CollectedTaxAmount", &R::CollectedTaxAmount)
        .Index("EntryDate");
    // EntryDate is the only required field. TaxID and the amounts may stay empty or zero.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.EntryDate.empty()) return Refuse(message, "Entry Date not set");
      return true;
    };
    return t;
  }();
  return d;
}
