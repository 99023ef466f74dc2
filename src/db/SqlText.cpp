/*
 * Quotes values and names for SQL and for ODBC connection text, and builds the live-row condition
 * and LIKE patterns. It also turns a statement with written-out values into a shape with ? marks
 * plus a list of values, so that the values can be bound. Split walks the statement once, tracking
 * quoted text, and refuses anything it cannot take apart with certainty. Parameterize and
 * ParameterizeWrite decide which statements and numbers Split handles, and WrittenOut puts the
 * values back into a shape.
 */
#include "db/SqlText.h"

#include <cctype>

namespace sql {

// Doubles each single quote, so O'Neil becomes O''Neil.
std::string Escape(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

std::string Quote(std::string_view value) { return "'" + Escape(value) + "'"; }

// Accepts ASCII letters and underscores, plus digits after the first character: Order_2 passes,
// while 2nd and my-table do not.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::string ConnectionValue(std::string_view value) {
  // A value stays bare unless it holds ; { } or =, or starts or ends with a space. Otherwise it is
  // wrapped in braces with each } doubled, so a;b}c becomes {a;b}}c}. An empty value stays empty.
  bool plain = value.find_first_of(";{}=") == std::string_view::npos &&
               (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain) return std::string(value);
  std::string quoted = "{";
  for (char c : value) {
    quoted += c;
    if (c == '}') quoted += '}';
  }
  return quoted + "}";
}

std::string ConnectionDriver(std::string_view driver) {
  // A driver already written in braces with no brace inside, like {SQL Server}, is kept as it is;
  // anything else is quoted as a value.
  if (driver.size() >= 2 && driver.front() == '{' && driver.back() == '}' &&
      driver.substr(1, driver.size() - 2).find_first_of("{}") == std::string_view::npos) {
    return std::string(driver);
  }
  return ConnectionValue(driver);
}

std::string QuoteName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

const std::string& LiveRow() {
  // Rows whose isactive is N or n count as deleted; NULL or any other value counts as live.
  static const std::string condition = "(UPPER(isactive)<>'N' OR isactive IS NULL)";
  return condition;
}

std::string LikeContaining(std::string_view text) {
  std::string pattern;
  for (char c : text) {
    // The backslash escapes %, _ and itself, so 50% gives the pattern '%50\%%', which matches the
    // text 50% literally.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return "'%" + Escape(pattern) + "%' ESCAPE '\\'";
}

namespace {

std::string Verb(std::string_view statement) {
  // Takes the first run of letters after leading whitespace and upper-cases it, so "  select *"
  // gives SELECT and "(select" gives an empty verb.
  const size_t start = statement.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  std::string verb;
  for (size_t i = start;
       i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])); ++i) {
    verb += static_cast<char>(std::toupper(static_cast<unsigned char>(statement[i])));
  }
  return verb;
}

bool NameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the statement names ORDER BY or GROUP BY outside quotes (where a
// number stands for a column).
bool OrdersOrGroups(std::string_view shape) {
  std::string upper;
  upper.reserve(shape.size());
  for (char c : shape) {
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const char* word : {"ORDER", "GROUP"}) {
    // Runs on the shape, where quoted values are already ?, so a value containing "order by" does
    // not count. The 5 is the length of both words, and only BY after whitespace makes a match.
    for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
      const size_t after = upper.find_first_not_of(" \t\r\n", at + 5);
      if (after != std::string::npos && upper.compare(after, 2, "BY") == 0) return true;
    }
  }
  return false;
}

// What Split does with a number written out.
enum class Numbers { kKeep, kTakeOut, kRefuse };

