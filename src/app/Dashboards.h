// The home screen of the working day, one per edition: a caption with
// today's date and the edition's command buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/Commands.h"
#include "ui/wcsWidgets.h"

class ScreenRegistry;

class IDashboard {
 public:
  virtual ~IDashboard() = default;
  // The class name, e.g. "App_Dashboard_Jewelry".
  virtual std::string Name() const = 0;
  // The commands in the order shown.
  virtual std::vector<CommandButton> Commands() const = 0;
  // The tagline shown after the edition name, empty for dashboards with
  // their own layout.
  virtual std::string Tagline() const { return {}; }
  // The buttons the dashboard shows: its commands that some part of the
  // program registered, then the buttons the parts add.
  std::vector<CommandButton> Shown(const ScreenRegistry& registry) const;
  // Builds the dashboard's panel for the main screen, which keeps it for the
  // run; `run` is called with the id of a pressed command (the main screen
  // supplies the actions).
  std::unique_ptr<wcsPanel> BuildPanel(const std::string& caption, const ScreenRegistry& registry,
                                       const std::function<void(CommandId command)>& run);
  // Renews the date caption of the panel built last.
  void SetCaption(const std::string& caption);

 private:
  wcsLabel* caption_ = nullptr;
};

#define ZADO_DASHBOARD(ClassName)                            \
  class ClassName : public IDashboard {                      \
   public:                                                   \
    std::string Name() const override { return #ClassName; } \
    std::vector<CommandButton> Commands() const override;    \
    std::string Tagline() const override;                    \
  };

ZADO_DASHBOARD(App_Dashboard_Pos)
ZADO_DASHBOARD(App_Dashboard_Jewelry)
ZADO_DASHBOARD(App_Dashboard_Restaurant)
ZADO_DASHBOARD(App_Dashboard_Salon)
ZADO_DASHBOARD(App_Dashboard_Gas)
ZADO_DASHBOARD(App_Dashboard_Cellphone)
ZADO_DASHBOARD(App_Dashboard_TitleRental)
ZADO_DASHBOARD(App_Dashboard_Wholesale)

#undef ZADO_DASHBOARD

class App_Software;

// The dashboard of the edition `software` runs as, created on first use and
// kept.
IDashboard& EditionDashboard(const App_Software& software);

// "Today: " + the date + nine blanks + edition + ": " + tagline (or just the
// date part for dashboards without a tagline).
std::string DashboardCaption(const IDashboard& dashboard, const std::string& displayDate,
                             const std::string& edition);
