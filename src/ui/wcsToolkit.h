// The backend that realizes components: Qt for the real program, headless for
// tests. Exactly one is current while the program runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/wcsPrintDevice.h"

class wcsComponent;
class wcsDialog;
class wcsFrame;
class wcsTimer;

enum wcsMessageButtons : int {
  wcsMB_OK = 0,
  wcsMB_OKCANCEL = 1,
  wcsMB_YESNOCANCEL = 3,
  wcsMB_YESNO = 4
};
enum wcsMessageIcon : int {
  wcsICON_NONE = 0,
  wcsICON_ERROR = 0x10,
  wcsICON_QUESTION = 0x20,
  wcsICON_EXCLAMATION = 0x30,
  wcsICON_INFORMATION = 0x40,
};

class wcsToolkit {
 public:
  virtual ~wcsToolkit() = default;

  static wcsToolkit* Current();
  static void SetCurrent(wcsToolkit* toolkit);

  // Shows a message and returns the button pressed (wcsIDOK, wcsIDYES ...).
  virtual int MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                         wcsComponent* owner) = 0;
  // Runs the dialog until it ends; returns its result.
  virtual int RunModal(wcsDialog& dialog) = 0;
  // Shows the frame and runs the event loop until it closes.
  virtual void RunFrame(wcsFrame& frame) = 0;
  // The theme changed: repaint with the current theme colours.
  virtual void ApplyTheme() {}
  // Hands a document (the help page, a generated HTML file) or a web address
  // ("https://...") to the program the desktop opens it with. False when it
  // could not be handed over.
  virtual bool OpenDocument(const std::string& path) = 0;
  // A timer started (again) or stopped. The toolkit calls the timer's Tick()
  // on the UI thread every interval until it stops.
  virtual void StartTimer(wcsTimer& timer) {}
  virtual void StopTimer(wcsTimer& timer) {}
  // A device to print one document on; none where printing is not there yet.
  virtual std::unique_ptr<wcsPrintDevice> MakePrintDevice() { return nullptr; }
  // Lets the user pick a font and its size (in points), starting from the
  // ones given; false when cancelled or not offered.
  virtual bool ChooseFont(std::string& family, double& points, wcsComponent* owner) {
    return false;
  }
  // The names of the printers the system has, for the printer choices.
  virtual std::vector<std::string> PrinterNames() { return {}; }

  // The folder holding the images that buttons and windows name.
  static const std::string& ImagesFolder();
  static void SetImagesFolder(const std::string& folder);
  // The full path of an image of that folder.
  static std::string ImagePath(const std::string& fileName);
  // The folder that documents printed to a file go to ("receipts" of the
  // data folder).
  static const std::string& PrintFolder();
  static void SetPrintFolder(const std::string& folder);
};

// Every message the program shows goes through here.
int wcsMessageBox(const std::string& text, const std::string& title, int buttons = wcsMB_OK,
                  int icon = wcsICON_NONE, wcsComponent* owner = nullptr);

// Opens a document, or a web address in the browser, with the desktop's
// viewer for it; false without a window system or when the desktop refuses it.
bool wcsOpenDocument(const std::string& path);

struct wcsPromptField {
  std::string label;
  std::string value;
  bool password = false;
};

// Checks what was entered when OK is pressed: true closes the prompt; false
// keeps it open (after telling the user why) with the values as the check
// left them, so that it can clear only what was wrong.
using wcsPromptCheck = std::function<bool(std::vector<wcsPromptField>& fields)>;

// A modal dialog with one labelled text field per entry and OK / Cancel.
// On OK (once `check`, when given, accepts) the entered texts are copied into
// the fields' values and the result is true; Cancel leaves them untouched.
bool wcsPrompt(const std::string& title, std::vector<wcsPromptField>& fields,
               wcsComponent* owner = nullptr, const wcsPromptCheck& check = {});
