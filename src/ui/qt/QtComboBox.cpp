// Drop-downs: the caption and the box side by side.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsListView.h"

namespace {

// The peer keeps a QPointer to the combo box, which becomes null once Qt deletes the widget, so
// every method checks it first.
class ComboBoxPeer : public QtPeer {
 public:
  ComboBoxPeer(QtToolkit& toolkit, wcsComboBox& box, QWidget* widget, QComboBox* combo)
      : QtPeer(toolkit, box, widget), box_(box), combo_(combo) {}

  void SyncContent() override {
    if (!combo_) return;
    // Qt's change signals are blocked while the box is refilled and its index set, so these
    // program-made updates cause no reaction.
    QSignalBlocker block(combo_);
    if (combo_->count() != static_cast<int>(box_.Choices().size())) {
      combo_->clear();
      for (const auto& c : box_.Choices()) combo_->addItem(QtText(c));
    }
    combo_->setCurrentIndex(box_.Selected());
  }

  void Rebuild() override {
    // Clearing first leaves the box with a count of zero, so the following sync refills it from
    // Choices whenever the choices are not empty.
    if (combo_) combo_->clear();
    Sync();
  }

 protected:
  // Gives the combo box, not the row that holds it and the caption.
  QWidget* NamedWidget() const override { return combo_; }

 private:
  wcsComboBox& box_;
  QPointer<QComboBox> combo_;
};

}  // namespace

std::unique_ptr<QtPeer> RealizeQtComboBox(QtToolkit& toolkit, wcsComponent& component,
                                          QWidget* parent) {
  auto& box = static_cast<wcsComboBox&>(component);
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QtText(box.Label()), w);
  caption->setMinimumWidth(170);  // the fields of a form line up
  auto* combo = new QComboBox(w);
  combo->setMinimumHeight(34);
  // A wheel turned over the box scrolls the form, never picks (see QtToolkit).
  combo->setFocusPolicy(Qt::StrongFocus);
  caption->setBuddy(combo);
  row->addWidget(caption);
  row->addWidget(combo, 1);
  auto peer = std::make_unique<ComboBoxPeer>(toolkit, box, w, combo);
  // activated fires only on a user's choice, so the setCurrentIndex calls in SyncContent never
  // come back as SelectFromUser.
  peer->Connect(combo, QOverload<int>::of(&QComboBox::activated),
                [&box](int index) { box.SelectFromUser(index); });
  return peer;
}
