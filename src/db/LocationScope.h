// Works as another store for a while: the connection's location code is
// switched for the life of the scope and put back on every path out.
#pragma once

#include <string>

#include "db/wcsDatabase.h"

class LocationScope {
 public:
  LocationScope(wcsDatabase& db, const std::string& code)
      : db_(db), previous_(db.GetLocationCode()) {
    if (!code.empty()) db_.SetLocationCode(code);
  }
  ~LocationScope() { db_.SetLocationCode(previous_); }
  LocationScope(const LocationScope&) = delete;
  LocationScope& operator=(const LocationScope&) = delete;

 private:
  wcsDatabase& db_;
  std::string previous_;
};
