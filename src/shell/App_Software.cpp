/*
 * Holds the one program-wide identity object, whose edition text drives every Is… test, and picks
 * the edition a data folder runs as. ChosenLocations first resolves the data folder with
 * kStartEdition. It then reads the edition stored there through ChosenEdition and resolves that
 * edition's files. The chosen name is handed back through `edition` and is not set on the instance
 * here.
 */
#include "shell/App_Software.h"

#include <cstdlib>

#include "platform/Text.h"
#include "shell/wcsIniFile.h"

App_Software& App_Software::Instance() {
  // Created on first use and never destroyed: screens may still ask for it
  // while static objects are being torn down.
  static App_Software* instance = new App_Software();
  return *instance;
}

// Each test compares the stored edition ignoring letter case, so an edition set as "vuvirir" still
// counts as VuVirir; an empty edition matches none of them.
bool App_Software::IsCellphone() const { return text::EqualsNoCase(edition, "DiRazarudi"); }
bool App_Software::IsGasStation() const { return text::EqualsNoCase(edition, "DaZerUveduve"); }
bool App_Software::IsRetail() const { return text::EqualsNoCase(edition, "DiVuzidu"); }
bool App_Software::IsJewelry() const { return text::EqualsNoCase(edition, "VuDadezad"); }
bool App_Software::IsRestaurant() const { return text::EqualsNoCase(edition, "DaRiderazudu"); }
bool App_Software::IsSalon() const { return text::EqualsNoCase(edition, "VuVirir"); }
bool App_Software::IsRental() const { return text::EqualsNoCase(edition, "DiZazivu"); }
bool App_Software::IsWholesale() const { return text::EqualsNoCase(edition, "DeVidedavav"); }

// The first matching test picks the icon; an empty or unrecognised edition, which matches none,
// falls through to the same icon as DiVuzidu.
std::string App_Software::WindowIconFile() const {
  if (IsSalon()) return "vuvirir.ico";
  if (IsRestaurant()) return "dariderazudu.ico";
  if (IsRetail()) return "divuzidu.ico";
  if (IsJewelry()) return "vudadezad.ico";
  if (IsWholesale()) return "devidedavav.ico";
  if (IsRental()) return "dizazivu.ico";
  if (IsGasStation()) return "kogas.ico";
  if (IsCellphone()) return "devidedavav.ico";
  return "divuzidu.ico";
}

std::string ChosenEdition(const std::string& dataFolder, std::string& note) {
  static const char* const kEditions[] = {"DiRazarudi", "DaZerUveduve", "DiVuzidu",
                                          "VuDadezad",  "DaRiderazudu", "VuVirir",
                                          "DiZazivu",   "DeVidedavav"};
  note.clear();
  std::string asked;
  std::string from;
  // An environment value that is set but empty counts as unset, so the folder's Edition.ini is
  // read instead.
  if (const char* given = std::getenv("ZADIVIDORERAV_EDITION"); given && *given) {
    asked = given;
    from = "ZADIVIDORERAV_EDITION";
  } else {
    wcsIniFile ini;
    const std::string file = dataFolder + "/Edition.ini";
    // A missing or unreadable Edition.ini leaves `asked` empty, which below gives kStartEdition
    // with no note; `from` still names the file for a possible note.
    if (ini.Load(file)) asked = ini.GetValue("Application", "Edition");
    from = file;
  }
  if (asked.empty()) return kStartEdition;
  // Matching ignores case but returns the table's own spelling, e.g. "vudadezad" comes back as
  // "VuDadezad", so later comparisons and file names see one form.
  for (const char* edition : kEditions) {
    if (text::EqualsNoCase(asked, edition)) return edition;
  }
  // Only this path fills `note`; e.g. "Bakery" read from the ini gives: Unknown edition "Bakery"
  // in <folder>/Edition.ini; starting as VuDadezad.
  note = "Unknown edition \"" + asked + "\" in " + from + "; starting as " + kStartEdition;
  return kStartEdition;
}

wcsFileLocations ChosenLocations(const std::string& root, const std::string& application,
                                 std::string& edition, std::string& note) {
  // The data folder does not depend on the edition; the files in it do.
  edition = ChosenEdition(folders::Locations(root, application, kStartEdition).dataFolder, note);
  // The second lookup uses the chosen edition, so the returned file names follow it while the data
  // folder stays the one just read.
  return folders::Locations(root, application, edition);
}
