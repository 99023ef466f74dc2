// The maintenance screens a manager reaches from "Settings": which table each
// edits, what its list shows and which permission it needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/RecordMaintenanceDialog.h"
#include "model/PeopleTables.h"

class wcsDatabase;
class wcsComponent;

struct MaintenanceEntry {
  std::string title;  // the button and window title
  // The permission that allows it; none: everyone.
  EmployeePermissions::Permission permission = nullptr;
  std::string action;  // "edit products", for the refusal message
  // Opens the screen; `key` selects a row to edit first (may be empty).
  std::function<int(wcsDatabase&, wcsComponent*, const std::string& key)> open;
};

const std::vector<MaintenanceEntry>& MaintenanceEntries();
const MaintenanceEntry* FindMaintenance(const std::string& title);
// The customer screen, editing `key` when given; returns the key of the
// customer shown when it closed (empty when none).
std::string OpenCustomerScreen(wcsDatabase& db, wcsComponent* owner, const std::string& key);
