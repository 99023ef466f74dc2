// "Printer Setup": which printer this workstation uses for back-office
// reports, customer receipts and kitchen printouts, with each one's font,
// margins and port, kept in "wcsPrinters.dat".
#pragma once

#include <array>
#include <string>

#include "printing/wcsPrinterRecordManager.h"
#include "ui/wcsWindow.h"

class wcsCheckBox;
class wcsComboBox;
class wcsTextField;

class PrintersSetupDialog : public wcsDialog {
 public:
  explicit PrintersSetupDialog(std::string path = PrintersFile());

  // Writes the three records; false (after telling the user) when a figure
  // is not usable or the file could not be written.
  bool Save();

 private:
  struct Group {
    int role = 0;
    PrinterRecord stored;
    wcsComboBox* printer = nullptr;
    wcsTextField* fontName = nullptr;
    wcsTextField* fontSize = nullptr;
    wcsTextField* margins[4] = {};
    wcsComboBox* port = nullptr;
    wcsCheckBox* receipt = nullptr;
    wcsCheckBox* active = nullptr;
  };
  void Tell(const std::string& text, const std::string& title);
  bool Read(const Group& group, const std::string& caption, PrinterRecord& record);

  std::string path_;
  std::array<Group, 3> groups_;
};
