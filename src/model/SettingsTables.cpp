#include "model/SettingsTables.h"

#include "db/wcsDatabase.h"

const TableDescriptor<DatabaseVersion>& DatabaseVersion::Descriptor() {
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
    t.Varchar("Name", 30, &R::Name)
        .Varchar("ActionName", 30, &R::ActionName)
        .Varchar("ImagePath", 255, &R::ImagePath)
        .Varchar("BackgroundColor", 15, &R::BackgroundColor)
        .Varchar("ForegroundColor", 15, &R::ForegroundColor)
        .Decimal("StartRow", &R::StartRow)
        .Decimal("StartColumn", &R::StartColumn)
        .Decimal("RowSpan", &R::RowSpan)
        .Decimal("ColumnSpan", &R::ColumnSpan)
        .Varchar("Status", 30, &R::Status)
        .Decimal("GuestCount", &R::GuestCount)
        .Varchar("GuestName", 30, &R::GuestName)
        .Varchar("OrderID", 40, &R::OrderID);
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
