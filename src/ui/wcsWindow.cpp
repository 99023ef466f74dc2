/*
 * Holds the process-wide toolkit pointer and folder settings, and implements windows, dialogs and
 * the free helpers on top of whichever toolkit is current. Without a toolkit each helper falls
 * back: a frame returns from Run at once, ShowModal answers cancel, a message goes to stderr and
 * opening a document fails. wcsPrompt builds a dialog of text fields whose OK runs an optional
 * check before the dialog ends.
 */
#include "ui/wcsWindow.h"

#include <cstdio>

#include "ui/wcsToolkit.h"

namespace {
wcsToolkit*& CurrentToolkit() {
  // A function-local static exists from its first use, whatever order other files initialise in.
  static wcsToolkit* toolkit = nullptr;
  return toolkit;
}
}  // namespace

static std::string& ImagesFolderSetting() {
  static std::string folder;
  return folder;
}

wcsToolkit* wcsToolkit::Current() { return CurrentToolkit(); }
const std::string& wcsToolkit::ImagesFolder() { return ImagesFolderSetting(); }
void wcsToolkit::SetImagesFolder(const std::string& folder) { ImagesFolderSetting() = folder; }
std::string wcsToolkit::ImagePath(const std::string& fileName) {
  // An empty folder gives the file name unchanged; folder "img" and "ok.png" give "img/ok.png".
  return ImagesFolderSetting().empty() ? fileName : ImagesFolderSetting() + "/" + fileName;
}
static std::string& PrintFolderSetting() {
  static std::string folder = "receipts";
  return folder;
}
const std::string& wcsToolkit::PrintFolder() { return PrintFolderSetting(); }
void wcsToolkit::SetPrintFolder(const std::string& folder) { PrintFolderSetting() = folder; }
void wcsToolkit::SetCurrent(wcsToolkit* toolkit) { CurrentToolkit() = toolkit; }

void wcsWindowBase::SetTitle(const std::string& title) {
  if (title_ == title) return;
  title_ = title;
  NotifyChanged();
}

void wcsWindowBase::SetIconPath(const std::string& path) {
  // Unlike SetTitle, this notifies even when the path is the same.
  iconPath_ = path;
  NotifyChanged();
}

void wcsFrame::Run() {
  // Resetting closed_ lets a frame that was closed before run again.
  closed_ = false;
  if (wcsToolkit* toolkit = wcsToolkit::Current()) toolkit->RunFrame(*this);
}

void wcsFrame::Close() {
  closed_ = true;
  NotifyChanged(wcsChange::kClosed);
}

int wcsDialog::ShowModal(wcsComponent* owner) {
  owner_ = owner;
  ended_ = false;
  // The result is reset so that a dialog closed without EndModal reports cancel; the value
  // RunModal returns is ignored, and result_ is what counts.
  result_ = wcsIDCANCEL;
  wcsToolkit* toolkit = wcsToolkit::Current();
  if (!toolkit) return wcsIDCANCEL;
  toolkit->RunModal(*this);
  return result_;
}

bool wcsDialog::RequestClose() {
  if (!CanClose()) return false;
  EndModal(wcsIDCANCEL);
  return true;
}

void wcsDialog::EndModal(int result) {
  result_ = result;
  ended_ = true;
  NotifyChanged(wcsChange::kClosed);
}

int wcsMessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                  wcsComponent* owner) {
  if (wcsToolkit* toolkit = wcsToolkit::Current()) {
    return toolkit->MessageBox(text, title, buttons, icon, owner);
  }
  // No window system: the message still reaches the user on the console.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // A yes/no question answers No with no one to ask; any other message answers OK.
  return buttons == wcsMB_YESNO || buttons == wcsMB_YESNOCANCEL ? wcsIDNO : wcsIDOK;
}

bool wcsOpenDocument(const std::string& path) {
  wcsToolkit* toolkit = wcsToolkit::Current();
  // An empty path never reaches the toolkit.
  return toolkit && !path.empty() && toolkit->OpenDocument(path);
}

bool wcsPrompt(const std::string& title, std::vector<wcsPromptField>& fields, wcsComponent* owner,
               const wcsPromptCheck& check) {
  wcsDialog dialog(title);
  auto* form = dialog.Add<wcsPanel>(wcsLayout::kVertical);
  std::vector<wcsTextField*> inputs;
  for (const wcsPromptField& field : fields) {
    inputs.push_back(form->Add<wcsTextField>(field.label, field.value, field.password));
  }
  // With a check, the check gets a copy of the fields, keeping their labels and password flags,
  // that holds the texts now entered. Its values are written back into the inputs even when it
  // refuses, so it can clear only what was wrong while the dialog stays open.
  auto confirm = [&] {
    if (check) {
      std::vector<wcsPromptField> entered = fields;
      for (size_t i = 0; i < entered.size(); ++i) entered[i].value = inputs[i]->Text();
      const bool accepted = check(entered);
      for (size_t i = 0; i < entered.size(); ++i) inputs[i]->SetText(entered[i].value);
      if (!accepted) return;
    }
    dialog.EndModal(wcsIDOK);
  };
  auto* buttons = dialog.Add<wcsPanel>(wcsLayout::kHorizontal);
  auto* ok = buttons->Add<wcsButton>("OK", confirm);
  ok->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [&dialog] { dialog.EndModal(wcsIDCANCEL); });
  // Enter in any field acts like OK.
  for (wcsTextField* input : inputs) input->SetOnEnter(confirm);
  if (dialog.ShowModal(owner) != wcsIDOK) return false;
  // inputs were built in the order of fields, so the indexes match; the values change only on OK.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].value = inputs[i]->Text();
  return true;
}
