// The Qt side of one realized component. Each kind of component has its own
// peer (QtButton.cpp, QtTextField.cpp ...) that builds the widgets and keeps
// them in step with the component; this base holds what they share.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "ui/wcsComponent.h"

class QtToolkit;

inline QString QtText(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
inline std::string StdText(const QString& s) { return s.toStdString(); }
// A long caption broken into lines of at most `columns` characters at its
// spaces, so that a sentence beside a check box or a field does not make
// its window wider than a small screen. Screen readers get the caption
// whole (the accessible name).
QString QtWrapped(const std::string& caption, int columns = 60);

class QtPeer : public wcsComponentPeer {
 public:
  QtPeer(QtToolkit& toolkit, wcsComponent& component, QWidget* widget);

  QWidget* Widget() const { return widget_; }
  wcsComponent& Component() const { return component_; }

  // The peer has been registered: build the children and show the state.
  virtual void Realized();
  // Mirrors the component's state into the widgets.
  void Sync();
  // Children, rows or choices were replaced. Plain widgets just sync.
  virtual void Rebuild() { Sync(); }
  // The component's window ended.
  virtual void Closed() {}
  // The state of the kind (texts, choices, selection); visible and enabled
  // are done already.
  virtual void SyncContent() {}
  // The program moved the keyboard focus to the component.
  virtual void Focus();

  void Changed(wcsComponent& component, wcsChange change) override;
  void Detach(wcsComponent& component) override;
  // Connects a signal of one of the peer's widgets to the component and
  // keeps the connection, so that Disconnect cuts it.
  template <class Sender, class Signal, class Slot>
  void Connect(Sender* sender, Signal signal, Slot&& slot) {
    connections_.push_back(QObject::connect(sender, signal, std::forward<Slot>(slot)));
  }
  // Cuts the connections made with Connect: the component is going away.
  // Only those: Qt's own connections to the widgets stay, above all the one
  // that tells the accessibility cache a widget was destroyed (without it
  // the cache keeps the dead widget, and a screen reader, or the walk
  // driver, loses the buttons of the next window that takes its place).
  virtual void Disconnect();
  // Marks the widgets of a touch-size component for the style sheet.
  void MarkTouchSize();

 protected:
  QtToolkit& Toolkit() const { return toolkit_; }
  // The widget that carries the component's caption as its accessible name
  // (the line edit of a field, not the row around it).
  virtual QWidget* NamedWidget() const { return widget_; }
  // Takes the focus when the component was focused before it was realized.
  void FocusIfLatest();

 private:
  QtToolkit& toolkit_;
  wcsComponent& component_;
  QPointer<QWidget> widget_;
  std::vector<QMetaObject::Connection> connections_;
};

// A peer whose widget holds the widgets of the component's children, laid
// out in a box or a grid (panels, stacks, windows).
class QtContainerPeer : public QtPeer {
 public:
  QtContainerPeer(QtToolkit& toolkit, wcsComponent& component, QWidget* widget,
                  QWidget* content = nullptr)
      : QtPeer(toolkit, component, widget), content_(content ? content : widget) {}

  void Realized() override;
  // Takes the child widgets down and builds them again.
  void Rebuild() override;
  virtual void AddChildren();

 protected:
  QWidget* Content() const { return content_; }
  QWidget* NamedWidget() const override { return content_; }
  // Centre the children instead of filling the room.
  virtual bool Centered() const { return false; }
  // Columns of a grid layout.
  virtual int GridColumns() const { return 1; }

 private:
  QPointer<QWidget> content_;
};
