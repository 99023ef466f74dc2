// Top-level windows: the main frame and modal dialogs.
#pragma once

#include <string>

#include "ui/wcsWidgets.h"

// A window's content is laid out vertically, like a wcsPanel.
class wcsWindowBase : public wcsComponent {
 public:
  explicit wcsWindowBase(std::string title, std::string name = {})
      : wcsComponent(std::move(name)), title_(std::move(title)) {}
  const std::string& Title() const { return title_; }
  std::string Caption() const override { return title_; }
  void SetTitle(const std::string& title);
  // Full path of the window icon file, or empty.
  const std::string& IconPath() const { return iconPath_; }
  void SetIconPath(const std::string& path);
  // Preferred size in pixels; 0 lets the backend choose.
  int PreferredWidth() const { return width_; }
  int PreferredHeight() const { return height_; }
  void SetPreferredSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // A window someone works in all day (the sale screen) takes the whole
  // screen, whatever its preferred size, so that a larger screen shows more
  // of it; the preferred size stays its size when it is restored.
  bool FillsScreen() const { return fillsScreen_; }
  void SetFillsScreen(bool fills) { fillsScreen_ = fills; }

 private:
  std::string title_;
  std::string iconPath_;
  int width_ = 0;
  int height_ = 0;
  bool fillsScreen_ = false;
};

// The main window. Run() returns when the user closes it.
class wcsFrame : public wcsWindowBase {
 public:
  explicit wcsFrame(std::string title, std::string name = {})
      : wcsWindowBase(std::move(title), std::move(name)) {}
  wcsKind Kind() const override { return wcsKind::kFrame; }
  // Shows the frame and runs the event loop until the frame closes.
  virtual void Run();
  // Called once the frame is realized, before the event loop starts.
  virtual void OnStart() {}
  void Close();
  bool IsClosed() const { return closed_; }
  void ResetClosed() { closed_ = false; }

 private:
  bool closed_ = false;
};

enum : int { wcsIDOK = 1, wcsIDCANCEL = 2, wcsIDYES = 6, wcsIDNO = 7 };

// A modal dialog, created for one use. ShowModal() returns the result passed
// to EndModal, or wcsIDCANCEL when the user closes the window.
class wcsDialog : public wcsWindowBase {
 public:
  explicit wcsDialog(std::string title, std::string name = {})
      : wcsWindowBase(std::move(title), std::move(name)) {}
  wcsKind Kind() const override { return wcsKind::kDialog; }
  int ShowModal(wcsComponent* owner = nullptr);
  void EndModal(int result);
  // The user asks to close the dialog (Escape, the window's close box, a
  // Close button that calls this): ends it with wcsIDCANCEL unless
  // CanClose() keeps it open. True when it ended.
  bool RequestClose();
  bool IsEnded() const { return ended_; }
  int Result() const { return result_; }
  wcsComponent* Owner() const { return owner_; }

 protected:
  // Whether the dialog may close now; a dialog with unsaved changes asks.
  virtual bool CanClose() { return true; }

 private:
  bool ended_ = false;
  int result_ = wcsIDCANCEL;
  wcsComponent* owner_ = nullptr;
};
