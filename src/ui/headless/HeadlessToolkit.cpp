/*
 * Provides the test backend of the toolkit. Queued answers, dialog scripts and frame scripts are
 * taken first-in first-out by MessageBox, RunModal and RunFrame. Anything with no matching entry
 * records a failure and is answered with Cancel or No, and Leftovers lists whatever was queued but
 * never taken. Each print device handed out wraps a shared recording that the toolkit also keeps,
 * so the test can read it after the program drops the device. Timers are stored with a due time
 * and a start order, and they tick only inside AdvanceTime, in due-time order.
 */
#include "ui/headless/HeadlessToolkit.h"

#include <algorithm>

#include "ui/wcsTimer.h"

namespace {

// A button set not listed here allows no answer, so any queued answer to such a box is recorded as
// a failure.
bool AllowsAnswer(int buttons, int answer) {
  switch (buttons) {
    case wcsMB_OK:
      return answer == wcsIDOK;
    case wcsMB_OKCANCEL:
      return answer == wcsIDOK || answer == wcsIDCANCEL;
    case wcsMB_YESNO:
      return answer == wcsIDYES || answer == wcsIDNO;
    case wcsMB_YESNOCANCEL:
      return answer == wcsIDYES || answer == wcsIDNO || answer == wcsIDCANCEL;
    default:
      return false;
  }
}

}  // namespace

void HeadlessToolkit::ExpectDialog(const std::string& title, Script script) {
  dialogScripts_.push_back({title, std::move(script)});
}

std::vector<std::string> HeadlessToolkit::Leftovers() const {
  std::vector<std::string> out;
  // Leftovers are listed in a fixed order: answers, then dialog titles, then a single line however
  // many frame scripts remain.
  for (int answer : answers_) out.push_back("unused message answer " + std::to_string(answer));
  for (const auto& d : dialogScripts_) out.push_back("dialog \"" + d.title + "\" never shown");
  if (!frameScripts_.empty()) out.push_back("frame script never run");
  return out;
}

int HeadlessToolkit::MessageBox(const std::string& text, const std::string& title, int buttons,
                                int icon, wcsComponent* owner) {
  Message message{title, text, buttons, icon, wcsIDOK};
  // A box with only OK never takes a queued answer, so queued answers stay for the next real
  // question.
  if (buttons == wcsMB_OK) {
    // A plain notice needs no answer.
  } else if (!answers_.empty()) {
    message.answer = answers_.front();
    answers_.pop_front();
    // An answer that does not fit the box is still returned after the failure is recorded, so the
    // program sees exactly what the test queued.
    if (!AllowsAnswer(buttons, message.answer)) {
      RecordFailure("answer " + std::to_string(message.answer) + " does not fit the box \"" +
                    title + "\": " + text);
    }
  } else {
    RecordFailure("unexpected question \"" + title + "\": " + text);
    // A yes/no box has no Cancel, so an unexpected one is answered No. Every other box is answered
    // Cancel.
    message.answer = buttons == wcsMB_YESNO ? wcsIDNO : wcsIDCANCEL;
  }
  // Every box is recorded, plain notices included, with the answer actually given.
  transcript_.push_back(message);
  return message.answer;
}

int HeadlessToolkit::RunModal(wcsDialog& dialog) {
  // The title is recorded before any check, so DialogsShown also lists unexpected and mismatched
  // dialogs.
  dialogsShown_.push_back(dialog.Title());
  if (dialogScripts_.empty()) {
    RecordFailure("unexpected dialog \"" + dialog.Title() + "\"");
    dialog.EndModal(wcsIDCANCEL);
    return wcsIDCANCEL;
  }
  DialogScript next = std::move(dialogScripts_.front());
  // The script is taken even when the title turns out not to match. Every later expectation then
  // pairs with the dialog after it.
  dialogScripts_.pop_front();
  if (next.title != dialog.Title()) {
    RecordFailure("expected dialog \"" + next.title + "\" but \"" + dialog.Title() +
                  "\" was shown");
    dialog.EndModal(wcsIDCANCEL);
    return wcsIDCANCEL;
  }
  HeadlessScreen screen(*this, dialog);
  // A script may be empty. Such a dialog is then left open, and the check below records that and
  // cancels it.
  if (next.script) next.script(screen);
  if (!dialog.IsEnded()) {
    RecordFailure("dialog \"" + dialog.Title() + "\" was left open");
    dialog.EndModal(wcsIDCANCEL);
  }
  return dialog.Result();
}

