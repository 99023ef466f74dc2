#include "model/UpgradeSchema.h"

#include <vector>

#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/Passwords.h"
#include "model/PeopleTables.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "platform/Text.h"

namespace {

int& Runs() {
  static int runs = 0;
  return runs;
}

// Every entity table in the order the schema pass declares them.
std::vector<const TableSchema*> EntityTables() {
  return {
      &AdminLogin::Descriptor(),
      &BusinessSettings::Descriptor(),
      &GenericType::Descriptor(),
      &CurrencyDenominations::Descriptor(),
      &CurrencyType::Descriptor(),
      &Employee::Descriptor(),
      &EmployeePermissions::Descriptor(),
      &Customer::Descriptor(),
      &Supplier::Descriptor(),
      &OrderHeader::Descriptor(),
      &OrderDetail::Descriptor(),
      &OrderDetailAddOn::Descriptor(),
      &QuoteHeader::Descriptor(),
      &QuoteDetail::Descriptor(),
      &QuoteDetailAddOn::Descriptor(),
      &Returns::Descriptor(),
      &OrderFullfilment::Descriptor(),
      &Category::Descriptor(),
      &Department::Descriptor(),
      &Product::Descriptor(),
      &ProductPart::Descriptor(),
      &ProductInventory::Descriptor(),
      &ProductAddOn::Descriptor(),
      &ProductComboItem::Descriptor(),
      &ProductCosting::Descriptor(),
      &Modifier::Descriptor(),
      &InventoryAdjustment::Descriptor(),
      &ProductRentalHistory::Descriptor(),
      &Consignment::Descriptor(),
      &TaxRate::Descriptor(),
      &Appointment::Descriptor(),
      &AppointmentRequest::Descriptor(),
      &EmployeeSchedule::Descriptor(),
      &PaymentMethod::Descriptor(),
      &OrderPayment::Descriptor(),
      &Refund::Descriptor(),
      &PurchaseOrderHeader::Descriptor(),
      &PurchaseOrderDetail::Descriptor(),
      &Reservation::Descriptor(),
      &DatabaseVersion::Descriptor(),
      &FloorLayoutItem::Descriptor(),
      &Expense::Descriptor(),
      &FuelType::Descriptor(),
      &FuelTank::Descriptor(),
      &FuelPump::Descriptor(),
      &FuelSale::Descriptor(),
      &FuelPurchase::Descriptor(),
      &GasStationPollingSettings::Descriptor(),
      &GasStationStoreSale::Descriptor(),
      &GasStationStorePurchase::Descriptor(),
      &TenderInfo::Descriptor(),
      &CollectedTax::Descriptor(),
      &AirtimePayment::Descriptor(),
      &RepairOrder::Descriptor(),
      &CashierShift::Descriptor(),
      &ClockInOutRecord::Descriptor(),
      &SMSCarrier::Descriptor(),
      &PayrollRecord::Descriptor(),
      &Layaway::Descriptor(),
      &CashTip::Descriptor(),
      &GiftCertificate::Descriptor(),
      &EmployeeTimeOff::Descriptor(),
      &PaymentGateway::Descriptor(),
      &Promotion::Descriptor(),
      &EmployeeService::Descriptor(),
      &TaxPayment::Descriptor(),
      &CommissionsPayment::Descriptor(),
  };
}

// A new database gets a 10 by 10 grid of one-cell restaurant tables named
// "1" to "100"; a layout that has any live item is left alone.
void SeedFloorLayout(wcsDatabase& database) {
  int handle = 0;
  if (!database.RecordsetCreate(handle)) return;
  long long count = -1;
  bool opened = database.RecordsetOpen(handle, FloorLayoutItem::Descriptor().table, "", 1) &&
                database.RecordsetGetCount(handle, count);
  database.RecordsetClose(handle);
  if (!opened || count != 0) return;
  for (int i = 0; i < 100; ++i) {
    FloorLayoutItem item;
    item.Name = std::to_string(i + 1);
    item.ActionName = item.Name;
    item.BackgroundColor = "255,255,255";
    item.ForegroundColor = "0,0,0";
    item.StartRow = i / 10;
    item.StartColumn = i % 10;
    item.RowSpan = 1;
    item.ColumnSpan = 1;
    std::string message;
    record::Save(database, item, message);
  }
}

// A sale can be paid from the first start: a database without a live cash
// or gift-card payment method gets one (neither can be deactivated later).
void SeedPaymentMethods(wcsDatabase& database) {
  for (const char* type : {kCashType, kGiftCardType}) {
    PaymentMethod method;
    if (PaymentMethod::LoadByPaymentType(database, method, type)) continue;
    method = PaymentMethod{};
    method.Code = text::ToUpperAscii(type);
    method.Name = type;
    method.PaymentType = type;
    std::string message;
    record::Save(database, method, message);
  }
}

}  // namespace

int UpgradeSchemaRuns() { return Runs(); }

const std::vector<const TableSchema*>& DeclaredTables() {
  static const std::vector<const TableSchema*> tables = EntityTables();
  return tables;
}

void UpgradeSchema(wcsDatabase& database) {
  ++Runs();
  // Where the engine allows, the whole pass is one transaction: a crash
  // leaves the schema as it was before the pass.
  const bool together = database.Dialect().SchemaPassInOneTransaction();
  if (together) database.BeginTransaction();
  for (const TableSchema* table : DeclaredTables()) DeclareTable(database, *table);
  SeedFloorLayout(database);
  SeedPaymentMethods(database);
  // Rows from older databases that still hold a readable password get a hash.
  UpgradeStoredPasswords(database);
  if (together) database.CommitTransaction();
}

void UpgradeLoginColumns(wcsDatabase& database) {
  for (const TableSchema* table : {static_cast<const TableSchema*>(&AdminLogin::Descriptor()),
                                   static_cast<const TableSchema*>(&Employee::Descriptor())}) {
    // Only tables that are there: a new database gets them from the schema pass.
    if (database.TableColumns(table->table).empty()) continue;
    for (const ColumnSchema& column : table->columns) {
      bool present = false;
      for (const std::string& name : database.TableColumns(table->table)) {
        present = present || text::EqualsNoCase(name, column.name);
      }
      if (!present) {
        database.AddColumn(table->table, column.name,
                           column.type == ColumnType::kDecimal ? "decimal" : "varchar", 80,
                           column.length, 0, 0, 0, 0, 0, "");
      }
    }
  }
}
