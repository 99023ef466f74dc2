#include "db/SqlText.h"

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

}  // namespace sql
