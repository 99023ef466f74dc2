/*
 * Holds every record offered and, in shown_, the indexes of those the list view displays, so a row
 * picked in the list maps back through shown_ to its record's key. Each change in the search field
 * refilters all records. Enter, a double click or OK accepts the selected row, and Choose returns
 * the key that Accept stored. OK is disabled until a row is selected.
 */
#include "ui/wcsRecordSelector.h"

#include <cctype>

namespace {
std::string Lower(std::string text) {
  // Lowering is done byte by byte, so matching ignores case only for single-byte letters.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

wcsRecordSelector::wcsRecordSelector(std::string title, std::vector<std::string> columns)
    : wcsDialog(title) {
  search_ = Add<wcsTextField>("Search");
  search_->SetOnChange([this] { Filter(); });
  search_->SetOnEnter([this] { Accept(); });
  list_ = Add<wcsListView>(std::move(columns), title);
  list_->SetStretch(1);
  list_->SetOnSelect([this](int) { ok_->SetEnabled(true); });
  list_->SetOnActivate([this](int) { Accept(); });
  auto* actions = Add<wcsPanel>(wcsLayout::kHorizontal);
  ok_ = actions->Add<wcsButton>("OK", [this] { Accept(); });
  ok_->SetDefault(true);
  ok_->SetEnabled(false);
  actions->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  SetPreferredSize(640, 480);
}

void wcsRecordSelector::AddRow(std::string key, std::vector<std::string> cells) {
  records_.push_back({std::move(key), std::move(cells)});
  // A row added while a search is in place appears only if it matches, which keeps shown_ in step
  // with the list's rows.
  if (!Matches(records_.back(), Lower(search_->Text()))) return;
  shown_.push_back(records_.size() - 1);
  list_->AddRow(records_.back().cells);
}

bool wcsRecordSelector::Matches(const Record& record, const std::string& lowerSearch) const {
  // An empty search matches every record.
  if (lowerSearch.empty()) return true;
  for (const std::string& cell : record.cells) {
    if (Lower(cell).find(lowerSearch) != std::string::npos) return true;
  }
  return false;
}

void wcsRecordSelector::Filter() {
  std::string wanted = Lower(search_->Text());
  shown_.clear();
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (!Matches(records_[i], wanted)) continue;
    shown_.push_back(i);
    rows.push_back(records_[i].cells);
  }
  list_->SetRows(std::move(rows));
  // SetRows clears the list's selection, so OK is disabled to match.
  ok_->SetEnabled(false);
  // A search that leaves one row has found it.
  if (shown_.size() == 1 && !wanted.empty()) list_->Select(0);
}

void wcsRecordSelector::Accept() {
  int row = list_->Selected();
  // With no row selected, Enter and OK do nothing.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  chosen_ = records_[shown_[row]].key;
  EndModal(wcsIDOK);
}

bool wcsRecordSelector::Choose(std::string& key, wcsComponent* owner) {
  // Reset before each showing of the dialog.
  chosen_.clear();
  if (ShowModal(owner) != wcsIDOK) return false;
  key = chosen_;
  return true;
}
