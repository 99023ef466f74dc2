// Reads and writes the small settings files kept beside the data (the
// application ini file and AppTheme.ini).
//
// Format: a line starting with "[" opens a section; every other line inside a
// section is "key=value". Keys and section names match ignoring ASCII case,
// values are kept exactly. Sections keep file order and same-named sections
// are not merged; lookups take the first match.
#ifndef ZADIVIDORERAV_APP_WCSINIFILE_H_
#define ZADIVIDORERAV_APP_WCSINIFILE_H_

#include <string>
#include <vector>

class wcsIniFile {
 public:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  // False when the file cannot be opened for reading (the object is left
  // as it was). Otherwise replaces the content with the parsed file and
  // remembers the path.
  bool Load(const std::string& path);
  // Parses an in-memory text the way Load parses a file. Replaces the content
  // and forgets any remembered path. Always true.
  bool LoadFromText(const std::string& text);

  // Value of the first entry named `key` among the sections named `section`,
  // in file order; empty when none holds it.
  std::string GetValue(const std::string& section, const std::string& key) const;
  // Replaces the first matching entry, or appends the entry to the first
  // section of that name, or appends a new section holding it.
  void SetValue(const std::string& section, const std::string& key, const std::string& value);

  // Writes ToText() to `path`. False when there is nothing to write, the path
  // is empty, the file exists and `overwrite` is off, or writing fails.
  bool SaveTo(const std::string& path, bool overwrite) const;
  // SaveTo(Path(), true); false when no path is remembered.
  bool Save() const;
  // "[name]\n" then "key=value\n" per entry, for every section in order.
  std::string ToText() const;

  const std::vector<Section>& Sections() const { return sections_; }
  const std::string& Path() const { return path_; }

 private:
  std::vector<Section> sections_;
  std::string path_;
};

#endif  // ZADIVIDORERAV_APP_WCSINIFILE_H_
