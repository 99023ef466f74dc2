// Text fields: the caption and a line edit side by side.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWidgets.h"

namespace {

class TextFieldPeer : public QtPeer {
 public:
  TextFieldPeer(QtToolkit& toolkit, wcsTextField& field, QWidget* widget, QLineEdit* edit)
      : QtPeer(toolkit, field, widget), field_(field), edit_(edit) {
    Listen(edit);
  }

  void SyncContent() override {
    if (!edit_) return;
    if (edit_->text() != QtText(field_.Text())) edit_->setText(QtText(field_.Text()));
    edit_->setReadOnly(field_.IsReadOnly());
  }

 private:
  wcsTextField& field_;
  QPointer<QLineEdit> edit_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtTextField(QtToolkit& toolkit, wcsComponent& component,
                                           QWidget* parent) {
  auto& field = static_cast<wcsTextField&>(component);
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QtText(field.Label()), w);
  caption->setMinimumWidth(140);
  auto* edit = new QLineEdit(w);
  edit->setAccessibleName(QtText(field.Label()));
  edit->setMinimumWidth(140);
  if (field.IsPassword()) edit->setEchoMode(QLineEdit::Password);
  row->addWidget(caption);
  row->addWidget(edit, 1);
  QObject::connect(edit, &QLineEdit::textEdited,
                   [&field](const QString& t) { field.SetTextFromUser(StdText(t)); });
  QObject::connect(edit, &QLineEdit::returnPressed, [&field] { field.PressEnter(); });
  return std::make_unique<TextFieldPeer>(toolkit, field, w, edit);
}
