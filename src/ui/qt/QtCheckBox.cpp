// Check boxes.
#include <QCheckBox>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWidgets.h"

namespace {

class CheckBoxPeer : public QtPeer {
 public:
  CheckBoxPeer(QtToolkit& toolkit, wcsCheckBox& box, QCheckBox* widget)
      : QtPeer(toolkit, box, widget), box_(box), widget_(widget) {}

  void SyncContent() override {
    QSignalBlocker block(widget_);
    widget_->setChecked(box_.IsChecked());
  }

 private:
  wcsCheckBox& box_;
  QCheckBox* widget_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtCheckBox(QtToolkit& toolkit, wcsComponent& component,
                                          QWidget* parent) {
  auto& box = static_cast<wcsCheckBox&>(component);
  auto* w = new QCheckBox(QtWrapped(box.Text()), parent);
  auto peer = std::make_unique<CheckBoxPeer>(toolkit, box, w);
  // Toggled, not clicked: a screen reader's toggle action changes the box
  // without a click, and must reach the program as the mouse does.
  peer->Connect(w, &QCheckBox::toggled, [&box](bool on) { box.SetCheckedFromUser(on); });
  return peer;
}
