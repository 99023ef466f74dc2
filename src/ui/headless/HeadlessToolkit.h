// The test backend. Components stay in memory; a test types into fields by
// their label, clicks buttons by their text, answers message boxes and
// dialogs from a script and reads the transcript of every message shown.
// Anything the script did not expect is recorded as a failure and answered
// with Cancel, so a test fails instead of hanging. Time stands still until
// the test advances it: only then do timers tick.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/headless/HeadlessScreen.h"
#include "ui/headless/RecordingPrintDevice.h"
#include "ui/wcsToolkit.h"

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

  HeadlessToolkit() = default;
  ~HeadlessToolkit() override;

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

  // Moves time on: every running timer ticks each time its interval passes,
  // the earliest first, as if the user had waited that long.
  void AdvanceTime(int milliseconds);
  // Milliseconds advanced since the toolkit was made.
  long long Time() const { return now_; }
  void StartTimer(wcsTimer& timer) override;
  void StopTimer(wcsTimer& timer) override;

  int MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                 wcsComponent* owner) override;
  int RunModal(wcsDialog& dialog) override;
  void RunFrame(wcsFrame& frame) override;
  bool OpenDocument(const std::string& path) override;
  // A recording device; the last one made is kept for the test to read
  // (LastPrint) after the program let go of it.
  std::unique_ptr<wcsPrintDevice> MakePrintDevice() override;
  std::vector<std::string> PrinterNames() override { return printerNames_; }
  void SetPrinterNames(std::vector<std::string> names) { printerNames_ = std::move(names); }
  // The font the next font choice picks (an empty family: it is cancelled).
  void SetFontChoice(std::string family, double points) {
    fontFamily_ = std::move(family);
    fontPoints_ = points;
  }
  bool ChooseFont(std::string& family, double& points, wcsComponent*) override {
    if (fontFamily_.empty()) return false;
    family = fontFamily_;
    points = fontPoints_;
    return true;
  }
  const RecordingPrintDevice* LastPrint() const { return lastPrint_.get(); }
  // The next device made cannot open (a cancelled print dialog).
  void CancelNextPrint() { cancelNextPrint_ = true; }

 private:
  struct DialogScript {
    std::string title;
    Script script;
  };
  std::shared_ptr<RecordingPrintDevice> lastPrint_;
  bool cancelNextPrint_ = false;
  std::vector<std::string> printerNames_;
  std::string fontFamily_;
  double fontPoints_ = 0;
  std::deque<int> answers_;
  std::deque<DialogScript> dialogScripts_;
  std::deque<Script> frameScripts_;
  std::vector<Message> transcript_;
  std::vector<std::string> failures_;
  std::vector<std::string> dialogsShown_;
  std::vector<std::string> documentsOpened_;
  bool documentsOpen_ = true;
  int framesRun_ = 0;
  struct RunningTimer {
    wcsTimer* timer;
    long long due;
    long long order;  // timers due at the same moment tick in start order
  };
  std::vector<RunningTimer> timers_;
  long long now_ = 0;
  long long nextOrder_ = 0;
};
