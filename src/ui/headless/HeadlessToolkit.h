// The test backend. Components stay in memory; a test types into fields by
// their label, clicks buttons by their text, answers message boxes and
// dialogs from a script and reads the transcript of every message shown.
// Anything the script did not expect is recorded as a failure and answered
// with Cancel, so a test fails instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWindow.h"

class HeadlessToolkit;

// Drives one realized tree (a frame or a dialog) the way a user would: only
// showing, enabled components can be found.
class HeadlessScreen {
 public:
  HeadlessScreen(HeadlessToolkit& toolkit, wcsComponent& root) : toolkit_(toolkit), root_(root) {}

  wcsComponent& Root() { return root_; }
  // Clicks the showing button with this text; a missing button is a failure.
  bool Click(const std::string& buttonText);
  // Replaces the text of the showing field with this label; a read-only or
  // disabled field takes nothing and is a failure.
  bool Type(const std::string& fieldLabel, const std::string& text);
  // Presses Enter in the field with this label.
  bool PressEnter(const std::string& fieldLabel);
  bool SetChecked(const std::string& checkBoxText, bool checked);
  std::string FieldText(const std::string& fieldLabel);
  // Chooses an entry of the drop-down with this label.
  bool Choose(const std::string& comboLabel, const std::string& choice);
  std::string ChosenText(const std::string& comboLabel);
  // Picks (or, with `activate`, double-clicks) the first row of a showing
  // list that has a cell with exactly this text.
  bool PickRow(const std::string& cellText, bool activate = false);
  // The rows of the first showing list (or the one with this name).
  std::vector<std::vector<std::string>> ListRows(const std::string& listName = {});
  // True when a showing label, button or check box has exactly this text.
  bool Shows(const std::string& text);
  // Every showing label text, in tree order.
  std::vector<std::string> Labels();

  wcsButton* FindButton(const std::string& text);
  wcsTextField* FindField(const std::string& label);
  wcsComboBox* FindCombo(const std::string& label);
  wcsListView* FindList(const std::string& name = {});

 private:
  HeadlessToolkit& toolkit_;
  wcsComponent& root_;
};

class HeadlessToolkit : public wcsToolkit {
 public:
  struct Message {
    std::string title;
    std::string text;
    int buttons = wcsMB_OK;
    int icon = wcsICON_NONE;
    int answer = wcsIDOK;
  };
  using Script = std::function<void(HeadlessScreen&)>;

  // Queues the answer for the next question (a box with more than an OK
  // button). Boxes with only OK are answered OK and take no queued answer.
  void AnswerMessage(int answer) { answers_.push_back(answer); }
  // Queues the script for the next modal dialog, which must have this title.
  // The script should end the dialog (click OK or Cancel); if it does not, the
  // dialog ends with Cancel and a failure is recorded.
  void ExpectDialog(const std::string& title, Script script);
  // The script that plays the user while the frame runs; the frame closes
  // when it returns.
  void OnFrame(Script script) { frameScripts_.push_back(std::move(script)); }

  const std::vector<Message>& Transcript() const { return transcript_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  // Dialog titles shown, in order.
  const std::vector<std::string>& DialogsShown() const { return dialogsShown_; }
  int FramesRun() const { return framesRun_; }
  // The documents the program asked the desktop to open, in order.
  const std::vector<std::string>& DocumentsOpened() const { return documentsOpened_; }
  // Makes the desktop refuse (or accept again) the documents handed to it.
  void SetDocumentsOpen(bool open) { documentsOpen_ = open; }
  void RecordFailure(const std::string& what) { failures_.push_back(what); }
  // Scripts and answers that were queued but never used.
  std::vector<std::string> Leftovers() const;

  int MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                 wcsComponent* owner) override;
  int RunModal(wcsDialog& dialog) override;
  void RunFrame(wcsFrame& frame) override;
  bool OpenDocument(const std::string& path) override;

 private:
  struct DialogScript {
    std::string title;
    Script script;
  };
  std::deque<int> answers_;
  std::deque<DialogScript> dialogScripts_;
  std::deque<Script> frameScripts_;
  std::vector<Message> transcript_;
  std::vector<std::string> failures_;
  std::vector<std::string> dialogsShown_;
  std::vector<std::string> documentsOpened_;
  bool documentsOpen_ = true;
  int framesRun_ = 0;
};
