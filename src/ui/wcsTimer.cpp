/*
 * Keeps a timer's running state in step with whichever toolkit is current, which delivers the
 * ticks; Start registers with it, Stop and the destructor unregister, and ToolkitGone drops the
 * link without calling back.
 */
#include "ui/wcsTimer.h"

#include "ui/wcsToolkit.h"

wcsTimer::~wcsTimer() { Stop(); }

void wcsTimer::SetInterval(int intervalMs) {
  interval_ = intervalMs < 1 ? 1 : intervalMs;
  if (running_) Start();
}

void wcsTimer::Start() {
  // Unregister from the toolkit held so far first, so a restart never leaves the timer registered
  // twice, even if the current toolkit has changed since.
  if (running_ && toolkit_) toolkit_->StopTimer(*this);
  toolkit_ = wcsToolkit::Current();
  running_ = toolkit_ != nullptr;
  if (toolkit_) toolkit_->StartTimer(*this);
}

void wcsTimer::Stop() {
  if (running_ && toolkit_) toolkit_->StopTimer(*this);
  running_ = false;
  toolkit_ = nullptr;
}

void wcsTimer::Tick() {
  if (!running_) return;
  // Stopping before the command runs lets the command start a single-shot timer again.
  if (singleShot_) Stop();
  if (onTick_) {
    // The command may replace the timer's command; run a copy.
    auto command = onTick_;
    command();
  }
}

void wcsTimer::ToolkitGone() {
  running_ = false;
  toolkit_ = nullptr;
}