void HeadlessToolkit::RunFrame(wcsFrame& frame) {
  ++framesRun_;
  // OnStart runs before the script. A frame that closes itself while starting skips its script but
  // still takes it from the queue.
  frame.OnStart();
  if (!frameScripts_.empty()) {
    Script script = std::move(frameScripts_.front());
    frameScripts_.pop_front();
    HeadlessScreen screen(*this, frame);
    if (script && !frame.IsClosed()) script(screen);
  }
  // The frame is closed whether or not a script ran. With no queued script it closes right after
  // starting.
  frame.Close();
}

namespace {

// The program's device: everything goes to the recording the toolkit keeps.
class SharedRecording : public wcsPrintDevice {
 public:
  // The program owns this wrapper through a unique_ptr. The shared pointer it holds keeps the
  // recording alive after the wrapper is destroyed.
  explicit SharedRecording(std::shared_ptr<RecordingPrintDevice> to) : to_(std::move(to)) {}
  bool Open(const std::string& name) override { return to_->Open(name); }
  void UseRollPaper(bool roll) override { to_->UseRollPaper(roll); }
  bool IsOpen() const override { return to_->IsOpen(); }
  int PhysicalWidth() const override { return to_->PhysicalWidth(); }
  int PhysicalHeight() const override { return to_->PhysicalHeight(); }
  bool BeginDocument(const std::string& title) override { return to_->BeginDocument(title); }
  bool BeginPage() override { return to_->BeginPage(); }
  bool EndPage() override { return to_->EndPage(); }
  bool EndDocument() override { return to_->EndDocument(); }
  void AbortDocument() override { to_->AbortDocument(); }
  void SetFont(const std::string& name, double size) override { to_->SetFont(name, size); }
  void SetTextColour(unsigned rgb) override { to_->SetTextColour(rgb); }
  void DrawText(const std::string& text, const wcsRect& rect, wcsTextAlign align) override {
    to_->DrawText(text, rect, align);
  }
  void DrawRule(int left, int top, int width) override { to_->DrawRule(left, top, width); }
  int TextWidth(const std::string& text) const override { return to_->TextWidth(text); }
  int LineHeight() const override { return to_->LineHeight(); }

 private:
  std::shared_ptr<RecordingPrintDevice> to_;
};

}  // namespace

std::unique_ptr<wcsPrintDevice> HeadlessToolkit::MakePrintDevice() {
  lastPrint_ = std::make_shared<RecordingPrintDevice>();
  // A requested cancel applies to the next device made and is then cleared, so only one print is
  // refused.
  lastPrint_->SetCancelled(cancelNextPrint_);
  cancelNextPrint_ = false;
  return std::make_unique<SharedRecording>(lastPrint_);
}

bool HeadlessToolkit::OpenDocument(const std::string& path) {
  // The path is recorded even when the desktop refuses it, so a refused open still appears in
  // DocumentsOpened.
  documentsOpened_.push_back(path);
  return documentsOpen_;
}

HeadlessToolkit::~HeadlessToolkit() {
  // Timers still running when the toolkit goes are told so.
  for (const RunningTimer& running : timers_) running.timer->ToolkitGone();
}

void HeadlessToolkit::StartTimer(wcsTimer& timer) {
  // Starting a running timer restarts it. The old entry is removed, and the timer becomes due one
  // interval from now with a new start order.
  StopTimer(timer);
  timers_.push_back({&timer, now_ + timer.Interval(), nextOrder_++});
}

void HeadlessToolkit::StopTimer(wcsTimer& timer) {
  std::erase_if(timers_, [&](const RunningTimer& t) { return t.timer == &timer; });
}

void HeadlessToolkit::AdvanceTime(int milliseconds) {
  // A negative step counts as zero. For example, with one timer of interval 100 started at time 0,
  // AdvanceTime(250) ticks at 100 and 200, and the time ends at 250.
  long long until = now_ + std::max(0, milliseconds);
  for (;;) {
    // A tick may start, stop or destroy timers: look again after each one.
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // A timer due exactly at the end of the step still ticks.
    if (next == timers_.end() || next->due > until) break;
    now_ = next->due;
    wcsTimer* timer = next->timer;
    // The next due time and order are set before Tick, because Tick may erase or restart this
    // entry and leave next pointing at a changed element. The timer pointer is copied first for
    // the same reason.
    next->due += timer->Interval();
    next->order = nextOrder_++;
    timer->Tick();
  }
  now_ = until;
}
