// The main window of a frame; it tells the frame when the user closes it.
#pragma once

#include <QMainWindow>

class QEventLoop;
class wcsFrame;

class QtFrameWindow : public QMainWindow {
 public:
  explicit QtFrameWindow(wcsFrame& frame) : frame_(frame) {}
  // The loop RunFrame runs; it ends when the window closes.
  QEventLoop* loop = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  wcsFrame& frame_;
};
