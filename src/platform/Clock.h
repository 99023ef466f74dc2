// The program's one source of the current local date and time. Tests install a
// fixed clock so that keys, stamps and log lines never depend on today's date.
#pragma once

#include <functional>
#include <string>

struct wcsDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

namespace wcsClock {

wcsDateTime Now();
// Installs a replacement for the system clock; an empty function restores it.
void SetSource(std::function<wcsDateTime()> source);

// "YYYYMMDD", as stored in date columns.
std::string DateText(const wcsDateTime& t);
// "HHMMSSmmm", as stored in time stamp columns.
std::string TimeStampText(const wcsDateTime& t);
// The toolkit's display forms, used by the application log: "YYYY-MM-DD" and
// "THH:MM:SS", so that a log line starts with an ISO 8601 date and time.
std::string DisplayDateText(const wcsDateTime& t);
std::string DisplayTimeText(const wcsDateTime& t);

}  // namespace wcsClock
