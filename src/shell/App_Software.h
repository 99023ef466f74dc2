// The product identity: application name, maker, and the edition that decides
// the business vertical the program runs as.
#pragma once

#include <string>

#include "platform/Folders.h"

class App_Software {
 public:
  static App_Software& Instance();

  std::string applicationName = "ZaDividOrErav";
  std::string companyName = "ZaDividOrErav Software";
  std::string webAddress = "https://www.zadividorerav.example";
  std::string supportEmail = "support@zadividorerav.example";
  std::string addressLine1 = "1 Market Square";
  std::string addressLine2 = "Springfield";
  std::string telephoneMask = "(___) ___-____";
  std::string edition;
  int switchOne = 0;
  int switchTwo = 1;

  void SetEdition(const std::string& name) { edition = name; }
  bool IsCellphone() const;   // "DiRazarudi"
  bool IsGasStation() const;  // "DaZerUveduve"
  bool IsRetail() const;      // "DiVuzidu"
  bool IsJewelry() const;     // "VuDadezad"
  bool IsRestaurant() const;  // "DaRiderazudu"
  bool IsSalon() const;       // "VuVirir"
  bool IsRental() const;      // "DiZazivu"
  bool IsWholesale() const;   // "DeVidedavav"

  // The window icon file of the images folder for the current edition.
  std::string WindowIconFile() const;

 private:
  App_Software() = default;
};

// The edition this build starts as.
inline constexpr const char* kStartEdition = "VuDadezad";

// The edition a data folder runs as: the environment's ZADIVIDORERAV_EDITION
// when set (tests and demonstrations), else "Edition" under [Application] in
// the folder's Edition.ini, else kStartEdition. The name is matched ignoring
// case and returned as the program spells it; an unknown one gives
// kStartEdition and says why in `note` (empty otherwise).
std::string ChosenEdition(const std::string& dataFolder, std::string& note);
// The files of `application` under `root`, named for the edition its data
// folder runs as (ChosenEdition), which goes into `edition`.
wcsFileLocations ChosenLocations(const std::string& root, const std::string& application,
                                 std::string& edition, std::string& note);
// The program version the database schema is checked against.
inline constexpr const char* kProgramVersion = "2.46";
