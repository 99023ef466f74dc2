/*
 * Parses settings text into an ordered list of sections, each holding an ordered list of key/value
 * entries, and writes it back. Load reads the whole file as bytes and hands it to LoadFromText,
 * which rebuilds the sections line by line. GetValue and SetValue search them by case-insensitive
 * name, and Save or SaveTo rewrite the file from ToText. Saving regenerates the text, so whatever
 * parsing dropped is gone from the saved file: blank lines, lines before the first header and text
 * after a header's ']'.
 */
#include "shell/wcsIniFile.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

// Removes leading and trailing space characters (tabs are kept).
std::string StripSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Lowers only A to Z, so names compare ignoring ASCII case whatever the locale; other bytes, UTF-8
// letters included, must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Splits `text` into its lines. A line ends at LF or at CR LF, whatever its
// length; a lone CR stays part of the text. An embedded NUL ends the line's
// text (the rest up to the line end is dropped).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // A final LF adds no empty last line, since the loop stops once pos reaches the end; e.g.
  // "a\r\nb\n" gives "a" and "b", and "" gives no lines.
  while (pos < text.size()) {
    std::size_t newline = text.find('\n', pos);
    if (newline == std::string::npos) newline = text.size();
    std::size_t end = newline;
    // Checking end > pos keeps an empty line from stepping back before its own start.
    if (end > pos && text[end - 1] == '\r') --end;
    std::string line = text.substr(pos, end - pos);
    const std::size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    lines.push_back(std::move(line));
    pos = newline + 1;
  }
  return lines;
}

}  // namespace

bool wcsIniFile::Load(const std::string& path) {
  std::error_code error;
  // A directory is refused before any stream is opened; passing the error code keeps is_directory
  // from throwing.
  if (path.empty() || std::filesystem::is_directory(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LoadFromText(text);
  // The path is set after LoadFromText, because that call clears it.
  path_ = path;
  return true;
}

bool wcsIniFile::LoadFromText(const std::string& text) {
  sections_.clear();
  path_.clear();
  // A byte-order mark (what Windows editors write first in UTF-8) is not
  // part of the first line.
  const bool marked = text.rfind("\xEF\xBB\xBF", 0) == 0;
  for (const std::string& line : SplitLines(marked ? text.substr(3) : text)) {
    if (!line.empty() && line[0] == '[') {
      const std::size_t close = line.find(']');
      // A header with no closing bracket takes the rest of the line as its name; e.g. "[
      // Connection ] x" names the section "Connection".
      const std::string name =
          close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
      sections_.push_back(Section{StripSpaces(name), {}});
      continue;
    }
    // Lines before the first header have no section to go into and are dropped.
    if (sections_.empty()) continue;
    const std::size_t equals = line.find('=');
    // With no '=' the whole line becomes the key and the value is empty; a blank line gives an
    // empty key and is skipped below.
    std::string key = StripSpaces(line.substr(0, equals));
    if (key.empty()) continue;
    std::string value =
        equals == std::string::npos ? std::string() : StripSpaces(line.substr(equals + 1));
    sections_.back().entries.push_back(Entry{std::move(key), std::move(value)});
  }
  return true;
}

// Same-named sections are searched in order, so a key missing from the first one is still found in
// a later one.
std::string wcsIniFile::GetValue(const std::string& section, const std::string& key) const {
  const std::string section_name = StripSpaces(section);
  const std::string key_name = StripSpaces(key);
  for (const Section& s : sections_) {
    if (!SameName(s.name, section_name)) continue;
    for (const Entry& e : s.entries) {
      if (SameName(e.key, key_name)) return e.value;
    }
  }
  return {};
}

void wcsIniFile::SetValue(const std::string& section, const std::string& key,
                          const std::string& value) {
  const std::string section_name = StripSpaces(section);
  const std::string key_name = StripSpaces(key);
  // Remembers the first same-named section, so a new key goes there even when later duplicates
  // exist.
  Section* first_section = nullptr;
  for (Section& s : sections_) {
    if (!SameName(s.name, section_name)) continue;
    if (first_section == nullptr) first_section = &s;
    for (Entry& e : s.entries) {
      if (SameName(e.key, key_name)) {
        e.value = value;
        return;
      }
    }
  }
  if (first_section != nullptr) {
    first_section->entries.push_back(Entry{key_name, value});
  } else {
    // The new section is named by the stripped argument as given, not lowered.
    sections_.push_back(Section{section_name, {Entry{key_name, value}}});
  }
}

bool wcsIniFile::SaveTo(const std::string& path, bool overwrite) const {
  // Empty content is never written, so a save cannot leave an empty file.
  if (sections_.empty() || path.empty()) return false;
  std::error_code error;
  // With the error code, a failed existence check counts as absent, and writing goes ahead.
  if (!overwrite && std::filesystem::exists(path, error)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << ToText();
  out.close();
  // Closing flushes the stream first, so a write error shows in fail() before success is reported.
  if (out.fail()) return false;
  // It may hold the database's password: for the shop's own account only.
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  // A failure to restrict the permissions is kept in `error` and ignored; the save still reports
  // success.
  return true;
}

bool wcsIniFile::Save() const {
  if (path_.empty()) return false;
  return SaveTo(path_, true);
}

std::string wcsIniFile::ToText() const {
  std::string text;
  for (const Section& s : sections_) {
    text += "[" + s.name + "]\n";
    // Values are written as stored, but spaces that surrounded keys and values in the original
    // file are gone, because parsing stripped them.
    for (const Entry& e : s.entries) text += e.key + "=" + e.value + "\n";
  }
  return text;
}
