// The settings and company tables: business settings, the company profile and
// its locations, generic lookup lists, the schema version and the restaurant
// floor layout.
#pragma once

#include <string>
#include <vector>

#include "model/Record.h"

struct DatabaseVersion {
  std::string wcsuid, NativeID;
  std::string VersionNo;

  static const TableDescriptor<DatabaseVersion>& Descriptor();
};

struct FloorLayoutItem {
  std::string wcsuid, NativeID;
  std::string Name;
  std::string ActionName;
  std::string ImagePath;
  std::string BackgroundColor;
  std::string ForegroundColor;
  int StartRow = 0;
  int StartColumn = 0;
  int RowSpan = 0;
  int ColumnSpan = 0;
  std::string Status = "Available";
  int GuestCount = 0;
  std::string GuestName;
  std::string OrderID;

  static const TableDescriptor<FloorLayoutItem>& Descriptor();
  static int LoadByActionName(wcsDatabase& db, FloorLayoutItem& r, const std::string& value) {
    return record::LoadBy(db, r, "ActionName", value);
  }
  static int LoadByOrderID(wcsDatabase& db, FloorLayoutItem& r, const std::string& value) {
    return record::LoadBy(db, r, "OrderID", value);
  }
};

// The business settings, a single row: opening hours per weekday, invoice
// note, date format, telephone mask, currency, printer margins, units and the
// restaurant reservation switches.
struct BusinessSettings {
  std::string wcsuid, NativeID;
  std::string SundayStartHour = "10", SundayStartMinute = "0";
  std::string SundayEndHour = "18", SundayEndMinute = "0";
  std::string MondayStartHour = "10", MondayStartMinute = "0";
  std::string MondayEndHour = "18", MondayEndMinute = "0";
  std::string TuesdayStartHour = "10", TuesdayStartMinute = "0";
  std::string TuesdayEndHour = "18", TuesdayEndMinute = "0";
  std::string WednesdayStartHour = "10", WednesdayStartMinute = "0";
  std::string WednesdayEndHour = "18", WednesdayEndMinute = "0";
  std::string ThursdayStartHour = "10", ThursdayStartMinute = "0";
  std::string ThursdayEndHour = "18", ThursdayEndMinute = "0";
  std::string FridayStartHour = "10", FridayStartMinute = "0";
  std::string FridayEndHour = "18", FridayEndMinute = "0";
  std::string SaturdayStartHour = "10", SaturdayStartMinute = "0";
  std::string SaturdayEndHour = "18", SaturdayEndMinute = "0";
  std::string InvoiceNote;
  std::string DateFormatPartOne = "MONTH";
  std::string DateFormatPartTwo = "DAY";
  std::string DateFormatPartThree = "YEAR";
  std::string TelephoneMask = "(###) ###-####";
  std::string CurrencyName = "Dollar";
  std::string CurrencySymbol = "$";
  std::string PrinterMarginLeft = "5";
  std::string PrinterMarginTop = "5";
  std::string PrinterMarginRight = "5";
  std::string PrinterMarginBottom = "5";
  std::string WeightUnit = "LB";
  std::string SizeUnit = "Inch";
  std::string VolumeUnit = "Gallon";
  // Stored as "Y"/"N", held as 1/0.
  int IsReservationSystemEnabled = 0;
  int IsWaitingListEnabled = 0;

  static const TableDescriptor<BusinessSettings>& Descriptor();
  // The single row: the first live one.
  // A stored "YYYYMMDD" date as the shop shows it ("12/31/2026").
  std::string ShowDate(const std::string& yyyymmdd) const;
  // A date typed in the shop's order of day, month and year, as "YYYYMMDD";
  // false when it is not a real calendar day.
  bool ReadDate(const std::string& typed, std::string& yyyymmdd) const;
  // How a date is typed: "MM/DD/YYYY".
  std::string DatePattern() const;
  static int LoadFirst(wcsDatabase& db, BusinessSettings& r) {
    return record::LoadWhere(db, r, {});
  }
};

// Short lookup lists: one row per entry, a type name and a text.
struct GenericType {
  std::string wcsuid, NativeID;
  std::string TypeName;
  std::string TypeText;

  static const TableDescriptor<GenericType>& Descriptor();
};

// The company, a single row. The database object creates this table itself
// on every open; the descriptor is here for loading and saving.
struct BusinessProfile {
  std::string wcsuid, NativeID;
  std::string locationnumber;
  std::string companyname;
  std::string companyaddress;
  std::string companyaddress2;
  std::string companycity;
  std::string companystate;
  std::string companyzipcode;
  std::string companytelephone;
  std::string companyfax;
  std::string companyemail;
  std::string companywebsite;

  static const TableDescriptor<BusinessProfile>& Descriptor();
  static int LoadFirst(wcsDatabase& db, BusinessProfile& r) { return record::LoadWhere(db, r, {}); }
  // The shop's address as its documents print it: the two street lines
  // joined ("12 High St, Unit 4"), and the town ("Springfield, IL 62701").
  std::string StreetLine() const;
  std::string TownLine() const;
};

// Further store locations of the company, created by the database object
// like BusinessProfile. `code` holds the location code and its name joined
// by "_SEP_".
struct BusinessLocation {
  std::string wcsuid, NativeID;
  std::string code;
  std::string address;
  std::string address2;
  std::string telephone;
  std::string fax;
  std::string email;

  static constexpr const char* kSeparator = "_SEP_";
  static const TableDescriptor<BusinessLocation>& Descriptor();
  static std::string MakeCode(const std::string& locationCode, const std::string& name) {
    return locationCode + kSeparator + name;
  }
  // The two parts of a code; false unless the separator occurs exactly once
  // with a non-empty part on each side.
  static bool SplitCode(const std::string& code, std::string& locationCode, std::string& name);
};

// One entry of the company's list of locations.
struct StoreLocation {
  std::string code;
  std::string name;
  std::string address, address2, telephone, fax, email;
};

// The code of the company's main location.
inline constexpr const char* kMainLocationCode = "1";

// "Main Location" (code "1", built from the company profile), then every
// BusinessLocation whose code splits into a code and a name, in NativeID
// order. The list is the company's, so it is read from every location.
std::vector<StoreLocation> ListStoreLocations(wcsDatabase& db);
