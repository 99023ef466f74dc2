#include "db/SqlText.h"

#include <cctype>

namespace sql {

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
  static const std::string condition = "(UPPER(isactive)<>'N' OR isactive IS NULL)";
  return condition;
}

std::string LikeContaining(std::string_view text) {
  std::string pattern;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return "'%" + Escape(pattern) + "%' ESCAPE '\\'";
}

bool Parameterize(std::string_view statement, std::string& shape,
                  std::vector<std::string>& values) {
  shape.clear();
  values.clear();
  size_t start = statement.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || statement.size() - start < 6) return false;
  std::string verb(statement.substr(start, 6));
  for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (verb != "SELECT") return false;
  shape.reserve(statement.size());
  for (size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == '?' || (c == '-' && i + 1 < statement.size() && statement[i + 1] == '-') ||
        (c == '/' && i + 1 < statement.size() && statement[i + 1] == '*')) {
      return false;
    }
    if (c == '"') {
      // A quoted name is copied as it is.
      const size_t end = statement.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      shape.append(statement.substr(i, end - i + 1));
      i = end;
      continue;
    }
    if (c != '\'') {
      shape += c;
      continue;
    }
    std::string value;
    size_t j = i + 1;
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
    values.push_back(std::move(value));
    i = j;
  }
  return !values.empty();
}

}  // namespace sql
