#include "app/TessaroMainFrame.h"

#include "app/App_Software.h"
#include "app/DatabaseVersionCheck.h"
#include "app/wcsApplication.h"
#include "db/wcsDatabase.h"

TessaroMainFrame::TessaroMainFrame() : wcsFrame(App_Software::Instance().applicationName) {
  SetPreferredSize(1024, 768);
  panels_ = Add<wcsStackPanel>("Panels");
  panels_->SetStretch(1);
  auto* login = panels_->Add<wcsPanel>(wcsLayout::kVertical, "Login");
  login->SetCentered(true);
  BuildLoginPanel(*login);
  panels_->Add<wcsPanel>(wcsLayout::kVertical, "Main");
  panels_->Add<wcsPanel>(wcsLayout::kVertical, "Admin");
  panels_->ShowPage("Login");
}

void TessaroMainFrame::BuildLoginPanel(wcsPanel& panel) {
  const App_Software& software = App_Software::Instance();
  panel.Add<wcsLabel>(software.applicationName, wcsTextStyle::kTitle);
  panel.Add<wcsLabel>("Point of Sale Software", wcsTextStyle::kHeading);
  panel.Add<wcsLabel>(std::string("Version ") + kProgramVersion);
  panel.Add<wcsLabel>("Made by " + software.companyName, wcsTextStyle::kSmall);
}

void TessaroMainFrame::OnStart() {
  SetIconPath(wcsApplication::Instance().ImagePath(App_Software::Instance().WindowIconFile()));
  if (wcsDatabase* database = wcsApplication::Instance().GetDatabase()) {
    if (database->IsOpen()) CheckDatabaseVersion(*database);
  }
}
