#include "ui/headless/HeadlessToolkit.h"

#include <algorithm>
#include <functional>

namespace {

template <class T, class Match>
T* FindShowing(wcsComponent& root, wcsKind kind, Match match) {
  if (!root.IsVisible()) return nullptr;
  if (root.Kind() == kind) {
    auto* typed = static_cast<T*>(&root);
    if (match(*typed)) return typed;
  }
  for (auto& child : root.Children()) {
    if (T* found = FindShowing<T>(*child, kind, match)) return found;
  }
  return nullptr;
}

void CollectLabels(wcsComponent& root, std::vector<std::string>& out) {
  if (!root.IsVisible()) return;
  if (root.Kind() == wcsKind::kLabel) out.push_back(static_cast<wcsLabel&>(root).Text());
  for (auto& child : root.Children()) CollectLabels(*child, out);
}

bool AllowsAnswer(int buttons, int answer) {
  switch (buttons) {
    case wcsMB_OK: return answer == wcsIDOK;
    case wcsMB_OKCANCEL: return answer == wcsIDOK || answer == wcsIDCANCEL;
    case wcsMB_YESNO: return answer == wcsIDYES || answer == wcsIDNO;
    case wcsMB_YESNOCANCEL:
      return answer == wcsIDYES || answer == wcsIDNO || answer == wcsIDCANCEL;
    default: return false;
  }
}

}  // namespace

wcsButton* HeadlessScreen::FindButton(const std::string& text) {
  return FindShowing<wcsButton>(root_, wcsKind::kButton,
                                [&](wcsButton& b) { return b.Text() == text; });
}

wcsTextField* HeadlessScreen::FindField(const std::string& label) {
  return FindShowing<wcsTextField>(root_, wcsKind::kTextField,
                                   [&](wcsTextField& f) { return f.Label() == label; });
}

wcsComboBox* HeadlessScreen::FindCombo(const std::string& label) {
  return FindShowing<wcsComboBox>(root_, wcsKind::kComboBox,
                                  [&](wcsComboBox& c) { return c.Label() == label; });
}

wcsListView* HeadlessScreen::FindList(const std::string& name) {
  return FindShowing<wcsListView>(root_, wcsKind::kListView,
                                  [&](wcsListView& l) { return name.empty() || l.Name() == name; });
}

bool HeadlessScreen::Choose(const std::string& comboLabel, const std::string& choice) {
  wcsComboBox* combo = FindCombo(comboLabel);
  if (!combo || !combo->IsEnabled()) {
    toolkit_.RecordFailure("no drop-down \"" + comboLabel + "\"");
    return false;
  }
  const auto& choices = combo->Choices();
  auto it = std::find(choices.begin(), choices.end(), choice);
  if (it == choices.end()) {
    toolkit_.RecordFailure("drop-down \"" + comboLabel + "\" has no \"" + choice + "\"");
    return false;
  }
  combo->SelectFromUser(static_cast<int>(it - choices.begin()));
  return true;
}

std::string HeadlessScreen::ChosenText(const std::string& comboLabel) {
  wcsComboBox* combo = FindCombo(comboLabel);
  if (!combo) {
    toolkit_.RecordFailure("no drop-down \"" + comboLabel + "\"");
    return {};
  }
  return combo->SelectedText();
}

bool HeadlessScreen::PickRow(const std::string& cellText, bool activate) {
  std::vector<wcsListView*> lists;
  std::function<void(wcsComponent&)> collect = [&](wcsComponent& c) {
    if (!c.IsVisible()) return;
    if (c.Kind() == wcsKind::kListView) lists.push_back(static_cast<wcsListView*>(&c));
    for (auto& child : c.Children()) collect(*child);
  };
  collect(root_);
  for (wcsListView* list : lists) {
    const auto& rows = list->Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
      if (std::find(rows[r].begin(), rows[r].end(), cellText) == rows[r].end()) continue;
      if (activate) {
        list->Activate(static_cast<int>(r));
      } else {
        list->SelectFromUser(static_cast<int>(r));
      }
      return true;
    }
  }
  toolkit_.RecordFailure("no list row shows \"" + cellText + "\"");
  return false;
}

std::vector<std::vector<std::string>> HeadlessScreen::ListRows(const std::string& listName) {
  wcsListView* list = FindList(listName);
  if (!list) {
    toolkit_.RecordFailure("no list is showing");
    return {};
  }
  return list->Rows();
}

bool HeadlessScreen::Click(const std::string& buttonText) {
  wcsButton* button = FindButton(buttonText);
  if (!button) {
    toolkit_.RecordFailure("no button \"" + buttonText + "\" is showing");
    return false;
  }
  if (!button->Click()) {
    toolkit_.RecordFailure("button \"" + buttonText + "\" is disabled");
    return false;
  }
  return true;
}

