// A timer: runs its command on the UI thread every interval while it runs.
// The current toolkit keeps time: the Qt backend with real timers, the
// headless one only when a test advances its time.
#pragma once

#include <functional>

class wcsToolkit;

class wcsTimer {
 public:
  explicit wcsTimer(int intervalMs = 1000, std::function<void()> onTick = {})
      : interval_(intervalMs < 1 ? 1 : intervalMs), onTick_(std::move(onTick)) {}
  wcsTimer(const wcsTimer&) = delete;
  wcsTimer& operator=(const wcsTimer&) = delete;
  ~wcsTimer();

  int Interval() const { return interval_; }
  // A running timer starts its interval again.
  void SetInterval(int intervalMs);
  // Ticks once and stops, instead of ticking every interval.
  bool IsSingleShot() const { return singleShot_; }
  void SetSingleShot(bool singleShot) { singleShot_ = singleShot; }
  void SetOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

  // The first tick comes one interval from now; starting a running timer
  // starts its interval again. Without a toolkit nothing ever ticks.
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }

  // Called by the toolkit when an interval has passed.
  void Tick();
  // The toolkit is going away: the timer stops without telling it.
  void ToolkitGone();

 private:
  int interval_;
  std::function<void()> onTick_;
  bool singleShot_ = false;
  bool running_ = false;
  wcsToolkit* toolkit_ = nullptr;
};
