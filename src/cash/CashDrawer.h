// The cash drawer: its settings in "wcsDrawer.dat" (one record of 898 bytes
// in the data folder), opening it through the receipt printer or by writing
// its kick codes to a port, and the drawer log "wcsDrawerLog.txt".
#pragma once

#include <string>

class wcsComponent;

struct CashDrawerSettings {
  bool onReceiptPrinter = false;         // the printer's driver opens it
  std::string port = "COM1";             // "COM1" … "COM4", "USB1" … "USB4"
  std::string portType = "Serial Port";  // or "USB Port"
  std::string codes;                     // "27,112,0,25,250"
  std::string reserved;
  bool openWhenPaid = false;  // open when an invoice is fully paid and saved
  bool showButton = false;    // show [Open Drawer] on the invoice screen

  static constexpr size_t kRecordSize = 898;
  // The record as its bytes, and back; Read fails on a record that is short.
  std::string Compose() const;
  static bool Read(const std::string& bytes, CashDrawerSettings& settings);
};

// The codes as bytes: comma-separated whole numbers from 0 to 255 (blanks
// around them allowed); false for anything else, or no code at all.
bool ParseKickCodes(const std::string& codes, std::string& bytes);

// Where the drawer's files are: the data folder (the working folder until
// the program sets it).
void SetCashFolder(const std::string& folder);
std::string DrawerFile();
std::string DrawerLogFile();

bool ReadCashDrawerSettings(CashDrawerSettings& settings);
bool WriteCashDrawerSettings(const CashDrawerSettings& settings);

// Who is logged in, for the drawer log.
struct CashUser {
  std::string name;
  std::string id;
};

// Opens the drawer with the stored settings and logs who opened it and why
// (both may be empty: then the logged-in user is named). Every failure is
// shown to the user and nothing is logged; true once the drawer was sent
// its codes (or the printer its page).
bool OpenCashDrawer(const std::string& user, const std::string& reason, const CashUser& loggedIn,
                    wcsComponent* owner = nullptr);
