// Helpers for tests that look at tables as the database holds them.
#pragma once

#include <string>
#include <vector>

class wcsDatabase;

// "Name:30 Price:D" → {"Name varchar(30)", "Price decimal(30,2)"}.
std::vector<std::string> ExpectedColumns(const std::string& compact);
// The declared columns of a table, after the eight system columns (which
// must come first, in their order), as "name type".
std::vector<std::string> DeclaredColumns(wcsDatabase& db, const std::string& table);
// Every row of a query, its values joined by "|".
std::vector<std::string> Rows(wcsDatabase& db, const std::string& statement);
