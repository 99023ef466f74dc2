// Panels: a box or a grid of children, with an optional heading (a group
// box) and optional scrolling.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWidgets.h"

namespace {

class PanelPeer : public QtContainerPeer {
 public:
  PanelPeer(QtToolkit& toolkit, wcsPanel& panel, QWidget* widget, QWidget* content)
      : QtContainerPeer(toolkit, panel, widget, content), panel_(panel) {}

  void AddChildren() override {
    QtContainerPeer::AddChildren();
    // A scrolling panel scrolls up and down only: it is as wide as its
    // content and its scroll bar.
    if (auto* scroll = qobject_cast<QScrollArea*>(Widget())) {
      const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      scroll->setMinimumWidth(Content()->minimumSizeHint().width() + bar + 2);
    }
  }

 protected:
  bool Centered() const override { return panel_.IsCentered(); }
  int GridColumns() const override { return panel_.Columns(); }

 private:
  wcsPanel& panel_;
};

void LayOut(const wcsPanel& panel, QWidget* widget) {
  QLayout* layout = nullptr;
  switch (panel.Layout()) {
    case wcsLayout::kHorizontal:
      layout = new QHBoxLayout(widget);
      break;
    case wcsLayout::kGrid:
      layout = new QGridLayout(widget);
      break;
    case wcsLayout::kVertical:
      layout = new QVBoxLayout(widget);
      break;
  }
  // Panels nest deeply; thin margins keep the room for the content.
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(6);
}

}  // namespace

std::unique_ptr<QtPeer> RealizeQtPanel(QtToolkit& toolkit, wcsComponent& component,
                                       QWidget* parent) {
  auto& panel = static_cast<wcsPanel&>(component);
  QWidget* w =
      panel.Title().empty() ? new QWidget(parent) : new QGroupBox(QtText(panel.Title()), parent);
  LayOut(panel, w);
  if (!panel.IsScrollable()) return std::make_unique<PanelPeer>(toolkit, panel, w, w);
  // A scrolling form starts at the top, however few its fields.
  w->layout()->setAlignment(Qt::AlignTop);
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(w);
  return std::make_unique<PanelPeer>(toolkit, panel, scroll, w);
}
