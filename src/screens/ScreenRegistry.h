// What the main window offers, filled by every part of the program from one
// function of its own: the commands of the main screen and the dashboards
// (by CommandId), the screens of "Settings" and of the "Admin" page, and the
// dashboard buttons an edition adds. The main window shows a command's button
// only when some part registered the command, and runs it through here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "model/PeopleTables.h"
#include "screens/Commands.h"

class App_Software;
class wcsComponent;
class wcsDatabase;

// The main window as the commands see it.
class IAppController {
 public:
  virtual ~IAppController() = default;
  // The key of the customer chosen on the main screen; empty: none.
  virtual const std::string& SelectedCustomer() const = 0;
  virtual void SelectCustomer(std::string key) = 0;
  virtual void ShowSettings() = 0;
  virtual void ShowAdmin() = 0;
  virtual void ChangePassword() = 0;
  virtual void Logout() = 0;
  virtual void OpenHelp() = 0;
};

class ScreenRegistry;

// What a command runs with: the application database, the window that owns
// what it opens, the main window and the registry it was run through.
struct CommandContext {
  wcsDatabase& db;
  wcsComponent* owner;
  IAppController& app;
  const ScreenRegistry& registry;
};
using CommandAction = std::function<void(CommandContext& context)>;

// Where a screen is reached: the "Settings" window holds the set-ups, the
// "Admin" page the back-office screens (histories, reports, receiving).
enum class ScreenGroup { kSettings, kAdmin };

struct ScreenEntry {
  std::string title;  // the button and window title
  // The permission that allows it; none: everyone.
  EmployeePermissions::Permission permission = nullptr;
  std::string action;  // "edit products", for the refusal message
  // Opens the screen; `key` selects a row to edit first (may be empty).
  std::function<int(wcsDatabase&, wcsComponent*, const std::string& key)> open;
  ScreenGroup group = ScreenGroup::kSettings;
};

class ScreenRegistry {
 public:
  explicit ScreenRegistry(const App_Software& software) : software_(software) {}

  // The edition the program runs as, for the parts that differ by it.
  const App_Software& Software() const { return software_; }

  // A command's action; a later registration of the same command replaces
  // the earlier (an edition's own way of doing a common command).
  void AddCommand(CommandId id, CommandAction action);
  bool Has(CommandId id) const { return commands_.count(id) != 0; }
  // Runs the command; false when no part registered it.
  bool Run(CommandId id, CommandContext& context) const;

  void AddScreen(ScreenEntry entry) { screens_.push_back(std::move(entry)); }
  // The screens of a group, in the order registered.
  std::vector<const ScreenEntry*> Screens(ScreenGroup group) const;
  const ScreenEntry* FindScreen(const std::string& title) const;

  // A button the edition's dashboard shows after its own.
  void AddDashboardButton(CommandButton button) { dashboardButtons_.push_back(std::move(button)); }
  const std::vector<CommandButton>& DashboardButtons() const { return dashboardButtons_; }

  // Something one part offers the others through the registry, such as the
  // edition's way of selling; found by its type.
  template <class T>
  void Provide(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
  }
  template <class T>
  T* Find() const {
    auto found = services_.find(std::type_index(typeid(T)));
    return found == services_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

 private:
  const App_Software& software_;
  std::unordered_map<CommandId, CommandAction> commands_;
  std::vector<ScreenEntry> screens_;
  std::vector<CommandButton> dashboardButtons_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};
