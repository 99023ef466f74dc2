// The rows a maintenance screen lists, read below the screen.
#pragma once

#include <string>
#include <vector>

class wcsDatabase;

// Reads the live rows of a table: key and the values of the requested
// columns, in the order a person expects for the search column (numbers as
// numbers: 1, 2, 10, 100), at most `limit` of them.
std::vector<std::vector<std::string>> ReadMaintenanceRows(wcsDatabase& db, const std::string& table,
                                                          const std::vector<std::string>& columns,
                                                          const std::string& searchColumn,
                                                          const std::string& search, int limit);
