/*
 * Builds one tab per printer role (reports, receipts, kitchen), each filled from that role's
 * stored record, and writes all three records back on Save. The constructor loads each record into
 * a Group, which keeps the stored record together with pointers to the widgets that show it. Read
 * turns one group's widgets back into a record, starting from the stored copy. Save reads every
 * group before writing anything, so one unusable figure leaves the file as it was. After a
 * successful write the stored copies are replaced, so a later Save starts from what was written.
 */
#include "printing/PrintersSetupDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

constexpr const char* kTitle = "Printer Setup";
constexpr const char* kNoSelection = "No Selection";

struct GroupText {
  int role;
  const char* caption;
  bool flags;  // carries "Is Receipt Printer" and "Is Active"
};
// Entries are in the same order as groups_, and Save pairs kGroups[i].caption with groups_[i].
// `flags` decides whether a tab gets the two check boxes. The report tab gets none, so its stored
// flags pass through Read unchanged.
constexpr GroupText kGroups[] = {
    {kReportPrinterRole, "Settings for Back-office Reports", false},
    {kReceiptPrinterRole, "Settings for Customer Receipts", true},
    {kKitchenPrinterRole, "Settings for Kitchen Printouts", true},
};
constexpr const char* kMarginLabels[] = {"Margins-Left:", "Top:", "Right:", "Bottom:"};

// For example, 12.0 shows as "12", while 10.5 is handed to money::Format instead.
std::string Figure(double value) {
  // Whole margins and sizes show without decimals.
  return value == std::floor(value) ? std::to_string(static_cast<long long>(value))
                                    : money::Format(value, 1);
}

}  // namespace

