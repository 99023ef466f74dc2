// Text fields: the caption and a line edit side by side. A masked field is a
// line edit with the same input mask, which reads the mask's notation.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsWidgets.h"

namespace {

// A caption longer than this goes on more lines beside its field.
constexpr int kCaptionColumns = 40;

bool IsMasked(const wcsTextField& field) {
  return !field.InputMask().IsEmpty() && !field.IsPassword();
}

// Shows exactly what the masked field shows. Setting the text would go
// through the mask again, and a partly filled text does not always come
// back the same ("(555) -": the "-" fits the place after ")" too); each
// character goes to its own place instead.
void ShowMasked(QLineEdit& edit, const wcsTextField& field) {
  QSignalBlocker block(&edit);
  edit.clear();
  QString places = QtText(field.ShownText());
  QString blank = QtText(field.InputMask().Blank());
  for (int i = 0; i < places.size(); ++i) {
    QString place = places.mid(i, 1);
    if (place == blank || edit.displayText().mid(i, 1) == place) continue;
    edit.setCursorPosition(i);
    edit.insert(place);
  }
  edit.setCursorPosition(0);
}

class TextFieldPeer : public QtPeer {
 public:
  TextFieldPeer(QtToolkit& toolkit, wcsTextField& field, QWidget* widget, QLineEdit* edit,
                QLabel* caption)
      : QtPeer(toolkit, field, widget), field_(field), edit_(edit), caption_(caption) {}

  void SyncContent() override {
    if (!edit_) return;
    if (caption_) {
      const QString caption = QtWrapped(field_.Label(), kCaptionColumns);
      if (caption_->text() != caption) caption_->setText(caption);
    }
    // The edit reports its mask with the blank added: keep the one given.
    QString mask = QtText(field_.InputMask().Text());
    if (mask_ != mask) {
      mask_ = mask;
      edit_->setInputMask(mask);
    }
    // Only a change moves the cursor.
    if (IsMasked(field_)) {
      if (StdText(edit_->displayText()) != field_.ShownText()) ShowMasked(*edit_, field_);
    } else if (StdText(edit_->text()) != field_.Text()) {
      edit_->setText(QtText(field_.Text()));
    }
    edit_->setReadOnly(field_.IsReadOnly());
  }

  // The text is selected, so what is typed next replaces it.
  void Focus() override {
    if (!edit_) return;
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
  }

 protected:
  QWidget* NamedWidget() const override { return edit_; }

 private:
  wcsTextField& field_;
  QPointer<QLineEdit> edit_;
  QPointer<QLabel> caption_;
  QString mask_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtTextField(QtToolkit& toolkit, wcsComponent& component,
                                           QWidget* parent) {
  auto& field = static_cast<wcsTextField&>(component);
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QtWrapped(field.Label(), kCaptionColumns), w);
  caption->setMinimumWidth(170);  // the fields of a form line up
  auto* edit = new QLineEdit(w);
  edit->setMinimumWidth(140);
  if (field.IsPassword()) edit->setEchoMode(QLineEdit::Password);
  caption->setBuddy(edit);
  row->addWidget(caption);
  row->addWidget(edit, 1);
  auto peer = std::make_unique<TextFieldPeer>(toolkit, field, w, edit, caption);
  // A masked edit's text() leaves out the empty places; what it shows
  // keeps them.
  peer->Connect(edit, &QLineEdit::textEdited, [&field, edit](const QString& t) {
    if (IsMasked(field)) {
      field.SetShownTextFromUser(StdText(edit->displayText()));
    } else {
      field.SetTextFromUser(StdText(t));
    }
  });
  peer->Connect(edit, &QLineEdit::returnPressed, [&field] { field.PressEnter(); });
  return peer;
}
