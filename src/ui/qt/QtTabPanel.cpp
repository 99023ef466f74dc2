// Tabs: a tab widget with one tab per page, captioned as the page.
#include <QTabWidget>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/qt/QtToolkit.h"
#include "ui/wcsTabPanel.h"

namespace {

// A container peer for a tab panel that builds its tabs itself, one tab per child page.
class TabPanelPeer : public QtContainerPeer {
 public:
  TabPanelPeer(QtToolkit& toolkit, wcsTabPanel& tabs, QTabWidget* widget)
      : QtContainerPeer(toolkit, tabs, widget), tabs_(tabs), widget_(widget) {}

  void AddChildren() override {
    // Signals stay blocked while tabs are added, because the first addTab makes a tab current and
    // would otherwise reach ShowPageFromUser as a user's choice.
    QSignalBlocker block(widget_);
    int index = 0;
    for (auto& page : tabs_.Children()) {
      QWidget* w = Toolkit().Realize(*page, widget_);
      // The caption is looked up by the child's position, so page i gets PageCaption(i).
      widget_->addTab(w, QtText(tabs_.PageCaption(index++)));
    }
  }

  void Rebuild() override {
    // The pages' peers are unrealized first. The old widgets are then taken out tab by tab and
    // deleted later, from the event loop.
    for (auto& page : tabs_.Children()) Toolkit().Unrealize(*page);
    {
      QSignalBlocker block(widget_);
      while (widget_->count() > 0) {
        QWidget* w = widget_->widget(0);
        widget_->removeTab(0);
        w->deleteLater();
      }
    }
    AddChildren();
    Sync();
  }

  void SyncContent() override {
    QSignalBlocker block(widget_);
    // A negative Current, meaning no page, leaves the tab widget's own selection as it is.
    if (tabs_.Current() >= 0) widget_->setCurrentIndex(tabs_.Current());
  }

 private:
  wcsTabPanel& tabs_;
  QTabWidget* widget_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtTabPanel(QtToolkit& toolkit, wcsComponent& component,
                                          QWidget* parent) {
  auto& tabs = static_cast<wcsTabPanel&>(component);
  auto* w = new QTabWidget(parent);
  auto peer = std::make_unique<TabPanelPeer>(toolkit, tabs, w);
  peer->Connect(w, &QTabWidget::currentChanged,
                [&tabs](int index) { tabs.ShowPageFromUser(index); });
  return peer;
}
