// The one place where a value becomes part of a statement. Every value the
// program writes into SQL goes through Quote, so a value with a quote in it is
// stored intact instead of breaking (or changing) the statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sql {

// The value enclosed in single quotes, embedded single quotes doubled.
std::string Quote(std::string_view value);
// The value with embedded single quotes doubled, for callers that put the
// surrounding quotes into a fixed fragment themselves (LIKE patterns).
std::string Escape(std::string_view value);
// True for a plain SQL name (letters, digits, underscore, not starting with a
// digit): table and column names that come from outside must pass this.
bool IsPlainName(std::string_view name);
// A LIKE condition's pattern and escape clause that match text containing
// `text` taken literally: "%", "_" and quotes typed by a user match
// themselves ("'%50\%%' ESCAPE '\'").
std::string LikeContaining(std::string_view text);

// A query with its quoted values taken out: `shape` holds the text with a
// "?" in place of every single-quoted value, `values` the values in order
// (quotes undoubled). Queries of one shape then share one prepared
// statement. Only SELECT queries are taken apart; false (nothing to share)
// for any other statement, for one that holds "?" or a comment already, and
// for one whose quotes do not close.
bool Parameterize(std::string_view statement, std::string& shape, std::vector<std::string>& values);

// A value taken out of a write: a quoted text, or a number written as it is
// (digits with at most one point), bound as the number the engine would
// have read from the text.
struct BoundValue {
  std::string text;
  bool number = false;
};
// The same for an INSERT, UPDATE or DELETE, where the numbers are taken out
// too (a stock movement's quantity), so that a write of one shape is
// prepared once whatever its figures; false for any other statement, and for
// one that holds more than one statement. Numbers stay in the text of a
// statement that orders or groups (where "1" names a column), and where they
// touch a name ("Tax1Rate", "1e5"). Without `takeNumbers` (an engine that
// types a value when the statement is prepared, before it sees the value),
// a statement that holds a number is not taken apart at all.
bool ParameterizeWrite(std::string_view statement, std::string& shape,
                       std::vector<BoundValue>& values, bool takeNumbers = true);

// The statement of a shape with its values written in: each "?" in turn
// becomes its value, quoted (a number as it is).
std::string WrittenOut(std::string_view shape, const std::vector<BoundValue>& values);

// A value of an ODBC connection text ("key=value;..."): as it is when it
// holds nothing the text's syntax reads, else in braces with closing braces
// doubled, so that a password with ";", "=" or braces in it stays one value.
std::string ConnectionValue(std::string_view value);
// A driver name: one already written in braces ("{SQL Server}") stays as it
// is; any other goes through ConnectionValue.
std::string ConnectionDriver(std::string_view driver);
// A name (of a database) in double quotes, embedded double quotes doubled.
std::string QuoteName(std::string_view name);

// The condition that a row is live: not deleted by a soft delete, which sets
// isactive to "N". Rows written before the column existed (NULL) are live.
const std::string& LiveRow();

}  // namespace sql
