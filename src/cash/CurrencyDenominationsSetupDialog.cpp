/*
 * Edits the twelve currency denominations of the CurrencyDenominations record in a modal dialog.
 * The constructor loads the record, lays out one text field per column in kColumns, and wires Save
 * and Cancel. Save validates every field into a copy, writes the copy, and only then replaces
 * record_ and closes with OK. kColumns and fields_ share indices, so field i always edits column
 * i.
 */
#include "cash/CurrencyDenominationsSetupDialog.h"

#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

constexpr const char* kTitle = "Currency Denominations";
using Column = std::string CurrencyDenominations::*;
// Member pointers let the constructor and Save loop over the columns by index; this order fixes
// the row order and the numbers in the labels.
constexpr std::array<Column, 12> kColumns = {
    &CurrencyDenominations::Denomination1,  &CurrencyDenominations::Denomination2,
    &CurrencyDenominations::Denomination3,  &CurrencyDenominations::Denomination4,
    &CurrencyDenominations::Denomination5,  &CurrencyDenominations::Denomination6,
    &CurrencyDenominations::Denomination7,  &CurrencyDenominations::Denomination8,
    &CurrencyDenominations::Denomination9,  &CurrencyDenominations::Denomination10,
    &CurrencyDenominations::Denomination11, &CurrencyDenominations::Denomination12};

}  // namespace

CurrencyDenominationsSetupDialog::CurrencyDenominationsSetupDialog(wcsDatabase& db)
    : wcsDialog(kTitle), db_(db) {
  CurrencyDenominations::Load(db_, record_);  // the defaults until the row exists
  Add<wcsLabel>("Smallest Denomination :");
  auto* column = Add<wcsPanel>(wcsLayout::kVertical);
  column->SetTitle("Smallest to Largest");
  // Twelve rows and the rest are taller than a 768-line screen holds: the
  // rows scroll there.
  column->SetScrollable(true);
  column->SetStretch(1);
  SetPreferredSize(440, 700);
  for (size_t i = 0; i < kColumns.size(); ++i) {
    // Row i is labelled i + 1 ("Denomination (1)" first) and is prefilled with the loaded text.
    fields_[i] = column->Add<wcsTextField>("Denomination (" + std::to_string(i + 1) + ")",
                                           record_.*kColumns[i]);
  }
  Add<wcsLabel>("Largest Denomination :");
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Save", [this] {
    if (Save()) EndModal(wcsIDOK);
  });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
}

bool CurrencyDenominationsSetupDialog::Save() {
  // Working on a copy leaves record_ untouched when validation or the save fails.
  CurrencyDenominations fresh = record_;
  for (size_t i = 0; i < kColumns.size(); ++i) {
    const std::string typed = text::TrimSpace(fields_[i]->Text());
    double value = 0;
    // The trimmed text must parse exactly and be non-negative. The first bad field stops the loop:
    // "-5" in the third field gives "Denomination 3 must be numeric".
    if (!money::ParseExact(typed, value) || value < 0) {
      wcsMessageBox("Denomination " + std::to_string(i + 1) + " must be numeric", kTitle, wcsMB_OK,
                    wcsICON_EXCLAMATION, this);
      return false;
    }
    // The trimmed text is stored, not the parsed number.
    fresh.*kColumns[i] = typed;
  }
  std::string message;
  if (!record::Save(db_, fresh, message)) {
    wcsMessageBox("Error saving the settings", kTitle, wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  // record_ changes only after the row was written.
  record_ = fresh;
  return true;
}
