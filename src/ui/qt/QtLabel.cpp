// Labels; the style sheet sizes titles and headings by the object name.
#include <QLabel>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWidgets.h"

namespace {

// Keeps a QLabel in step with its wcsLabel: text and colour are read again on every sync, while
// object name, alignment and wrapping are set once when the label is realized.
class LabelPeer : public QtPeer {
 public:
  LabelPeer(QtToolkit& toolkit, wcsLabel& label, QLabel* widget)
      : QtPeer(toolkit, label, widget), label_(label), widget_(widget) {}

  void SyncContent() override {
    widget_->setText(QtText(label_.Text()));
    const unsigned colour = label_.TextColour();
    // The theme colour clears the sheet so the application's style applies; any other value
    // becomes six hex digits, e.g. 0x80 gives "color: #000080;".
    const QString sheet = colour == wcsLabel::kThemeColour
                              ? QString()
                              : QStringLiteral("color: #%1;").arg(colour, 6, 16, QLatin1Char('0'));
    if (widget_->styleSheet() != sheet) widget_->setStyleSheet(sheet);
  }

 private:
  wcsLabel& label_;
  QLabel* widget_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtLabel(QtToolkit& toolkit, wcsComponent& component,
                                       QWidget* parent) {
  auto& label = static_cast<wcsLabel&>(component);
  auto* w = new QLabel(parent);
  // The name carries the style's enum value as a number; every style but kNormal is also centred.
  w->setObjectName(QString("label-%1").arg(static_cast<int>(label.Style())));
  if (label.Style() != wcsTextStyle::kNormal) w->setAlignment(Qt::AlignHCenter);
  w->setWordWrap(label.Wraps());
  return std::make_unique<LabelPeer>(toolkit, label, w);
}
