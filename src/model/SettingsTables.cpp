/*
 * Declares the table layouts of the settings records: column names, widths, value kinds, deletion
 * mode and the checks a record must pass. Each layout is built once, in a function-local static,
 * on the first call to its Descriptor. The file also formats the business profile's address lines
 * and splits a location's stored code into its location code and name. It lists the store
 * locations with the main one first, and forwards date display and parsing to the display-date
 * routines with the business settings' three format parts.
 */
#include "model/SettingsTables.h"

#include <utility>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/DisplayDate.h"

const TableDescriptor<DatabaseVersion>& DatabaseVersion::Descriptor() {
  // Built by the lambda on the first call and kept for the program's life; C++ makes this one-time
  // initialisation thread-safe.
  static const TableDescriptor<DatabaseVersion> d = [] {
    TableDescriptor<DatabaseVersion> t;
    t.table = "DatabaseVersion";
    t.deletion = Deletion::kNone;
    t.Varchar("VersionNo", 20, &DatabaseVersion::VersionNo);
    return t;
  }();
  return d;
}

const TableDescriptor<FloorLayoutItem>& FloorLayoutItem::Descriptor() {
  static const TableDescriptor<FloorLayoutItem> d = [] {
    using R = FloorLayoutItem;
    TableDescriptor<R> t;
    t.table = "FloorLayoutItem";
    t.deletion = Deletion::kSoft;
    // Each column call returns the descriptor so the calls chain; a Holds call marks the column
    // declared just before it.
    t.Varchar("Name", 30, &R::Name)
        .Varchar("ActionName", 30, &R::ActionName)
        .Varchar("ImagePath", 255, &R::ImagePath)
        .Varchar("BackgroundColor", 15, &R::BackgroundColor)
        .Holds(ValueKind::kColour)
        .Varchar("ForegroundColor", 15, &R::ForegroundColor)
        .Holds(ValueKind::kColour)
        .Decimal("StartRow", &R::StartRow)
        .Decimal("StartColumn", &R::StartColumn)
        .Decimal("RowSpan", &R::RowSpan)
        .Decimal("ColumnSpan", &R::ColumnSpan)
        .Varchar("Status", 30, &R::Status)
        .Decimal("GuestCount", &R::GuestCount)
        .Varchar("GuestName", 30, &R::GuestName)
        .Varchar("OrderID", 40, &R::OrderID);
    // The checks stop at the first failure, so the message names one problem at a time.
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      if (r.Name.empty()) {
        message = "Name is not set";
        return false;
      }
      if (r.ActionName.empty()) {
        message = "Action Name is not set";
        return false;
      }
      FloorLayoutItem other;
      // A match counts as a clash only when its key differs, so saving a row again with its own
      // action name passes.
      if (R::LoadByActionName(db, other, r.ActionName) && other.wcsuid != r.wcsuid) {
        message = "This action name is already assigned to another record";
        return false;
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<BusinessSettings>& BusinessSettings::Descriptor() {
  static const TableDescriptor<BusinessSettings> d = [] {
    using R = BusinessSettings;
    TableDescriptor<R> t;
    t.table = "BusinessSettings";
    t.deletion = Deletion::kNone;
    // Each weekday has a start and an end, each an hour and a minute, stored as text of up to
    // three characters and marked with its value kind.
    t.Varchar("SundayStartHour", 3, &R::SundayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("SundayStartMinute", 3, &R::SundayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("SundayEndHour", 3, &R::SundayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("SundayEndMinute", 3, &R::SundayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("MondayStartHour", 3, &R::MondayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("MondayStartMinute", 3, &R::MondayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("MondayEndHour", 3, &R::MondayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("MondayEndMinute", 3, &R::MondayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("TuesdayStartHour", 3, &R::TuesdayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("TuesdayStartMinute", 3, &R::TuesdayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("TuesdayEndHour", 3, &R::TuesdayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("TuesdayEndMinute", 3, &R::TuesdayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("WednesdayStartHour", 3, &R::WednesdayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("WednesdayStartMinute", 3, &R::WednesdayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("WednesdayEndHour", 3, &R::WednesdayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("WednesdayEndMinute", 3, &R::WednesdayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("ThursdayStartHour", 3, &R::ThursdayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("ThursdayStartMinute", 3, &R::ThursdayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("ThursdayEndHour", 3, &R::ThursdayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("ThursdayEndMinute", 3, &R::ThursdayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("FridayStartHour", 3, &R::FridayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("FridayStartMinute", 3, &R::FridayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("FridayEndHour", 3, &R::FridayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("FridayEndMinute", 3, &R::FridayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("SaturdayStartHour", 3, &R::SaturdayStartHour)
        .Holds(ValueKind::kHour)
        .Varchar("SaturdayStartMinute", 3, &R::SaturdayStartMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("SaturdayEndHour", 3, &R::SaturdayEndHour)
        .Holds(ValueKind::kHour)
        .Varchar("SaturdayEndMinute", 3, &R::SaturdayEndMinute)
        .Holds(ValueKind::kMinute)
        .Varchar("InvoiceNote", 1024, &R::InvoiceNote)
        .Varchar("DateFormatPartOne", 10, &R::DateFormatPartOne)
        .Varchar("DateFormatPartTwo", 10, &R::DateFormatPartTwo)
        .Varchar("DateFormatPartThree", 10, &R::DateFormatPartThree)
        .Varchar("TelephoneMask", 30, &R::TelephoneMask)
        .Varchar("CurrencyName", 40, &R::CurrencyName)
        .Varchar("CurrencySymbol", 10, &R::CurrencySymbol)
        .Varchar("PrinterMarginLeft", 5, &R::PrinterMarginLeft)
        .Holds(ValueKind::kPercent)
        .Varchar("PrinterMarginTop", 5, &R::PrinterMarginTop)
        .Holds(ValueKind::kPercent)
        .Varchar("PrinterMarginRight", 5, &R::PrinterMarginRight)
        .Holds(ValueKind::kPercent)
        .Varchar("PrinterMarginBottom", 5, &R::PrinterMarginBottom)
        .Holds(ValueKind::kPercent)
        .Varchar("WeightUnit", 30, &R::WeightUnit)
        .Varchar("SizeUnit", 30, &R::SizeUnit)
        .Varchar("VolumeUnit", 30, &R::VolumeUnit)
        .YesNo("IsReservationSystemEnabled", &R::IsReservationSystemEnabled)
        .YesNo("IsWaitingListEnabled", &R::IsWaitingListEnabled);
    return t;
  }();
  return d;
}

const TableDescriptor<GenericType>& GenericType::Descriptor() {
  static const TableDescriptor<GenericType> d = [] {
    using R = GenericType;
    TableDescriptor<R> t;
    t.table = "GenericType";
    t.deletion = Deletion::kHard;
    t.Varchar("TypeName", 40, &R::TypeName).Varchar("TypeText", 255, &R::TypeText);
    t.Index("TypeName");
    // The only rule for a type is a non-empty TypeName; TypeText may be blank.
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.TypeName.empty()) {
        message = "TypeName cannot be null";
        return false;
      }
      return true;
    };
    return t;
  }();
  return d;
}

std::string BusinessProfile::StreetLine() const {
  std::string street = companyaddress;
  // The comma is added only when both lines are present: "1 Main St" and "Suite 2" give "1 Main
  // St, Suite 2", and with the first line empty the result is just "Suite 2".
  if (!companyaddress2.empty()) street += (street.empty() ? "" : ", ") + companyaddress2;
  return street;
}

std::string BusinessProfile::TownLine() const {
  // "Springfield", "IL" and "62701" give "Springfield, IL 62701"; any part left empty drops its
  // separator with it, so a zip code alone comes out with no leading space.
  std::string town = companycity;
  if (!companystate.empty()) town += (town.empty() ? "" : ", ") + companystate;
  if (!companyzipcode.empty()) town += (town.empty() ? "" : " ") + companyzipcode;
  return town;
}

const TableDescriptor<BusinessProfile>& BusinessProfile::Descriptor() {
  static const TableDescriptor<BusinessProfile> d = [] {
    using R = BusinessProfile;
    TableDescriptor<R> t;
    t.table = "BusinessProfile";
    t.deletion = Deletion::kNone;
    t.Varchar("locationnumber", 20, &R::locationnumber)
        .Varchar("companyname", 200, &R::companyname)
        .Varchar("companyaddress", 200, &R::companyaddress)
        .Varchar("companyaddress2", 200, &R::companyaddress2)
        .Varchar("companycity", 60, &R::companycity)
        .Varchar("companystate", 30, &R::companystate)
        .Varchar("companyzipcode", 30, &R::companyzipcode)
        .Varchar("companytelephone", 30, &R::companytelephone)
        .Varchar("companyfax", 30, &R::companyfax)
        .Varchar("companyemail", 200, &R::companyemail)
        .Holds(ValueKind::kEmail)
        .Varchar("companywebsite", 200, &R::companywebsite);
    t.validate = [](wcsDatabase& db, const R& r, std::string& message) {
      // All three fields are required before the single-profile check queries the database.
      if (r.locationnumber.empty() || r.companyname.empty() || r.companyaddress.empty()) {
        message = "locationnumber, companyname, and address cannot be blank";
        return false;
      }
      // The company has one profile, whichever location wrote it: only that
      // row may be saved, and a second one is refused.
      ReadOnlyCursor cursor(db, "SELECT wcsuid FROM " + std::string(R::Descriptor().table) +
                                    " WHERE " + sql::LiveRow() + " ORDER BY NativeID");
      // A failed read refuses the save, so an unreadable table never lets a second profile
      // through.
      if (!cursor.Open()) {
        message = "Error retrieving the company profile record";
        return false;
      }
      // With no live profile any save passes; once one exists, only the row with its key may be
      // saved, and a new record's empty key never matches it.
      if (cursor.Next() && cursor.Get("wcsuid") != r.wcsuid) {
        message = "Location record is not associated with this company";
        return false;
      }
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<BusinessLocation>& BusinessLocation::Descriptor() {
  static const TableDescriptor<BusinessLocation> d = [] {
    using R = BusinessLocation;
    TableDescriptor<R> t;
    t.table = "BusinessLocation";
    t.deletion = Deletion::kNone;
    // The code column holds a location code and a name joined by kSeparator, as SplitCode reads
    // them back.
    t.Varchar("code", 200, &R::code)
        .Varchar("address", 200, &R::address)
        .Varchar("address2", 200, &R::address2)
        .Varchar("telephone", 30, &R::telephone)
        .Varchar("fax", 30, &R::fax)
        .Varchar("email", 200, &R::email)
        .Holds(ValueKind::kEmail);
    return t;
  }();
  return d;
}

// Only a code with exactly one separator and text on both sides splits: "A<sep>B" gives "A" and
// "B", while "A<sep>", "<sep>B", "AB" and "A<sep>B<sep>C" are refused.
bool BusinessLocation::SplitCode(const std::string& code, std::string& locationCode,
                                 std::string& name) {
  const std::string separator = kSeparator;
  size_t at = code.find(separator);
  if (at == std::string::npos) return false;
  // A second separator after the first makes the split ambiguous, so it is refused.
  if (code.find(separator, at + separator.size()) != std::string::npos) return false;
  std::string first = code.substr(0, at), second = code.substr(at + separator.size());
  if (first.empty() || second.empty()) return false;
  // The outputs are written only on success; a refused code leaves them as they were.
  locationCode = first;
  name = second;
  return true;
}

std::vector<StoreLocation> ListStoreLocations(wcsDatabase& db) {
  std::vector<StoreLocation> list;
  // The main location takes its fixed code and name here and its contact details from the earliest
  // live business profile.
  StoreLocation main;
  main.code = kMainLocationCode;
  main.name = "Main Location";
  {
    ReadOnlyCursor cursor(db,
                          "SELECT companyaddress,companyaddress2,companytelephone,companyfax,"
                          "companyemail FROM " +
                              BusinessProfile::Descriptor().table + " WHERE " + sql::LiveRow() +
                              " ORDER BY NativeID");
    // When the profile cannot be read or none is live, the main entry keeps empty contact fields
    // but is still listed.
    if (cursor.Open() && cursor.Next()) {
      main.address = cursor.Get("companyaddress");
      main.address2 = cursor.Get("companyaddress2");
      main.telephone = cursor.Get("companytelephone");
      main.fax = cursor.Get("companyfax");
      main.email = cursor.Get("companyemail");
    }
  }
  // The main location is always first, ahead of every business location.
  list.push_back(main);
  ReadOnlyCursor cursor(db, "SELECT code,address,address2,telephone,fax,email FROM " +
                                BusinessLocation::Descriptor().table + " WHERE " + sql::LiveRow() +
                                " ORDER BY NativeID");
  // A failed read of the locations still returns the main entry alone.
  if (!cursor.Open()) return list;
  while (cursor.Next()) {
    StoreLocation entry;
    // A row whose code does not split is skipped rather than listed with an empty name or code.
    if (!BusinessLocation::SplitCode(cursor.Get("code"), entry.code, entry.name)) continue;
    entry.address = cursor.Get("address");
    entry.address2 = cursor.Get("address2");
    entry.telephone = cursor.Get("telephone");
    entry.fax = cursor.Get("fax");
    entry.email = cursor.Get("email");
    list.push_back(entry);
  }
  return list;
}

std::string BusinessSettings::ShowDate(const std::string& yyyymmdd) const {
  // The three format parts are passed in the same order as in ReadDate and DatePattern, so a date
  // shown, its pattern and the date read back all follow one format.
  return DisplayDate(yyyymmdd, DateFormatPartOne, DateFormatPartTwo, DateFormatPartThree);
}

bool BusinessSettings::ReadDate(const std::string& typed, std::string& yyyymmdd) const {
  return ReadDisplayDate(typed, yyyymmdd, DateFormatPartOne, DateFormatPartTwo,
                         DateFormatPartThree);
}

std::string BusinessSettings::DatePattern() const {
  return DisplayDatePattern(DateFormatPartOne, DateFormatPartTwo, DateFormatPartThree);
}
