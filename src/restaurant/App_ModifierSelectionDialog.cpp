/*
 * Builds a dialog with three lists: modifier categories, the modifiers of the chosen category, and
 * the cashier's picks. Taps move data one way only: a category fills available_, an available row
 * is copied into selected_, and a selected row is removed again. Each list's rows match the vector
 * behind it by index. Choose runs the dialog modally and turns selected_ into order add-ons.
 */
#include "restaurant/App_ModifierSelectionDialog.h"

#include "model/CatalogueProducts.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

App_ModifierSelectionDialog::App_ModifierSelectionDialog(wcsDatabase& db,
                                                         const std::string& lineName)
    : wcsDialog("Product Modifiers"), db_(db) {
  Add<wcsLabel>(lineName);
  auto* lists = Add<wcsPanel>(wcsLayout::kHorizontal);
  auto* left = lists->Add<wcsPanel>(wcsLayout::kVertical);
  left->SetTitle("Category");
  categories_ = left->Add<wcsListView>(std::vector<std::string>{"Category"}, "Category");
  auto* middle = lists->Add<wcsPanel>(wcsLayout::kVertical);
  middle->SetTitle("Available Modifiers");
  availableList_ =
      middle->Add<wcsListView>(std::vector<std::string>{"Name", "Price"}, "Available Modifiers");
  auto* right = lists->Add<wcsPanel>(wcsLayout::kVertical);
  right->SetTitle("Selected Modifiers");
  selectedList_ =
      right->Add<wcsListView>(std::vector<std::string>{"Name", "Price"}, "Selected Modifiers");

  std::vector<std::vector<std::string>> rows;
  // Only categories of type MODIFIER, ordered by name; categoryKeys_ keeps their keys in row
  // order, so a row index finds its key.
  for (const Category& category :
       record::LoadAll<Category>(db_, {{"CategoryType", "MODIFIER"}}, "Name")) {
    categoryKeys_.push_back(category.wcsuid);
    rows.push_back({category.Name});
  }
  categories_->SetRows(std::move(rows));
  categories_->SetOnSelect([this](int row) { ShowCategory(row); });
  availableList_->SetOnSelect([this](int row) { Pick(row); });
  selectedList_->SetOnSelect([this](int row) { Unpick(row); });

  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Add Custom Modifier", [this] { AddCustom(); });
  buttons->Add<wcsButton>("OK", [this] { EndModal(wcsIDOK); });
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  // The first category is shown at once; with no categories, all three lists stay empty.
  if (!categoryKeys_.empty()) {
    categories_->Select(0);
    ShowCategory(0);
  }
}

void App_ModifierSelectionDialog::ShowCategory(int row) {
  // available_ is rebuilt together with the rows so that Pick's index matches; a row out of range
  // leaves the list empty.
  available_.clear();
  std::vector<std::vector<std::string>> rows;
  if (row >= 0 && row < static_cast<int>(categoryKeys_.size())) {
    for (const Modifier& m : record::LoadAll<Modifier>(
             db_, {{"CategoryID", categoryKeys_[static_cast<size_t>(row)]}}, "Name")) {
      available_.push_back({m.Name, m.Price});
      rows.push_back({m.Name, money::Format(m.Price)});
    }
  }
  availableList_->SetRows(std::move(rows));
}

void App_ModifierSelectionDialog::Pick(int row) {
  if (row < 0 || row >= static_cast<int>(available_.size())) return;
  // The same modifier can be picked again; each pick adds another row.
  selected_.push_back(available_[static_cast<size_t>(row)]);
  ShowSelected();
  // The highlight is cleared so the same row can be tapped again.
  availableList_->Highlight(-1);
}

// A chosen modifier tapped again goes back.
void App_ModifierSelectionDialog::Unpick(int row) {
  if (row < 0 || row >= static_cast<int>(selected_.size())) return;
  selected_.erase(selected_.begin() + row);
  ShowSelected();
}

void App_ModifierSelectionDialog::AddCustom() {
  std::vector<wcsPromptField> fields{{"Name:", ""}};
  // The check runs before the prompt closes: a blank or all-space name brings a warning and keeps
  // the prompt open.
  const bool entered = wcsPrompt("Custom Modifier", fields, this, [this](auto& typed) {
    if (!text::TrimSpace(typed[0].value).empty()) return true;
    wcsMessageBox("You did not enter a custom modifier name", "Missing entry", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return false;
  });
  if (!entered) return;
  // A custom modifier is priced 0.
  selected_.push_back({text::TrimSpace(fields[0].value), 0});
  ShowSelected();
}

void App_ModifierSelectionDialog::ShowSelected() {
  std::vector<std::vector<std::string>> rows;
  for (const Choice& c : selected_) rows.push_back({c.name, money::Format(c.price)});
  selectedList_->SetRows(std::move(rows));
}

bool App_ModifierSelectionDialog::Choose(std::vector<OrderDetailAddOn>& chosen,
                                         wcsComponent* owner) {
  // Cancel, or OK with nothing picked, returns false and leaves chosen untouched; otherwise chosen
  // is replaced, not added to.
  if (ShowModal(owner) != wcsIDOK || selected_.empty()) return false;
  chosen.clear();
  for (const Choice& c : selected_) {
    OrderDetailAddOn modifier;
    modifier.Description = c.name;
    // Prices are rounded to whole cents.
    modifier.Price = money::RoundCents(c.price);
    chosen.push_back(modifier);
  }
  return true;
}
