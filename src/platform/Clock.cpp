/*
 * Provides the current local date and time, either from an installed source or from the system
 * clock, and writes a date and time as fixed-width digit text. Each formatter takes every field
 * modulo its width, so the text keeps its length: a year of 12026 prints as "2026", and
 * millisecond 7 as "007".
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace wcsClock {

namespace {

// This is a function-local static, so the source exists before any caller uses it, whatever the
// order of start-up.
std::function<wcsDateTime()>& Source() {
  static std::function<wcsDateTime()> source;
  return source;
}

wcsDateTime SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The milliseconds come from the same time point as the seconds, so they belong to the second
  // that is reported.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  wcsDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(ms);
  return t;
}

}  // namespace

// An empty function counts as no source, which is how SetSource with an empty function brings back
// the system clock.
wcsDateTime Now() { return Source() ? Source()() : SystemNow(); }

void SetSource(std::function<wcsDateTime()> source) { Source() = std::move(source); }

std::string DateText(const wcsDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year % 10000, t.month % 100, t.day % 100);
  return buf;
}

std::string TimeStampText(const wcsDateTime& t) {
  char buf[16];
  // 9:05:03.042 gives "090503042".
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d", t.hour % 100, t.minute % 100, t.second % 100,
                t.millisecond % 1000);
  return buf;
}

std::string DisplayDateText(const wcsDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
  return buf;
}

std::string DisplayTimeText(const wcsDateTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

}  // namespace wcsClock
