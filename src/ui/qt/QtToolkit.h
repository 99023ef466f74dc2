// The Qt 6 backend: realizes components as real widgets, runs modal dialogs
// with their own event loop and applies the theme colour.
#pragma once

#include <QMetaObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/wcsToolkit.h"

class QApplication;
class QObject;
class QTimer;
class QWidget;
class wcsComponent;
class wcsWindowBase;
class QtPeer;

class QtToolkit : public wcsToolkit {
 public:
  // Creates the QApplication when there is none yet.
  QtToolkit(int& argc, char** argv);
  ~QtToolkit() override;

  int MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                 wcsComponent* owner) override;
  int RunModal(wcsDialog& dialog) override;
  void RunFrame(wcsFrame& frame) override;
  void ApplyTheme() override;
  bool OpenDocument(const std::string& path) override;
  void StartTimer(wcsTimer& timer) override;
  void StopTimer(wcsTimer& timer) override;
  std::unique_ptr<wcsPrintDevice> MakePrintDevice() override;
  std::vector<std::string> PrinterNames() override;
  bool ChooseFont(std::string& family, double& points, wcsComponent* owner) override;

  // Realizes a window, shows it, lets it paint and saves a PNG picture of it;
  // the window is taken down again afterwards. For checks and screenshots.
  bool Capture(wcsWindowBase& window, const std::string& pngPath);

  // Building and tearing down widgets; used by the peers. Each kind of
  // component is realized by its own file, found in the table of QtKinds.h.
  QWidget* Realize(wcsComponent& component, QWidget* parent);
  void Unrealize(wcsComponent& component);
  QWidget* WidgetOf(wcsComponent* component) const;
  void ForgetPeer(wcsComponent& component);
  // Shrinks a window that does not fit the screen's free room to fit it;
  // false when it had to.
  static bool FitToScreen(QWidget& window);
  // Maximizes a window that asked to take the whole screen.
  static void FillScreen(QWidget& window);

 private:
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<QObject> wheelGuard_;
  std::map<wcsComponent*, std::unique_ptr<QtPeer>> peers_;
  // A running timer: its QTimer and the connection of its ticks.
  struct Ticker {
    QTimer* qtimer = nullptr;
    QMetaObject::Connection tick;
  };
  std::map<wcsTimer*, Ticker> timers_;
};