bool HeadlessScreen::Type(const std::string& fieldLabel, const std::string& text) {
  wcsTextField* field = FindField(fieldLabel);
  if (!field || !field->IsEnabled()) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to type into");
    return false;
  }
  if (field->IsReadOnly()) {
    toolkit_.RecordFailure("field \"" + fieldLabel + "\" is read-only");
    return false;
  }
  field->SetTextFromUser(text);
  return true;
}

bool HeadlessScreen::PressEnter(const std::string& fieldLabel) {
  wcsTextField* field = FindField(fieldLabel);
  if (!field) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to press Enter in");
    return false;
  }
  field->PressEnter();
  return true;
}

bool HeadlessScreen::SetChecked(const std::string& checkBoxText, bool checked) {
  auto* box = FindShowing<wcsCheckBox>(root_, wcsKind::kCheckBox,
                                       [&](wcsCheckBox& c) { return c.Text() == checkBoxText; });
  if (!box || !box->IsEnabled()) {
    toolkit_.RecordFailure("no check box \"" + checkBoxText + "\"");
    return false;
  }
  box->SetCheckedFromUser(checked);
  return true;
}

std::string HeadlessScreen::FieldText(const std::string& fieldLabel) {
  wcsTextField* field = FindField(fieldLabel);
  if (!field) {
    toolkit_.RecordFailure("no field \"" + fieldLabel + "\" to read");
    return {};
  }
  return field->Text();
}

bool HeadlessScreen::Shows(const std::string& text) {
  if (FindShowing<wcsLabel>(root_, wcsKind::kLabel, [&](wcsLabel& l) { return l.Text() == text; }))
    return true;
  if (FindButton(text)) return true;
  return FindShowing<wcsCheckBox>(root_, wcsKind::kCheckBox,
                                  [&](wcsCheckBox& c) { return c.Text() == text; }) != nullptr;
}

std::vector<std::string> HeadlessScreen::Labels() {
  std::vector<std::string> out;
  CollectLabels(root_, out);
  return out;
}

void HeadlessToolkit::ExpectDialog(const std::string& title, Script script) {
  dialogScripts_.push_back({title, std::move(script)});
}

std::vector<std::string> HeadlessToolkit::Leftovers() const {
  std::vector<std::string> out;
  for (int answer : answers_) out.push_back("unused message answer " + std::to_string(answer));
  for (const auto& d : dialogScripts_) out.push_back("dialog \"" + d.title + "\" never shown");
  if (!frameScripts_.empty()) out.push_back("frame script never run");
  return out;
}

int HeadlessToolkit::MessageBox(const std::string& text, const std::string& title, int buttons,
                                int icon, wcsComponent* owner) {
  Message message{title, text, buttons, icon, wcsIDOK};
  if (buttons == wcsMB_OK) {
    // A plain notice needs no answer.
  } else if (!answers_.empty()) {
    message.answer = answers_.front();
    answers_.pop_front();
    if (!AllowsAnswer(buttons, message.answer)) {
      RecordFailure("answer " + std::to_string(message.answer) + " does not fit the box \"" +
                    title + "\": " + text);
    }
  } else {
    RecordFailure("unexpected question \"" + title + "\": " + text);
    message.answer = buttons == wcsMB_YESNO ? wcsIDNO : wcsIDCANCEL;
  }
  transcript_.push_back(message);
  return message.answer;
}

int HeadlessToolkit::RunModal(wcsDialog& dialog) {
  dialogsShown_.push_back(dialog.Title());
  if (dialogScripts_.empty()) {
    RecordFailure("unexpected dialog \"" + dialog.Title() + "\"");
    dialog.EndModal(wcsIDCANCEL);
    return wcsIDCANCEL;
  }
  DialogScript next = std::move(dialogScripts_.front());
  dialogScripts_.pop_front();
  if (next.title != dialog.Title()) {
    RecordFailure("expected dialog \"" + next.title + "\" but \"" + dialog.Title() +
                  "\" was shown");
    dialog.EndModal(wcsIDCANCEL);
    return wcsIDCANCEL;
  }
  HeadlessScreen screen(*this, dialog);
  if (next.script) next.script(screen);
  if (!dialog.IsEnded()) {
    RecordFailure("dialog \"" + dialog.Title() + "\" was left open");
    dialog.EndModal(wcsIDCANCEL);
  }
  return dialog.Result();
}

void HeadlessToolkit::RunFrame(wcsFrame& frame) {
  ++framesRun_;
  frame.OnStart();
  if (!frameScripts_.empty()) {
    Script script = std::move(frameScripts_.front());
    frameScripts_.pop_front();
    HeadlessScreen screen(*this, frame);
    if (script && !frame.IsClosed()) script(screen);
  }
  frame.Close();
}

bool HeadlessToolkit::OpenDocument(const std::string& path) {
  documentsOpened_.push_back(path);
  return documentsOpen_;
}