// Takes the quoted values (and the numbers, when asked) out of a statement.
bool Split(std::string_view statement, Numbers numbers, std::string& shape,
           std::vector<BoundValue>& values) {
  shape.clear();
  values.clear();
  shape.reserve(statement.size());
  for (size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == '?' || (c == '-' && i + 1 < statement.size() && statement[i + 1] == '-') ||
        (c == '/' && i + 1 < statement.size() && statement[i + 1] == '*')) {
      return false;
    }
    if (c == ';' && statement.find_first_not_of(" \t\r\n", i + 1) != std::string_view::npos) {
      return false;  // a second statement follows
    }
    if (c == '"') {
      // A quoted name is copied as it is.
      const size_t end = statement.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      shape.append(statement.substr(i, end - i + 1));
      i = end;
      continue;
    }
    // A number starts only after a character that is neither part of a name nor a dot, so the 2 in
    // col2 or in t.2 stays.
    if (numbers != Numbers::kKeep && IsDigit(c) && (i == 0 || !NameCharacter(statement[i - 1])) &&
        (i == 0 || statement[i - 1] != '.')) {
      size_t end = i;
      while (end < statement.size() && IsDigit(statement[end])) ++end;
      // A decimal part is taken only when a digit follows the dot, so 3.50 is one value.
      if (end + 1 < statement.size() && statement[end] == '.' && IsDigit(statement[end + 1])) {
        ++end;
        while (end < statement.size() && IsDigit(statement[end])) ++end;
      }
      // A number running into a name character or a dot, like 1e5, is copied as written instead of
      // taken out.
      const bool touchesName =
          end < statement.size() && (NameCharacter(statement[end]) || statement[end] == '.');
      if (!touchesName && numbers == Numbers::kRefuse) return false;
      if (!touchesName) {
        shape += '?';
        values.push_back({std::string(statement.substr(i, end - i)), true});
      } else {
        shape.append(statement.substr(i, end - i));
      }
      i = end - 1;
      continue;
    }
    if (c != '\'') {
      shape += c;
      continue;
    }
    std::string value;
    size_t j = i + 1;
    // Inside quotes, two single quotes stand for one, so 'it''s' yields it's. Reaching the end
    // without a closing quote refuses the statement.
    for (;; ++j) {
      if (j >= statement.size()) return false;
      if (statement[j] != '\'') {
        value += statement[j];
      } else if (j + 1 < statement.size() && statement[j + 1] == '\'') {
        value += '\'';
        ++j;
      } else {
        break;
      }
    }
    shape += '?';
    values.push_back({std::move(value), false});
    i = j;
  }
  // Also returns false when nothing was taken out.
  return !values.empty();
}

}  // namespace

bool Parameterize(std::string_view statement, std::string& shape,
                  std::vector<std::string>& values) {
  values.clear();
  std::vector<BoundValue> bound;
  // Only SELECT statements are taken apart here, and numbers stay in the text. On refusal the
  // shape is cleared, so nothing half-built is used.
  if (Verb(statement) != "SELECT" || !Split(statement, Numbers::kKeep, shape, bound)) {
    shape.clear();
    return false;
  }
  for (BoundValue& value : bound) values.push_back(std::move(value.text));
  return true;
}

bool ParameterizeWrite(std::string_view statement, std::string& shape,
                       std::vector<BoundValue>& values, bool takeNumbers) {
  const std::string verb = Verb(statement);
  if (verb != "INSERT" && verb != "UPDATE" && verb != "DELETE") return false;
  // With takeNumbers false, a standalone number refuses the statement.
  if (!takeNumbers) return Split(statement, Numbers::kRefuse, shape, values);
  // A statement that orders or groups keeps its numbers where they are.
  if (Split(statement, Numbers::kTakeOut, shape, values) && !OrdersOrGroups(shape)) return true;
  // ORDER BY 2 would become ORDER BY ?, binding a constant instead of naming column 2, so the
  // split is redone with every number kept.
  return Split(statement, Numbers::kKeep, shape, values);
}

std::string WrittenOut(std::string_view shape, const std::vector<BoundValue>& values) {
  std::string statement;
  statement.reserve(shape.size() + values.size() * 8);
  size_t next = 0;
  for (char c : shape) {
    // A ? beyond the last value stays as it is. Numbers go back bare and texts go back quoted, so
    // a Split result written out gives an equivalent statement.
    if (c != '?' || next >= values.size()) {
      statement += c;
      continue;
    }
    const BoundValue& value = values[next++];
    statement += value.number ? value.text : Quote(value.text);
  }
  return statement;
}

}  // namespace sql
