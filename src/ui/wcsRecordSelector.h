// A dialog that picks one record from a list: a search field that narrows
// the rows as the user types (any cell containing the text, upper and lower
// case alike), the rows, and OK / Cancel. A double click on a row chooses
// it; a search that leaves one row selects it, so Enter in the search field
// chooses it.
#pragma once

#include <string>
#include <vector>

#include "ui/wcsListView.h"
#include "ui/wcsWindow.h"

class wcsRecordSelector : public wcsDialog {
 public:
  wcsRecordSelector(std::string title, std::vector<std::string> columns);
  // A row offered for choosing, with the key it stands for.
  void AddRow(std::string key, std::vector<std::string> cells);
  // Shows the dialog; true on OK with `key` set to the chosen row's key.
  bool Choose(std::string& key, wcsComponent* owner = nullptr);

 private:
  struct Record {
    std::string key;
    std::vector<std::string> cells;
  };
  bool Matches(const Record& record, const std::string& lowerSearch) const;
  void Filter();
  void Accept();

  std::vector<Record> records_;
  std::vector<size_t> shown_;  // the records the list shows, in its order
  wcsTextField* search_ = nullptr;
  wcsListView* list_ = nullptr;
  wcsButton* ok_ = nullptr;
  std::string chosen_;
};
