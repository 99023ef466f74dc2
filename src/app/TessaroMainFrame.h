// The main window: a stack of the "Login", "Main" and "Admin" panels, one of
// which shows at a time.
#pragma once

#include "ui/wcsWindow.h"

class TessaroMainFrame : public wcsFrame {
 public:
  TessaroMainFrame();

  void OnStart() override;
  wcsStackPanel& Panels() { return *panels_; }

 private:
  void BuildLoginPanel(wcsPanel& panel);

  wcsStackPanel* panels_ = nullptr;
};
