/*
 * Tests wcsIniFile's parsing, lookup, editing and saving. Parse tests feed text to LoadFromText
 * and check GetValue or Sections(); edit tests call SetValue and compare ToText. File tests use
 * the fixture's fresh temporary directory, removed afterwards, for Load, Save and SaveTo. Together
 * they fix the format: section and key names match ignoring case and surrounding blanks, values
 * keep everything after the first '=', the first duplicate wins, and saved text uses LF line ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "shell/wcsIniFile.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clock count plus a random number keeps repeated or parallel runs out of each other's
    // directory.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() /
           ("IniFileTest-" + std::to_string(stamp) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode writes "\r\n" as the two bytes given, on every platform.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    // Reads the whole file byte for byte, so saved text compares exactly.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

struct LookupCase {
  const char* what;
  std::string text;
  std::string section;
  std::string key;
  std::string expected;
};

// Blanks around names and values are stripped but tabs are kept; ';' and '#' lines are ordinary
// keys; a lone CR stays in a value. A missing section, key or match answers "", the same as an
// empty value. The length passed with the NUL case keeps the bytes past the embedded NUL in the
// string, so the test can show that the NUL ends the line and "cd" is lost.
TEST(IniFileParseTest, LooksUpValuesAsWritten) {
  const LookupCase cases[] = {
      {"blanks inside the brackets", "[  Connection  ]\nServer=1\n", "Connection", "Server", "1"},
      {"section in lower case", "[connection]\nServer=1\n", "Connection", "Server", "1"},
      {"key in other case", "[Connection]\nSERVER=1\n", "Connection", "server", "1"},
      {"blanks around key, '=' and value", "[Connection]\n   Server   =   127.0.0.1   \n",
       "Connection", "Server", "127.0.0.1"},
      {"value keeps text after the first '='", "[C]\nConn=a=b = c\n", "C", "Conn", "a=b = c"},
      {"value case kept", "[C]\nName=MiXeD Case\n", "C", "name", "MiXeD Case"},
      {"lookup arguments are stripped", "[Connection]\nServer=x\n", "  Connection ", " Server  ",
       "x"},
      {"missing ']' runs to line end", "[ Connection \nServer=x\n", "Connection", "Server", "x"},
      {"text after ']' ignored", "[Connection] junk ]\nServer=x\n", "Connection", "Server", "x"},
      {"no trailing newline", "[C]\nK=last", "C", "K", "last"},
      {"CRLF line ends", "[C]\r\nA=1\r\nK=v\r\n", "C", "K", "v"},
      {"a UTF-8 byte-order mark before the first section", "\xEF\xBB\xBF[C]\r\nK=v\r\n", "C", "K",
       "v"},
      {"lone CR stays in the value", "[C]\nK=a\rb\n", "C", "K", "a\rb"},
      {"';' is an ordinary key", "[C]\n;K=1\n", "C", ";K", "1"},
      {"'#' is an ordinary key", "[C]\n#K=2\n", "C", "#K", "2"},
      {"tabs stay part of key and value", "[C]\n\tK\t = \tv\t\n", "C", "\tK\t", "\tv\t"},
      {"tabbed key does not match bare key", "[C]\n\tK=v\n", "C", "K", ""},
      {"tab in section name kept", "[\tC]\nK=v\n", "\tC", "K", "v"},
      {"duplicate sections: first match", "[S]\nA=1\n[S]\nA=2\nB=3\n", "S", "A", "1"},
      {"duplicate sections: later section searched", "[S]\nA=1\n[S]\nB=3\n", "s", "B", "3"},
      {"duplicate key: first wins", "[S]\nA=1\nA=2\n", "S", "A", "1"},
      {"key only in another section", "[S]\nA=1\n[T]\nB=2\n", "S", "B", ""},
      {"missing section", "[S]\nA=1\n", "T", "A", ""},
      {"line without '=' is a key with empty value", "[S]\nFlag\n", "S", "Flag", ""},
      {"embedded NUL ends the line", std::string("[S]\nK=ab\0cd\nL=2\n", 17), "S", "K", "ab"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    wcsIniFile ini;
    // Loading in-memory text succeeds for every case here.
    EXPECT_TRUE(ini.LoadFromText(c.text));
    EXPECT_EQ(ini.GetValue(c.section, c.key), c.expected);
  }
}

// Lines before the first section are dropped. A '[' line opens a section even without its ']'.
// Blank lines and lines whose key is empty after stripping are skipped. "[]" makes a section with
// an empty name, and a repeated "[A]" stays a separate section while lookups answer from the
// first.
TEST(IniFileParseTest, BuildsSectionsInFileOrder) {
  wcsIniFile ini;
  ini.LoadFromText(
      "Orphan=lost\n"
      "[ignored too\n"  // still a section: the '[' line opens one
      "\n"
      "[A]\n"
      "\n"
      "   \n"
      "=no key\n"
      "  = also no key\n"
      "Flag\n"
      "k = v\n"
      "[]\n"
      "x=1\n"
      "[A]\n"
      "k=second\n");
  const auto& sections = ini.Sections();
  // The four sections are "ignored too", "A", "" and the second "A".
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].name, "ignored too");
  EXPECT_TRUE(sections[0].entries.empty());
  EXPECT_EQ(sections[1].name, "A");
  ASSERT_EQ(sections[1].entries.size(), 2u);
  EXPECT_EQ(sections[1].entries[0].key, "Flag");
  EXPECT_EQ(sections[1].entries[0].value, "");
  EXPECT_EQ(sections[1].entries[1].key, "k");
  EXPECT_EQ(sections[1].entries[1].value, "v");
  EXPECT_EQ(sections[2].name, "");
  EXPECT_EQ(sections[3].name, "A");
  EXPECT_EQ(ini.GetValue("A", "k"), "v");
  EXPECT_TRUE(ini.Path().empty());
}

TEST(IniFileParseTest, ReadsLinesOfAnyLength) {
  // A line ends only at its line end: 300 and 600 bytes stay one entry.
  const std::string value300 = std::string(250, 'a') + "Tail=" + std::string(41, 'b');
  const std::string value600 = std::string(600, 'c');
  struct Case {
    const char* what;
    std::string line_end;
  };
  for (const Case& c : {Case{"LF", "\n"}, Case{"CRLF", "\r\n"}}) {
    SCOPED_TRACE(c.what);
    wcsIniFile ini;
    ini.LoadFromText("[S]" + c.line_end + "Key=" + value300 + c.line_end + "Long=" + value600 +
                     c.line_end + "Next=1" + c.line_end);
    const auto& entries = ini.Sections().at(0).entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Key");
    // This line starts with "Key=" and the 250 a's, 254 bytes, so "Tail=" begins right after that
    // length; it must stay inside the value rather than start an entry.
    EXPECT_EQ(entries[0].value, value300);
    EXPECT_EQ(entries[1].key, "Long");
    EXPECT_EQ(entries[1].value, value600);
    EXPECT_EQ(ini.GetValue("S", "Next"), "1");
  }
}

// "Key=" plus 250 a's is 254 bytes. That length followed by LF or CRLF leaves the next line as its
// own entry, and a 255th byte stays on the same line.
TEST(IniFileParseTest, LineOfExactly254BytesEndsCleanly) {
  const std::string line = "Key=" + std::string(250, 'a');
  for (const std::string line_end : {"\n", "\r\n"}) {
    wcsIniFile ini;
    ini.LoadFromText("[S]\n" + line + line_end + "Next=1\n");
    const auto& entries = ini.Sections().at(0).entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value, std::string(250, 'a'));
    EXPECT_EQ(entries[1].key, "Next");
  }
  // One byte more stays on the same line.
  wcsIniFile ini;
  ini.LoadFromText("[S]\n" + line + "z\n");
  const auto& entries = ini.Sections().at(0).entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].value, std::string(250, 'a') + "z");
}

TEST(IniFileParseTest, SurvivesArbitraryBytes) {
  // A fixed seed gives the same bytes on every run. Rounds grow from 1 byte to 1 + 49 * 997 =
  // 48854 bytes.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    std::string junk(1 + round * 997, '\0');
    for (char& c : junk) c = static_cast<char>(byte(random));
    wcsIniFile ini;
    // Every load succeeds and keeps at least the leading "[S]". Because NUL and LF end lines, no
    // key or value may contain them, whatever sections the junk opens.
    EXPECT_TRUE(ini.LoadFromText("[S]\n" + junk));
    ASSERT_FALSE(ini.Sections().empty());
    for (const auto& section : ini.Sections()) {
      for (const auto& entry : section.entries) {
        EXPECT_EQ(entry.key.find('\0'), std::string::npos);
        EXPECT_EQ(entry.key.find('\n'), std::string::npos);
        EXPECT_EQ(entry.value.find('\0'), std::string::npos);
        EXPECT_EQ(entry.value.find('\n'), std::string::npos);
      }
    }
  }
  // A huge line without any newline is one key.
  wcsIniFile ini;
  // 254 * 4000 + 10 = 1016010 bytes with no '=' or line end become one key holding all of them.
  ini.LoadFromText("[S]\n" + std::string(254 * 4000 + 10, 'x'));
  ASSERT_EQ(ini.Sections().at(0).entries.size(), 1u);
  EXPECT_EQ(ini.Sections()[0].entries.back().key, std::string(254 * 4000 + 10, 'x'));
}

struct SetCase {
  const char* what;
  std::string section;
  std::string key;
  std::string value;
  std::size_t expected_sections;
  std::string expected_text;
};

// The start text has two "Connection" sections. A key is replaced where it first appears, even in
// the later section, and the file keeps its own spelling of names. A new key goes to the end of
// the first section of that name, a new section goes to the end of the file under its stripped
// name, and the value is stored without stripping.
TEST(IniFileEditTest, SetValuePlacesEntries) {
  const std::string start = "[Connection]\nServer=a\n[Theme]\nX=1\n[Connection]\nPort=1\n";
  const SetCase cases[] = {
      {"replaces an existing value", "Connection", "Server", "b", 3,
       "[Connection]\nServer=b\n[Theme]\nX=1\n[Connection]\nPort=1\n"},
      {"matches names ignoring case and blanks", " connection ", " SERVER ", "b", 3,
       "[Connection]\nServer=b\n[Theme]\nX=1\n[Connection]\nPort=1\n"},
      {"replaces in a later section of the same name", "Connection", "Port", "2", 3,
       "[Connection]\nServer=a\n[Theme]\nX=1\n[Connection]\nPort=2\n"},
      {"appends a new key to the first such section", "Connection", " User ", "sa", 3,
       "[Connection]\nServer=a\nUser=sa\n[Theme]\nX=1\n[Connection]\nPort=1\n"},
      {"appends a new section at the end", " NewOne ", "K", "v", 4,
       "[Connection]\nServer=a\n[Theme]\nX=1\n[Connection]\nPort=1\n"
       "[NewOne]\nK=v\n"},
      {"stores the value exactly", "Theme", "X", "  spaced  ", 3,
       "[Connection]\nServer=a\n[Theme]\nX=  spaced  \n[Connection]\nPort=1\n"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    wcsIniFile ini;
    ini.LoadFromText(start);
    ini.SetValue(c.section, c.key, c.value);
    EXPECT_EQ(ini.Sections().size(), c.expected_sections);
    EXPECT_EQ(ini.ToText(), c.expected_text);
    // The lookup, blanks and all, returns the value exactly as set.
    EXPECT_EQ(ini.GetValue(c.section, c.key), c.value);
  }
}

// SetValue on an empty object creates the section once and adds keys in call order.
TEST(IniFileEditTest, BuildsFromNothing) {
  wcsIniFile ini;
  ini.SetValue("Theme", "AvailableColors", "silver|gold|244,250,210");
  ini.SetValue("Theme", "DefaultColor", "taupe");
  EXPECT_EQ(ini.Sections().size(), 1u);
  EXPECT_EQ(ini.ToText(),
            "[Theme]\nAvailableColors=silver|gold|244,250,210\n"
            "DefaultColor=taupe\n");
}

// Saving normalises the file: the orphan line before any section is dropped, blanks inside
// brackets and around keys and values go, the empty line goes, "Flag" becomes "Flag=", and CRLF
// becomes LF. Case and backslashes stay as written.
TEST_F(IniFileTest, LoadRemembersPathAndSaveWritesExactText) {
  const std::string path = PathOf("App.ini");
  WriteFile(path,
            "Before=lost\r\n"
            "[ CONNECTIONTYPE ]\r\n"
            "SqlDialect = SQLITE\r\n"
            "\r\n"
            "[Connection]\r\n"
            "DatabaseName=C:\\data\\x.db\r\n"
            "Flag\r\n");
  wcsIniFile ini;
  ASSERT_TRUE(ini.Load(path));
  EXPECT_EQ(ini.Path(), path);
  EXPECT_EQ(ini.GetValue("connectiontype", "sqldialect"), "SQLITE");

  ini.SetValue("Connection", "Port", "3306");
  ASSERT_TRUE(ini.Save());
  const std::string expected =
      "[CONNECTIONTYPE]\n"
      "SqlDialect=SQLITE\n"
      "[Connection]\n"
      "DatabaseName=C:\\data\\x.db\n"
      "Flag=\n"
      "Port=3306\n";
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(ini.ToText(), expected);

  // A second object reloads the saved file to show the new key and the backslashes survive.
  wcsIniFile again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(again.GetValue("Connection", "Port"), "3306");
  EXPECT_EQ(again.GetValue("Connection", "DatabaseName"), "C:\\data\\x.db");
}

TEST_F(IniFileTest, LoadReplacesPreviousContent) {
  const std::string path = PathOf("b.ini");
  WriteFile(path, "[B]\nK=2\n");
  wcsIniFile ini;
  // Load replaces this in-memory content entirely rather than merging with it.
  ini.LoadFromText("[A]\nK=1\n");
  ASSERT_TRUE(ini.Load(path));
  ASSERT_EQ(ini.Sections().size(), 1u);
  EXPECT_EQ(ini.GetValue("A", "K"), "");
  EXPECT_EQ(ini.GetValue("B", "K"), "2");

  ini.LoadFromText("[C]\nK=3\n");  // in-memory text forgets the path
  EXPECT_TRUE(ini.Path().empty());
  // With no path remembered, Save fails and the file loaded before keeps its bytes.
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(ReadFile(path), "[B]\nK=2\n");
}

TEST_F(IniFileTest, LoadFailsOnUnopenablePaths) {
  // A missing file, a directory and an empty path all fail, leaving no sections and no path.
  for (const std::string& path : {PathOf("missing.ini"), dir_.string(), std::string()}) {
    SCOPED_TRACE(path);
    wcsIniFile ini;
    EXPECT_FALSE(ini.Load(path));
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_TRUE(ini.Path().empty());
  }
}

TEST_F(IniFileTest, LoadsEmptyAndBinaryFiles) {
  const std::string empty = PathOf("empty.ini");
  WriteFile(empty, "");
  wcsIniFile ini;
  // An empty file loads, with no sections, and its path is remembered.
  EXPECT_TRUE(ini.Load(empty));
  EXPECT_TRUE(ini.Sections().empty());
  EXPECT_EQ(ini.Path(), empty);

  const std::string binary = PathOf("binary.ini");
  std::string bytes;
  for (int round = 0; round < 40; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    bytes += "\n[S]\n";
  }
  WriteFile(binary, bytes);
  EXPECT_TRUE(ini.Load(binary));
  // Per round: bytes 0-9 read as an empty line (NUL first), bytes 11-255 as
  // one key/value split at '=' for the "[S]" of the round before; the last
  // "[S]" stays empty.
  const auto& sections = ini.Sections();
  ASSERT_EQ(sections.size(), 40u);
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    ASSERT_EQ(sections[i].entries.size(), 1u);
    // The key is bytes 11 through 60, the 50 bytes before '=' (61).
    EXPECT_EQ(sections[i].entries[0].key.size(), std::size_t{'=' - 11});
  }
  EXPECT_TRUE(sections.back().entries.empty());
}

// An object with no sections writes nothing, so no new file appears and an existing file keeps its
// bytes. With overwrite off an existing file is refused. An empty path, a missing directory and a
// directory fail. Save fails when nothing was loaded.
TEST_F(IniFileTest, SaveToRefusals) {
  const std::string existing = PathOf("existing.ini");
  WriteFile(existing, "original");
  wcsIniFile filled;
  filled.SetValue("S", "K", "v");

  // Nothing to write: no file appears.
  wcsIniFile empty;
  EXPECT_FALSE(empty.SaveTo(PathOf("none.ini"), true));
  EXPECT_FALSE(fs::exists(PathOf("none.ini")));
  EXPECT_FALSE(empty.SaveTo(existing, true));
  EXPECT_EQ(ReadFile(existing), "original");

  // Existing file with overwrite off stays untouched.
  EXPECT_FALSE(filled.SaveTo(existing, false));
  EXPECT_EQ(ReadFile(existing), "original");

  // Unusable paths.
  EXPECT_FALSE(filled.SaveTo("", true));
  EXPECT_FALSE(filled.SaveTo(PathOf("no/such/dir/x.ini"), true));
  EXPECT_FALSE(filled.SaveTo(dir_.string(), true));

  // Never loaded: nothing remembered to save to.
  EXPECT_FALSE(filled.Save());
  EXPECT_FALSE(empty.Save());
}

// With overwrite off a new file is still written; with it on, a longer existing file is replaced
// whole.
TEST_F(IniFileTest, SaveToWritesWhenAllowed) {
  wcsIniFile ini;
  ini.SetValue("S", "K", "v");

  const std::string fresh = PathOf("fresh.ini");
  EXPECT_TRUE(ini.SaveTo(fresh, false));
  EXPECT_EQ(ReadFile(fresh), "[S]\nK=v\n");

  const std::string existing = PathOf("existing.ini");
  WriteFile(existing, std::string(1000, 'o'));
  EXPECT_TRUE(ini.SaveTo(existing, true));
  EXPECT_EQ(ReadFile(existing), "[S]\nK=v\n");  // truncated, not overlaid
  // SaveTo leaves Path empty, so a later Save would still fail.
  EXPECT_TRUE(ini.Path().empty());              // SaveTo remembers nothing
}

}  // namespace