PrintersSetupDialog::PrintersSetupDialog(std::string path)
    : wcsDialog(kTitle), path_(std::move(path)) {
  // The list begins with the "No Selection" entry and the PDF entry, followed by the installed
  // printers. Without a toolkit, only those first two entries are offered.
  std::vector<std::string> printers = {kNoSelection, kPdfPrinterName};
  if (wcsToolkit* toolkit = wcsToolkit::Current()) {
    for (const std::string& name : toolkit->PrinterNames()) printers.push_back(name);
  }
  // The list is an empty entry, then COM0 to COM4, then LPT0 to LPT4: eleven entries in all.
  std::vector<std::string> ports = {""};
  for (const char* kind : {"COM", "LPT"}) {
    for (int n = 0; n <= 4; ++n) ports.push_back(kind + std::to_string(n));
  }
  auto* tabs = Add<wcsTabPanel>("Printers");
  for (size_t i = 0; i < groups_.size(); ++i) {
    Group& group = groups_[i];
    group.role = kGroups[i].role;
    // Any role other than report or receipt falls through to the kitchen record.
    group.stored = kGroups[i].role == kReportPrinterRole    ? GetReportPrinter(path_)
                   : kGroups[i].role == kReceiptPrinterRole ? GetReceiptPrinter(path_)
                                                            : GetKitchenPrinter(path_);
    const PrinterRecord& r = group.stored;
    wcsPanel* page = tabs->AddPage(kGroups[i].caption);
    page->SetTitle(kGroups[i].caption);
    auto* form = page->Add<wcsPanel>(wcsLayout::kGrid);
    form->SetColumns(2);
    // Each tab works on its own copy, so a stored printer that is no longer installed is appended
    // only to its own tab's list.
    std::vector<std::string> choices = printers;
    // A printer no longer installed stays chosen, so that saving keeps it.
    if (!r.printerName.empty() &&
        std::find(choices.begin(), choices.end(), r.printerName) == choices.end()) {
      choices.push_back(r.printerName);
    }
    group.printer = form->Add<wcsComboBox>("Printer: ", choices);
    // An empty stored name selects "No Selection", which Read turns back into an empty name.
    group.printer->SelectText(r.printerName.empty() ? kNoSelection : r.printerName);
    group.port = form->Add<wcsComboBox>("Port:", ports);
    group.port->SelectText(r.port);
    group.fontName = form->Add<wcsTextField>("Font Name:", r.fontName);
    // A stored size of 0 or less shows as an empty field, and Read stores an empty field as 0.
    group.fontSize =
        form->Add<wcsTextField>("Font Size:", r.fontSize > 0 ? Figure(r.fontSize) : "");
    const double margins[] = {r.marginLeft, r.marginTop, r.marginRight, r.marginBottom};
    for (int m = 0; m < 4; ++m) {
      group.margins[m] = form->Add<wcsTextField>(kMarginLabels[m], Figure(margins[m]));
    }
    auto* more = page->Add<wcsPanel>(wcsLayout::kHorizontal);
    // The lambda holds a reference to an element of the std::array member, which lives as long as
    // the dialog. The fields change only when ChooseFont returns true; the chooser starts from
    // what the fields currently hold.
    more->Add<wcsButton>("Select Font", [this, &group] {
      std::string family = text::TrimSpace(group.fontName->Text());
      double points = money::Parse(group.fontSize->Text());
      if (wcsToolkit* toolkit = wcsToolkit::Current();
          toolkit && toolkit->ChooseFont(family, points, this)) {
        group.fontName->SetText(family);
        group.fontSize->SetText(Figure(points));
      }
    });
    // Tabs without the flags leave `receipt` and `active` null, and Read checks for that before
    // using them.
    if (kGroups[i].flags) {
      group.receipt = more->Add<wcsCheckBox>("Is Receipt Printer", r.isReceiptPrinter);
      group.active = more->Add<wcsCheckBox>("Is Active", r.isActive);
    }
  }
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  // Save shows its own messages, and the dialog closes only when Save succeeds, so a bad figure
  // leaves the dialog open for correcting.
  buttons->Add<wcsButton>("Save", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
}

void PrintersSetupDialog::Tell(const std::string& text, const std::string& title) {
  wcsMessageBox(text, title, wcsMB_OK, wcsICON_EXCLAMATION, this);
}

// The font size is checked first, then the margins in order. The first bad figure is reported and
// returns false, leaving `r` only partly filled.
bool PrintersSetupDialog::Read(const Group& group, const std::string& caption, PrinterRecord& r) {
  r = group.stored;  // the flag the screen does not show is kept
  r.role = group.role;
  const std::string printer = group.printer->SelectedText();
  r.printerName = printer == kNoSelection ? "" : printer;
  r.fontName = text::TrimSpace(group.fontName->Text());
  const std::string size = text::TrimSpace(group.fontSize->Text());
  r.fontSize = 0;
  // An empty size is allowed and stays 0. Otherwise the size must parse and fall in (0, 200]:
  // "12.5" passes, while "0", "250" and "abc" fail.
  if (!size.empty() &&
      (!money::ReadTyped(size, r.fontSize) || r.fontSize <= 0 || r.fontSize > 200)) {
    Tell(caption + ": the font size must be a number of points from 1 to 200", kTitle);
    return false;
  }
  double* margins[] = {&r.marginLeft, &r.marginTop, &r.marginRight, &r.marginBottom};
  for (int m = 0; m < 4; ++m) {
    double value = 0;
    // Stored as whole percentages.
    if (!money::ReadTyped(text::TrimSpace(group.margins[m]->Text()), value) || value < 0 ||
        value > 45 || value != std::floor(value)) {
      Tell(caption + ": each margin must be a whole percentage from 0 to 45", kTitle);
      return false;
    }
    *margins[m] = value;
  }
  // The empty port entry is accepted as it is.
  r.port = group.port->SelectedText();
  if (group.receipt) r.isReceiptPrinter = group.receipt->IsChecked();
  if (group.active) r.isActive = group.active->IsChecked();
  return true;
}

bool PrintersSetupDialog::Save() {
  // All records are built before any is written.
  std::vector<PrinterRecord> records(groups_.size());
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (!Read(groups_[i], kGroups[i].caption, records[i])) return false;
  }
  std::string error;
  // When the write fails, the manager's own error is shown first under its caption, followed by
  // the dialog's message.
  if (!wcsPrinterRecordManager(path_).Save(records, error)) {
    Tell(error, wcsPrinterRecordManager::kSaveCaption);
    Tell("Error saving printer settings", kTitle);
    return false;
  }
  // The stored copies are refreshed only after a successful write.
  for (size_t i = 0; i < groups_.size(); ++i) groups_[i].stored = records[i];
  return true;
}
