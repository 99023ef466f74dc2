/*
 * Implements what every peer shares: Changed sends each component change to Rebuild, Closed, Sync
 * or Focus, and Sync applies visibility, enabled state and the accessible name before the kind's
 * SyncContent. Container peers realize each child into the content widget's layout, in grid cells
 * row by row or along a box, and a rebuild unrealizes the children and empties the layout before
 * adding them again.
 */
#include "ui/qt/QtPeer.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>
#include <algorithm>

#include "ui/qt/QtToolkit.h"

// Greedy wrap: a word that would pass the limit starts a new line, a word longer than columns
// stands alone unbroken, and runs of spaces shrink to one; e.g. with 10 columns "one two three
// four" becomes "one two" and "three four".
QString QtWrapped(const std::string& caption, int columns) {
  const QString text = QtText(caption);
  if (text.size() <= columns || text.contains(QLatin1Char('\n'))) return text;
  QString wrapped;
  int lineLength = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (lineLength > 0 && lineLength + 1 + word.size() > columns) {
      wrapped += QLatin1Char('\n');
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += QLatin1Char(' ');
      ++lineLength;
    }
    wrapped += word;
    lineLength += static_cast<int>(word.size());
  }
  return wrapped;
}

QtPeer::QtPeer(QtToolkit& toolkit, wcsComponent& component, QWidget* widget)
    : toolkit_(toolkit), component_(component), widget_(widget) {}

void QtPeer::Realized() {
  Sync();
  FocusIfLatest();
}

void QtPeer::Focus() {
  if (QWidget* w = NamedWidget()) w->setFocus(Qt::OtherFocusReason);
}

void QtPeer::FocusIfLatest() {
  if (component_.FocusStamp() == 0) return;
  // Only the root knows which descendant was focused last, so the walk climbs to it before
  // comparing.
  wcsComponent* top = &component_;
  while (top->Parent()) top = top->Parent();
  if (top->FocusedDescendant() == &component_) Focus();
}

void QtPeer::Sync() {
  // widget_ is a QPointer, so it reads null once Qt has destroyed the widget, and then nothing is
  // synced.
  if (!widget_) return;
  widget_->setVisible(component_.IsVisible());
  widget_->setEnabled(component_.IsEnabled());
  // Screen readers and the walk driver find a control by the words a user
  // reads on it.
  if (QWidget* named = NamedWidget()) {
    QString name = QtText(component_.Caption());
    if (named->accessibleName() != name) named->setAccessibleName(name);
  }
  SyncContent();
}

void QtPeer::Changed(wcsComponent& component, wcsChange change) {
  if (!widget_) return;
  switch (change) {
    case wcsChange::kStructure:
      Rebuild();
      break;
    case wcsChange::kClosed:
      Closed();
      break;
    case wcsChange::kContent:
      Sync();
      break;
    case wcsChange::kFocus:
      Focus();
      break;
  }
}

void QtPeer::Detach(wcsComponent& component) {
  Disconnect();
  // Deletes this peer: nothing may follow.
  toolkit_.ForgetPeer(component);
}

void QtPeer::Disconnect() {
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
  connections_.clear();
}

void QtPeer::MarkTouchSize() {
  for (QWidget* w : {widget_.data(), NamedWidget()}) {
    if (w) w->setProperty("touch", true);
  }
}

void QtContainerPeer::Realized() {
  AddChildren();
  Sync();
  FocusIfLatest();
}

void QtContainerPeer::Rebuild() {
  QWidget* container = Content();
  if (!container || !container->layout()) return;
  // Children are unrealized before their widgets leave the layout; the widgets are deleted with
  // deleteLater, so they live until control is back in the event loop.
  for (auto& child : Component().Children()) Toolkit().Unrealize(*child);
  QLayoutItem* item;
  while ((item = container->layout()->takeAt(0)) != nullptr) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  AddChildren();
}

void QtContainerPeer::AddChildren() {
  QWidget* container = Content();
  if (!container) return;
  QLayout* layout = container->layout();
  bool centered = Centered();
  auto* box = dynamic_cast<QBoxLayout*>(layout);
  // A centred box gets a stretch before and after the children, which holds them in the middle.
  if (centered && box) box->addStretch(1);
  int index = 0;
  for (auto& child : Component().Children()) {
    QWidget* w = Toolkit().Realize(*child, container);
    if (auto* grid = dynamic_cast<QGridLayout*>(layout)) {
      // Cells follow the running index: with 3 columns, index 4 goes to row 1, column 1; a column
      // count below 1 is taken as 1.
      int columns = std::max(1, GridColumns());
      grid->addWidget(w, index / columns, index % columns);
    } else if (box) {
      // In a layout that is neither a grid nor a box the child is realized but not added.
      box->addWidget(w, child->Stretch(), centered ? Qt::AlignHCenter : Qt::Alignment());
    }
    ++index;
  }
  if (centered && box) box->addStretch(1);
}
