// Push buttons, with an image of the images folder when one is named.
#include <QFile>
#include <QIcon>
#include <QPushButton>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

// Keeps the Qt push button's caption in step with the program's button each time the peer syncs.
class ButtonPeer : public QtPeer {
 public:
  ButtonPeer(QtToolkit& toolkit, wcsButton& button, QPushButton* widget)
      : QtPeer(toolkit, button, widget), button_(button), widget_(widget) {}

  void SyncContent() override { widget_->setText(QtText(button_.Text())); }

 private:
  wcsButton& button_;
  QPushButton* widget_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtButton(QtToolkit& toolkit, wcsComponent& component,
                                        QWidget* parent) {
  auto& button = static_cast<wcsButton&>(component);
  auto* w = new QPushButton(parent);
  // An icon is set only when a file is named and exists in the images folder. Otherwise the button
  // shows text alone.
  if (!button.IconFile().empty()) {
    QString path = QtText(wcsToolkit::ImagePath(button.IconFile()));
    if (QFile::exists(path)) {
      w->setIcon(QIcon(path));
      w->setIconSize(QSize(32, 32));
    }
  }
  w->setDefault(button.IsDefault());
  // Auto-default follows the default flag too, so in a dialog a button that is not the default
  // does not become the default when it takes the focus.
  w->setAutoDefault(button.IsDefault());
  auto peer = std::make_unique<ButtonPeer>(toolkit, button, w);
  // A Qt click goes to the program's button, which itself decides what a click does.
  peer->Connect(w, &QPushButton::clicked, [&button] { button.Click(); });
  return peer;
}
