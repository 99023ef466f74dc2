// The settings and company tables: business settings, generic lookup lists,
// the schema version and the restaurant floor layout.
#pragma once

#include <string>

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
