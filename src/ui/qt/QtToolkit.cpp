/*
 * Drives the Qt side of the component tree. It owns the QApplication only when it created one,
 * keeps one peer per realized component in peers_, and keeps one QTimer per running wcsTimer in
 * timers_. Realize builds a peer and widget for a component and registers the peer both on the
 * component and in the map. Unrealize works children first and forgets them. RunModal, RunFrame
 * and Capture each realize a window, use it, unrealize it and only then delete its widget.
 */
#include "ui/qt/QtToolkit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/qt/QtPrintDevice.h"
#include "ui/qt/QtTheme.h"
#include "ui/qt/QtWindow.h"
#include "ui/wcsTimer.h"
#include "ui/wcsWindow.h"

namespace {

// The mouse wheel scrolls the form; it changes a drop-down, a number or a
// date only when that has the focus (scrolling past an employee's gender
// must not change it). The wheel event goes on to the scrolling parent.
class WheelNeedsFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Walks up from the widget under the wheel to its window, so a wheel over an inner part of a
  // combo or spin box counts as well. The first such box found decides the outcome, and the walk
  // stops at the window.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
      if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
        if (w->hasFocus()) return false;
        event->ignore();
        return true;
      }
      if (w->isWindow()) break;
    }
    return false;
  }
};

}  // namespace

QtToolkit::QtToolkit(int& argc, char** argv) {
  // A QApplication created elsewhere is used as it is and left to its owner.
  if (!QApplication::instance()) ownedApp_ = std::make_unique<QApplication>(argc, argv);
  // Windows end their own event loops, so closing the last one must not quit the application.
  QApplication::setQuitOnLastWindowClosed(false);
  wheelGuard_ = std::make_unique<WheelNeedsFocus>();
  qApp->installEventFilter(wheelGuard_.get());
  ApplyTheme();
}

QtToolkit::~QtToolkit() {
  // Each timer is told the toolkit is gone and its QTimer is deleted at once. Each component is
  // then cleared of its peer before the map frees that peer, so no component keeps a pointer to a
  // freed peer.
  for (auto& [timer, ticker] : timers_) {
    timer->ToolkitGone();
    delete ticker.qtimer;
  }
  timers_.clear();
  for (auto& [component, peer] : peers_) component->SetPeer(nullptr);
  peers_.clear();
  if (qApp) qApp->removeEventFilter(wheelGuard_.get());
}

void QtToolkit::ApplyTheme() { qtTheme::Apply(*qApp); }

bool QtToolkit::OpenDocument(const std::string& path) {
  // A web address (a provider's sign-up page) goes to the browser as it is;
  // anything else is a file.
  const QString text = QtText(path);
  return QDesktopServices::openUrl(
      text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text));
}

std::unique_ptr<wcsPrintDevice> QtToolkit::MakePrintDevice() {
  return std::make_unique<QtPrintDevice>(QApplication::activeWindow());
}

std::vector<std::string> QtToolkit::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    names.push_back(name.toStdString());
  }
  return names;
}

bool QtToolkit::ChooseFont(std::string& family, double& points, wcsComponent* owner) {
  // An empty family starts the dialog at DejaVu Sans, and a size of zero or less starts it at 9
  // points. A cancelled dialog leaves both arguments unchanged.
  QFont start(QtText(family.empty() ? "DejaVu Sans" : family));
  start.setPointSizeF(points > 0 ? points : 9);
  bool chosen = false;
  const QFont font =
      QFontDialog::getFont(&chosen, start, WidgetOf(owner), QStringLiteral("Select Font"));
  if (!chosen) return false;
  family = font.family().toStdString();
  points = font.pointSizeF();
  return true;
}

void QtToolkit::StartTimer(wcsTimer& timer) {
  // operator[] creates an empty Ticker on the first start. A later start only restarts the
  // existing QTimer with the current interval.
  Ticker& ticker = timers_[&timer];
  if (!ticker.qtimer) {
    ticker.qtimer = new QTimer();
    ticker.tick = QObject::connect(ticker.qtimer, &QTimer::timeout, [&timer] { timer.Tick(); });
  }
  ticker.qtimer->start(timer.Interval());
}

void QtToolkit::StopTimer(wcsTimer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  // The timer may be stopped by its own tick: the QTimer goes once that is over.
  it->second.qtimer->stop();
  // The connection is cut before the deferred delete, so a pending timeout cannot tick a timer
  // that has been stopped.
  QObject::disconnect(it->second.tick);
  it->second.qtimer->deleteLater();
  timers_.erase(it);
}

void QtToolkit::ForgetPeer(wcsComponent& component) {
  component.SetPeer(nullptr);
  peers_.erase(&component);
}

QWidget* QtToolkit::WidgetOf(wcsComponent* component) const {
  auto it = peers_.find(component);
  return it == peers_.end() ? nullptr : it->second->Widget();
}

void QtToolkit::Unrealize(wcsComponent& component) {
  // Children are unrealized first, depth-first. A component without a peer returns only after its
  // children have been handled.
  for (auto& child : component.Children()) Unrealize(*child);
  auto it = peers_.find(&component);
  if (it == peers_.end()) return;
  it->second->Disconnect();
  component.SetPeer(nullptr);
  peers_.erase(it);
}

