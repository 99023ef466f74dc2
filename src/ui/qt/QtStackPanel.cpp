// A stack of pages: the component hides all pages but the current one, so
// the widget is a plain column.
#include <QVBoxLayout>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"

std::unique_ptr<QtPeer> RealizeQtStackPanel(QtToolkit& toolkit, wcsComponent& component,
                                            QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  return std::make_unique<QtContainerPeer>(toolkit, component, w);
}
