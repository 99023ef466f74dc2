// Who uses a row: the live rows of every table whose declared reference
// column holds its key. A row in use is not deleted from under them.
#pragma once

#include <string>
#include <vector>

class wcsDatabase;

struct RowUse {
  std::string table;  // the table whose rows hold the key
  long long count = 0;
};

// The uses of the row `key` of `table`, at every location, a table at a time
// in the order the schema declares them; a row referring to itself does not
// count. False, with the database's message, when a count could not be read.
bool CountUses(wcsDatabase& db, const std::string& table, const std::string& key,
               std::vector<RowUse>& uses, std::string& message);

// "3 Product rows and 1 Modifier row", for a message.
std::string DescribeUses(const std::vector<RowUse>& uses);