QWidget* QtToolkit::Realize(wcsComponent& component, QWidget* parent) {
  QtRealizer realize = QtRealizerFor(component.Kind());
  // Every kind is in the table; a new kind without its file shows as room.
  std::unique_ptr<QtPeer> peer = realize ? realize(*this, component, parent) : nullptr;
  // When there is no realizer, or it returns null, the component gets a plain empty widget with a
  // base peer, so every realized component has a peer.
  if (!peer) peer = std::make_unique<QtPeer>(*this, component, new QWidget(parent));
  QtPeer* raw = peer.get();
  // The map owns the peer and the component gets only the raw pointer. Realizing the same
  // component again replaces and frees its old peer.
  peers_[&component] = std::move(peer);
  component.SetPeer(raw);
  if (component.IsTouchSize()) raw->MarkTouchSize();
  // Realized runs last, once the component points at its peer and touch size has been marked.
  raw->Realized();
  return raw->Widget();
}

int QtToolkit::MessageBox(const std::string& text, const std::string& title, int buttons, int icon,
                          wcsComponent* owner) {
  QMessageBox box(WidgetOf(owner));
  box.setWindowTitle(QtText(title));
  box.setAccessibleName(QtText(title));
  box.setText(QtText(text));
  switch (icon) {
    case wcsICON_ERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case wcsICON_QUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case wcsICON_EXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case wcsICON_INFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  switch (buttons) {
    case wcsMB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case wcsMB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case wcsMB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  // Cancel and any other outcome map to IDCANCEL, except that a box with only OK reports IDOK.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return wcsIDYES;
    case QMessageBox::No:
      return wcsIDNO;
    case QMessageBox::Ok:
      return wcsIDOK;
    default:
      return buttons == wcsMB_OK ? wcsIDOK : wcsIDCANCEL;
  }
}

int QtToolkit::RunModal(wcsDialog& dialog) {
  auto* widget = static_cast<QDialog*>(Realize(dialog, nullptr));
  if (QWidget* owner = WidgetOf(dialog.Owner())) {
    // Parenting to the owner's top window keeps the dialog over it; the Qt::Dialog flag keeps it a
    // separate window rather than an embedded child.
    widget->setParent(owner->window(), Qt::Dialog);
  }
  peers_[&dialog]->Sync();
  FitToScreen(*widget);
  if (dialog.FillsScreen()) FillScreen(*widget);
  widget->exec();
  // If exec returns while the dialog has not ended, the dialog is ended as cancelled so that
  // Result has a value.
  if (!dialog.IsEnded()) dialog.EndModal(wcsIDCANCEL);
  // The peers are forgotten before the widget is deleted, and the result is read after both.
  Unrealize(dialog);
  delete widget;
  return dialog.Result();
}

void QtToolkit::RunFrame(wcsFrame& frame) {
  auto* window = static_cast<QtFrameWindow*>(Realize(frame, nullptr));
  QEventLoop loop;
  window->loop = &loop;
  // A window bigger than the screen (a 1024 by 768 touch screen with its
  // title bar) fills the screen instead of losing its bottom edge.
  if (!FitToScreen(*window)) {
    if (QScreen* screen = window->screen()) window->resize(screen->availableGeometry().size());
    window->showMaximized();
  } else {
    window->show();
  }
  // OnStart may already close the frame. In that case the loop is never entered, because its quit
  // came before exec.
  frame.OnStart();
  if (!frame.IsClosed()) loop.exec();
  window->loop = nullptr;
  Unrealize(frame);
  delete window;
}

bool QtToolkit::Capture(wcsWindowBase& window, const std::string& pngPath) {
  QWidget* widget = Realize(window, nullptr);
  widget->show();
  if (window.Kind() == wcsKind::kFrame) static_cast<wcsFrame&>(window).OnStart();
  // A few rounds of event processing let layouts settle and the window paint before it is grabbed.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  bool saved = widget->grab().save(QtText(pngPath), "PNG");
  Unrealize(window);
  delete widget;
  return saved;
}

void QtToolkit::FillScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
  if (!screen) return;
  // Sized and placed by hand as well, for a screen without a window manager
  // to maximize it.
  const QRect room = screen->availableGeometry();
  // Leaves the same 16 by 48 pixels for the window manager's frame as FitToScreen does.
  window.resize(room.size() - QSize(16, 48));
  window.move(room.topLeft());
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

bool QtToolkit::FitToScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
  if (!screen) return true;
  // Room for the title bar and borders the window manager adds.
  const QSize frame(16, 48);
  const QSize room = screen->availableGeometry().size() - frame;
  const QSize wanted = window.size();
  // For example, a 1024 by 768 free area gives a room of 1008 by 720. A 900 by 800 window fits in
  // width but not in height, so the code goes on to resize it.
  if (wanted.width() <= room.width() && wanted.height() <= room.height()) return true;
  // The window shrinks to the room but not below its minimum size hint, and that hint is itself
  // capped by the room. Continuing the example, the result is 900 by 720.
  window.resize(wanted.boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room)));
  return false;
}
