// Date fields: the caption beside a date edit with a calendar that drops
// down. The day before the earliest date stands for "no date" and shows
// blank.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

#include "ui/qt/QtKinds.h"
#include "ui/qt/QtPeer.h"
#include "ui/wcsDatePicker.h"

namespace {

const QDate kNoDate(1752, 12, 31);

QDate ToDate(const std::string& value) {
  return value.empty() ? kNoDate : QDate::fromString(QtText(value), "yyyyMMdd");
}

// The calendar of a picker without a date opens on this month, not on 1752.
class CalendarOpener : public QObject {
 public:
  CalendarOpener(QDateEdit* edit) : QObject(edit), edit_(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && edit_->date() == kNoDate) {
      QDate today = QDate::currentDate();
      edit_->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QDateEdit* edit_;
};

class DatePickerPeer : public QtPeer {
 public:
  DatePickerPeer(QtToolkit& toolkit, wcsDatePicker& picker, QWidget* widget, QDateEdit* edit)
      : QtPeer(toolkit, picker, widget), picker_(picker), edit_(edit) {}

  void SyncContent() override {
    if (!edit_) return;
    QSignalBlocker block(edit_);
    QDate date = ToDate(picker_.Value());
    if (edit_->date() != date) edit_->setDate(date);
  }

 protected:
  QWidget* NamedWidget() const override { return edit_; }

 private:
  wcsDatePicker& picker_;
  QPointer<QDateEdit> edit_;
};

// The locale's short date, with the year in four digits.
QString DateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return format;
}

}  // namespace

std::unique_ptr<QtPeer> RealizeQtDatePicker(QtToolkit& toolkit, wcsComponent& component,
                                            QWidget* parent) {
  auto& picker = static_cast<wcsDatePicker&>(component);
  auto* w = new QWidget(parent);
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QtText(picker.Label()), w);
  caption->setMinimumWidth(170);  // the fields of a form line up
  auto* edit = new QDateEdit(w);
  edit->setDisplayFormat(DateFormat());
  edit->setFocusPolicy(Qt::StrongFocus);  // the wheel needs the focus first
  edit->setMinimumDate(kNoDate);
  edit->setMaximumDate(QDate(9999, 12, 31));
  edit->setSpecialValueText(" ");
  edit->setCalendarPopup(true);
  edit->setMinimumHeight(34);
  edit->calendarWidget()->installEventFilter(new CalendarOpener(edit));
  caption->setBuddy(edit);
  row->addWidget(caption);
  row->addWidget(edit, 1);
  auto peer = std::make_unique<DatePickerPeer>(toolkit, picker, w, edit);
  peer->Connect(edit, &QDateEdit::dateChanged, [&picker](QDate date) {
    picker.SetValueFromUser(date == kNoDate ? std::string() : StdText(date.toString("yyyyMMdd")));
  });
  return peer;
}
