// Windows: the frame's main window and modal dialogs. Their content is a
// column, like a vertical panel.
#include "ui/qt/QtWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QVBoxLayout>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWindow.h"

void QtFrameWindow::closeEvent(QCloseEvent* event) {
  if (!frame_.IsClosed()) frame_.Close();
  if (loop) loop->quit();
  event->accept();
}

namespace {

class WindowPeer : public QtContainerPeer {
 public:
  WindowPeer(QtToolkit& toolkit, wcsWindowBase& window, QWidget* top, QWidget* content)
      : QtContainerPeer(toolkit, window, top, content), window_(window) {}

  // A window shows only when it is run or photographed.
  void Realized() override {
    AddChildren();
    Widget()->setWindowTitle(QtText(window_.Title()));
    Widget()->setAccessibleName(QtText(window_.Title()));
  }

  void SyncContent() override {
    QWidget* top = Widget();
    top->setWindowTitle(QtText(window_.Title()));
    if (!window_.IconPath().empty() && QFile::exists(QtText(window_.IconPath()))) {
      top->setWindowIcon(QIcon(QtText(window_.IconPath())));
    }
    top->setVisible(true);
  }

  void Closed() override {
    if (window_.Kind() == wcsKind::kDialog) {
      auto* dialog = static_cast<QDialog*>(Widget());
      if (dialog->isVisible()) dialog->done(static_cast<wcsDialog&>(window_).Result());
    } else {
      Widget()->close();
    }
  }

 protected:
  QWidget* NamedWidget() const override { return Widget(); }

 private:
  wcsWindowBase& window_;
};

}  // namespace

namespace {

// Escape and the close box go through the dialog, which may keep itself open.
class QtDialogWindow : public QDialog {
 public:
  explicit QtDialogWindow(wcsDialog& dialog) : dialog_(dialog) {}
  void reject() override {
    if (dialog_.IsEnded()) {
      QDialog::reject();
      return;
    }
    // Ending the dialog closes this window through its peer.
    dialog_.RequestClose();
  }

 private:
  wcsDialog& dialog_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtWindow(QtToolkit& toolkit, wcsComponent& component,
                                        QWidget* /*parent: windows stand alone*/) {
  auto& window = static_cast<wcsWindowBase&>(component);
  QWidget* top = nullptr;
  QWidget* content = nullptr;
  if (window.Kind() == wcsKind::kFrame) {
    auto* main = new QtFrameWindow(static_cast<wcsFrame&>(window));
    content = new QWidget(main);
    main->setCentralWidget(content);
    top = main;
  } else {
    auto* dialog = new QtDialogWindow(static_cast<wcsDialog&>(window));
    dialog->setModal(true);
    content = dialog;
    top = dialog;
  }
  new QVBoxLayout(content);
  if (window.PreferredWidth() > 0) top->resize(window.PreferredWidth(), window.PreferredHeight());
  return std::make_unique<WindowPeer>(toolkit, window, top, content);
}
