#include "cash/App_CashDrawerSetupDialog.h"

#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {
constexpr const char* kTitle = "Cash Drawer Setup";
constexpr const char* kCodesCaption =
    "Comma-delimited codes to open the cash drawer (Consult your cash drawer manual or "
    "manufacturer)";
}  // namespace

// Shows the drawer settings and writes them back through Save, which both OK and Test Connection
// call.
App_CashDrawerSetupDialog::App_CashDrawerSetupDialog(CashUser loggedIn)
    : wcsDialog(kTitle), loggedIn_(std::move(loggedIn)) {
  // Wide enough for the heading of the port settings.
  SetPreferredSize(720, 420);
  CashDrawerSettings settings;
  // Any value that does not match a list entry falls back to the list's first entry.
  ReadCashDrawerSettings(settings);  // a drawer not set up yet shows the defaults
  onPrinter_ = Add<wcsCheckBox>(
      "Check this box if your cash drawer is directly connected to your receipt printer (If so, "
      "no additional configuration will be required)",
      settings.onReceiptPrinter);
  auto* group = Add<wcsPanel>(wcsLayout::kVertical);
  group->SetTitle("Configure the cash drawer if it is connected directly to the computer");
  auto* form = group->Add<wcsPanel>(wcsLayout::kGrid);
  form->SetColumns(1);
  port_ = form->Add<wcsComboBox>(
      "Port: ",
      std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "USB1", "USB2", "USB3", "USB4"});
  // A stored port that is not in the list selects the first entry, "COM1".
  if (!port_->SelectText(settings.port)) port_->Select(0);
  portType_ =
      form->Add<wcsComboBox>("Port Type: ", std::vector<std::string>{"Serial Port", "USB Port"});
  if (!portType_->SelectText(settings.portType)) portType_->Select(0);
  codes_ = form->Add<wcsTextField>(kCodesCaption, settings.codes);
  auto* hint = group->Add<wcsLabel>("Comma-separated list of numbers (ex. 27,112,231,...)");
  hint->SetTextColour(0x0000FF);
  openWhenPaid_ = Add<wcsCheckBox>("Open the cash drawer when an invoice is fully paid and saved",
                                   settings.openWhenPaid);
  showButton_ =
      Add<wcsCheckBox>("Show [Open Drawer] button on invoice screen", settings.showButton);
  onPrinter_->SetOnChange([this] {
    ShowPortControls();
    // The message shows only when the box becomes checked, not when it is cleared.
    if (onPrinter_->IsChecked()) {
      wcsMessageBox(
          "Make sure your receipt printer is configured to automatically open the cash drawer. "
          "Consult your printer manual on how to do that.",
          kTitle, wcsMB_OK, wcsICON_INFORMATION, this);
    }
  });
  // Run once here so the controls match the loaded setting before any change.
  ShowPortControls();

  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("OK", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  buttons->Add<wcsButton>("Test Connection", [this] {
    // Saves first, so the test uses the settings on screen; invalid codes stop the test before it
    // starts.
    if (Save()) OpenCashDrawer("", "", loggedIn_, this);
  });
}

void App_CashDrawerSetupDialog::ShowPortControls() {
  // A drawer on the receipt printer needs no port, port type or codes, so these are disabled.
  const bool own = !onPrinter_->IsChecked();
  port_->SetEnabled(own);
  portType_->SetEnabled(own);
  codes_->SetEnabled(own);
}

bool App_CashDrawerSetupDialog::Save() {
  CashDrawerSettings settings;
  settings.onReceiptPrinter = onPrinter_->IsChecked();
  settings.port = port_->SelectedText();
  settings.portType = portType_->SelectedText();
  settings.codes = text::TrimSpace(codes_->Text());
  settings.openWhenPaid = openWhenPaid_->IsChecked();
  settings.showButton = showButton_->IsChecked();
  // The codes go to the drawer as bytes: only numbers a byte can hold.
  std::string bytes;
  // The codes are checked for a drawer on its own port, and also for a printer drawer when codes
  // are typed; a printer drawer with no codes passes. The bytes are parsed only for this check;
  // the settings keep the codes as text.
  if ((!settings.onReceiptPrinter || !settings.codes.empty()) &&
      !ParseKickCodes(settings.codes, bytes)) {
    wcsMessageBox(
        "The codes to open the cash drawer must be whole numbers from 0 to 255, separated by "
        "commas (ex. 27,112,0,25,250)",
        kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // Reached only with valid codes; a failed write keeps the dialog open.
  if (!WriteCashDrawerSettings(settings)) {
    wcsMessageBox("Error saving the settings.", "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  return true;
}
