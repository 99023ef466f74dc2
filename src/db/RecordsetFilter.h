// One condition of a recordset's selection.
#pragma once

#include <string>

struct RecordsetFilter {
  std::string column;
  // "=", "<>", "<", ">", "<=", ">=", "contains", "startsWith", "%", "endsWith".
  std::string op;
  std::string value;
  // When set, the value is an SQL expression written without quotes.
  int isExpression = 0;
  // Carried along for the caller; the WHERE builder does not read it.
  int extra = 0;
  std::string note;
};
