/*
 * Builds Qt widgets from toolkit windows and checks that the two sides agree: controls carry the
 * accessible names users read, values typed or clicked in Qt reach the toolkit objects, and values
 * the program sets show in the widgets. Realized builds each window's widgets for one scope, and
 * tests find the widgets by accessible name before acting on them. Other tests cover masked input,
 * grid editing and row buttons, tabs and dates, timers, keyboard focus, the wheel, column widths,
 * closing on Escape and fitting a window to the screen. The Unrealize call comes before the
 * widgets are deleted.
 */
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>
#include <map>

#include "qt/QtTestToolkit.h"
#include "support/HeadlessTest.h"
#include "ui/InputMaskCases.h"
#include "ui/qt/QtToolkit.h"
#include "ui/wcsDatePicker.h"
#include "ui/wcsGrid.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsTimer.h"
#include "ui/wcsWindow.h"

namespace {

// Realizes a window for the length of a test, without showing it.
class Realized {
 public:
  explicit Realized(wcsWindowBase& window) : window_(window) {
    // Realized with no parent and not shown; a test shows it only when it needs real sizes or
    // focus.
    widget_ = Toolkit().Realize(window, nullptr);
  }
  ~Realized() {
    // Unrealize runs before the delete, so the toolkit window lets go of widgets that are about to
    // be destroyed.
    Toolkit().Unrealize(window_);
    delete widget_;
  }
  QWidget* operator->() const { return widget_; }
  QWidget* get() const { return widget_; }
  // The widget of the kind whose accessible name is `name`.
  template <class T>
  T* Named(const QString& name) const {
    // Returns the first match in findChildren order, or null when no widget of that kind has the
    // name.
    for (T* w : widget_->findChildren<T*>()) {
      if (w->accessibleName() == name) return w;
    }
    return nullptr;
  }

 private:
  wcsWindowBase& window_;
  QWidget* widget_;
};

// True for widgets that are pieces inside another control, so the naming check skips them. That
// covers anything inside a spin box (a QDateEdit is one) or a combo box, Qt's own "qt_" widgets,
// header views and a table's corner button.
bool IsPartOfAControl(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return true;
  }
  return w->objectName().startsWith("qt_") || qobject_cast<QHeaderView*>(w) ||
         QString(w->metaObject()->className()) == "QTableCornerButton";
}

TEST(QtControls, EveryControlIsNamedAfterTheWordsTheUserReads) {
  wcsDialog dialog("Customer");
  auto* search = dialog.Add<wcsPanel>();
  search->SetTitle("CUSTOMER SEARCH");
  search->Add<wcsTextField>("Name or Telephone");
  search->Add<wcsButton>("Search");
  search->Add<wcsListView>(std::vector<std::string>{"First Name", "Last Name"});
  auto* tabs = dialog.Add<wcsTabPanel>("Customer Details");
  auto* general = tabs->AddPage("General");
  general->Add<wcsTextField>("Password", "", true);
  general->Add<wcsMaskedField>("Telephone", "(###) ###-####");
  general->Add<wcsComboBox>("State", std::vector<std::string>{"NY", "CA"});
  general->Add<wcsCheckBox>("Tax Exempt");
  general->Add<wcsDatePicker>("Date of Birth");
  auto* cart = tabs->AddPage("Cart")->Add<wcsGrid>(
      "Cart", std::vector<wcsGridColumn>{{"Item"}, {"Qty", true}});
  cart->AddRowButton("Delete", [](int) {});
  cart->SetRows({{"Gold Ring", "1"}});
  Realized window(dialog);

  EXPECT_EQ(window->accessibleName(), "Customer");
  // The list view has no name of its own and takes its panel's title, "CUSTOMER SEARCH".
  const struct {
    const char* name;
    const char* className;
  } kExpected[] = {
      {"CUSTOMER SEARCH", "QGroupBox"},   {"Name or Telephone", "QLineEdit"},
      {"Search", "QPushButton"},          {"CUSTOMER SEARCH", "QTableWidget"},
      {"Customer Details", "QTabWidget"}, {"Password", "QLineEdit"},
      {"Telephone", "QLineEdit"},         {"State", "QComboBox"},
      {"Tax Exempt", "QCheckBox"},        {"Date of Birth", "QDateEdit"},
      {"Cart", "QTableWidget"},           {"Delete", "QPushButton"},
  };
  for (const auto& e : kExpected) {
    bool found = false;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // A match anywhere in the window is enough; the order of children does not matter.
      found = found || (w->accessibleName() == e.name && w->inherits(e.className));
    }
    EXPECT_TRUE(found) << e.className << " \"" << e.name << "\"";
  }
  // Whatever a user can reach has a name.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                   qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w);
    // Only controls a user can reach are checked, not their inner pieces.
    if (control && !IsPartOfAControl(w)) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
    }
  }
  QPushButton* remove = window.Named<QPushButton>("Delete");
  ASSERT_NE(remove, nullptr);
  // A row button is described by its one-based row and that row's first cell.
  EXPECT_EQ(remove->accessibleDescription(), "Row 1: Gold Ring");
}

TEST(QtControls, AMaskedFieldShowsAndReadsAsTheHeadlessOne) {
  // Each shared case gives a mask, the typed input, the text that shows and the text the field
  // reports, so Qt must match the headless driver.
  for (const InputMaskCase& c : kInputMaskCases) {
    wcsDialog dialog("Customer");
    auto* field = dialog.Add<wcsMaskedField>("Telephone", c.mask);
    Realized window(dialog);
    QLineEdit* edit = window.Named<QLineEdit>("Telephone");
    ASSERT_NE(edit, nullptr);
    // Pasted in whole, as the headless driver types.
    edit->setText(QString::fromUtf8(c.typed));
    // setText does not emit textEdited, so the signal is sent by hand, as a user's typing would
    // send it.
    emit edit->textEdited(edit->text());
    EXPECT_EQ(edit->displayText().toStdString(), c.shown) << c.mask << " <- " << c.typed;
    EXPECT_EQ(field->Text(), c.text) << c.mask << " <- " << c.typed;
  }
  // Typed key by key, and set by the program.
  wcsDialog dialog("Customer");
  auto* field = dialog.Add<wcsMaskedField>("Telephone", "(###) ###-####");
  Realized window(dialog);
  QLineEdit* edit = window.Named<QLineEdit>("Telephone");
  // Keys start at the mask's first place, before "(".
  edit->setCursorPosition(0);
  for (QChar ch : QString("555")) {
    // A key event carrying only text, so the line edit inserts the character through its mask.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
  }
  // The field reports the typed digits and the literals between them, while the display pads the
  // empty places with blanks.
  EXPECT_EQ(field->Text(), "(555) -");
  EXPECT_EQ(edit->displayText(), "(555)    -    ");
  field->SetText("2125550123");
  EXPECT_EQ(edit->text(), "(212) 555-0123");
  // A part filled in by the program shows in its places.
  field->SetText("212");
  EXPECT_EQ(edit->displayText(), "(212)    -    ");
  // A mask ending in ";_" shows its empty places as underscores.
  field->SetInputMask("##/##/####;_");
  field->SetText("1/2/");
  EXPECT_EQ(edit->displayText(), "1_/2_/____");
  EXPECT_EQ(field->Text(), "1/2/");
}

TEST(QtControls, TheCartGridEditsAndItsRowButtonsWork) {
  std::vector<wcsGrid::Row> lines{{"Gold Ring", "1"}, {"Watch", "2"}};
  wcsDialog dialog("Sale");
  auto* grid = dialog.Add<wcsGrid>("Cart", std::vector<wcsGridColumn>{{"Item"}, {"Qty", true}});
  // "+" raises the row's quantity and pushes all rows back into the grid.
  grid->AddRowButton("+", [&](int row) {
    lines[row][1] = std::to_string(std::stoi(lines[row][1]) + 1);
    grid->SetRows(lines);
  });
  grid->AddRowButton("Delete", [&](int row) {
    lines.erase(lines.begin() + row);
    grid->SetRows(lines);
  });
  grid->SetOnEdit([&](int row, int, const std::string& text) {
    // Empty or non-digit text is refused; returning false keeps the cell's old text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    lines[row][1] = text;
    return true;
  });
  grid->SetRows(lines);
  Realized window(dialog);
  auto* table = window.Named<QTableWidget>("Cart");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rowCount(), 2);
  // Each row button adds a column after the cell columns.
  ASSERT_EQ(table->columnCount(), 4);  // two cells and two buttons
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Qty");
  // Only the column created with true can be edited.
  EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(table->item(0, 1)->flags() & Qt::ItemIsEditable);

  qobject_cast<QPushButton*>(table->cellWidget(1, 2))->click();  // "+" on the watch
  EXPECT_EQ(table->item(1, 1)->text(), "3");
  // Setting an item's text goes through the edit callback, just as an editor commit does.
  table->item(0, 1)->setText("5");  // as the editor commits it
  EXPECT_EQ(lines[0][1], "5");
  table->item(0, 1)->setText("five");
  EXPECT_EQ(table->item(0, 1)->text(), "5");  // refused: the old text is back
  EXPECT_EQ(grid->Cell(0, 1), "5");
  // Delete removes its own row, button and all.
  qobject_cast<QPushButton*>(table->cellWidget(0, 3))->click();
  // Pending deferred deletes are flushed so the removed row's widgets are gone before the rows are
  // counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), "Watch");
  qobject_cast<QPushButton*>(table->cellWidget(0, 3))->click();
  QApplication::processEvents();
  EXPECT_EQ(table->rowCount(), 0);
  // A row added to a long cart leaves the other rows' widgets as they are.
  lines = {{"Gold Ring", "1"}, {"Watch", "2"}};
  grid->SetRows(lines);
  // The second row's widget and item are kept to show that adding a row reuses them.
  QWidget* kept = table->cellWidget(1, 2);
  QTableWidgetItem* keptItem = table->item(1, 0);
  lines.push_back({"Chain", "1"});
  grid->SetRows(lines);
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->cellWidget(1, 2), kept);
  EXPECT_EQ(table->item(1, 0), keptItem);
  EXPECT_EQ(table->item(2, 0)->text(), "Chain");
  // The new Chain row has working buttons too: 1 becomes 2.
  qobject_cast<QPushButton*>(table->cellWidget(2, 2))->click();
  EXPECT_EQ(table->item(2, 1)->text(), "2");
  // The buttons' cells are named after them, and the keys press them on the
  // selected row.
  EXPECT_EQ(table->item(0, 2)->text(), "+");
  EXPECT_EQ(table->item(0, 3)->text(), "Delete");
  EXPECT_FALSE(table->item(0, 2)->flags() & Qt::ItemIsEditable);
  // Row 1 is the Watch at 2. The plus key makes it 3, then the Delete key removes it and leaves
  // Chain second.
  table->setCurrentCell(1, 0);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
  QApplication::sendEvent(table, &plus);
  EXPECT_EQ(lines[1][1], "3");
  QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(table, &remove);
  QApplication::processEvents();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1][0], "Chain");
}

TEST(QtControls, TabsAndDatesFollowTheUserAndTheProgram) {
  wcsDialog dialog("Layaway");
  auto* tabs = dialog.Add<wcsTabPanel>("Layaway Details");
  // Dates pass in and out as eight-digit year, month, day strings, and here a leap day.
  auto* due = tabs->AddPage("Terms")->Add<wcsDatePicker>("Due Date", "20240229");
  tabs->AddPage("Payments")->Add<wcsLabel>("No payments yet");
  Realized window(dialog);
  auto* tabWidget = window.Named<QTabWidget>("Layaway Details");
  ASSERT_NE(tabWidget, nullptr);
  ASSERT_EQ(tabWidget->count(), 2);
  EXPECT_EQ(tabWidget->tabText(1), "Payments");
  // A tab change made in Qt is what CurrentCaption reports, and ShowPage moves the Qt widget the
  // other way.
  tabWidget->setCurrentIndex(1);  // the user clicks the tab
  EXPECT_EQ(tabs->CurrentCaption(), "Payments");
  tabs->ShowPage("Terms");
  EXPECT_EQ(tabWidget->currentIndex(), 0);

  auto* edit = window.Named<QDateEdit>("Due Date");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->calendarPopup());
  EXPECT_EQ(edit->date(), QDate(2024, 2, 29));
  edit->setDate(QDate(2025, 3, 1));  // picked from the calendar
  EXPECT_EQ(due->Value(), "20250301");
  due->SetValue("");
  // An empty value shows a single blank, not a date.
  EXPECT_EQ(edit->text(), " ");  // no date shows blank
  due->SetValue("19991231");
  EXPECT_EQ(edit->date(), QDate(1999, 12, 31));
}

TEST(QtControls, ATimerTicksInTheEventLoop) {
  // The timer runs through the current toolkit, which is set only for this test.
  wcsToolkit::SetCurrent(&Toolkit());
  QEventLoop loop;
  int ticks = 0;
  wcsTimer timer(10, [&] {
    // The loop quits on the third tick of 10 ms.
    if (++ticks == 3) loop.quit();
  });
  timer.Start();
  // A five-second guard, so a timer that never fires ends the loop instead of hanging the test.
  QTimer::singleShot(5000, &loop, [&loop] { loop.quit(); });
  loop.exec();
  timer.Stop();
  wcsToolkit::SetCurrent(nullptr);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer.IsRunning());
}

TEST(QtControls, TheNumberPadHasFingerSizedKeysAndCanBePhotographed) {
  wcsNumberPad pad("Quantity", "Quantity", "1");
  {
    Realized window(pad);
    // Shown and processed so the layout gives the keys their real heights.
    window->show();
    QApplication::processEvents();
    for (const char* key : {"7", "00", "<-", "Clear", "OK"}) {
      QPushButton* button = window.Named<QPushButton>(key);
      ASSERT_NE(button, nullptr) << key;
      EXPECT_GE(button->height(), 64) << key;
    }
    window.Named<QPushButton>("7")->click();
    window.Named<QPushButton>("5")->click();
    // The starting "1" is replaced by the first key press rather than kept.
    EXPECT_EQ(window.Named<QLineEdit>("Quantity")->text(), "75");
    window->hide();
  }
  TempFolder folder;
  std::string png = folder.File("number-pad.png");
  // The pad is captured after its widgets were unrealized and deleted, and the PNG must load.
  ASSERT_TRUE(Toolkit().Capture(pad, png));
  EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

TEST(QtControls, TheRecordSelectorNarrowsItsTableAsTheUserTypes) {
  wcsRecordSelector selector("Select Customer", {"First Name", "Last Name"});
  selector.AddRow("C1", {"Ann", "Smith"});
  selector.AddRow("C2", {"Bob", "Jones"});
  Realized window(selector);
  auto* table = window.Named<QTableWidget>("Select Customer");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 2);
  QLineEdit* search = window.Named<QLineEdit>("Search");
  // "jon" matches "Jones" regardless of case, so only Bob stays.
  search->setText("jon");
  emit search->textEdited(search->text());
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), "Bob");
  // OK is enabled while the narrowed table has a row.
  EXPECT_TRUE(window.Named<QPushButton>("OK")->isEnabled());
}

}  // namespace

namespace {

// A dialog that stays open while it has something unsaved.
class KeepsItselfOpen : public wcsDialog {
 public:
  KeepsItselfOpen() : wcsDialog("Customer") {}
  bool unsaved = true;
  int asked = 0;

 protected:
  // Counts each time it is asked and refuses to close while something is unsaved.
  bool CanClose() override {
    ++asked;
    return !unsaved;
  }
};

TEST(QtControls, EscapeAsksTheDialogBeforeItCloses) {
  KeepsItselfOpen dialog;
  Realized window(dialog);
  auto* qdialog = qobject_cast<QDialog*>(window.get());
  ASSERT_NE(qdialog, nullptr);
  qdialog->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Escape asks CanClose first, and the refusal keeps the dialog open and not ended.
  QApplication::sendEvent(qdialog, &escape);
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_FALSE(dialog.IsEnded());
  EXPECT_TRUE(qdialog->isVisible());
  dialog.unsaved = false;
  QApplication::sendEvent(qdialog, &escape);
  EXPECT_EQ(dialog.asked, 2);
  EXPECT_TRUE(dialog.IsEnded());
  // Escape ends with the cancel result once closing is allowed.
  EXPECT_EQ(dialog.Result(), wcsIDCANCEL);
  EXPECT_FALSE(qdialog->isVisible());
}

// Turning the wheel over a drop-down or a date that the user is not in
// scrolls the form instead of changing them.
TEST(QtControls, TheWheelChangesOnlyTheControlWithTheFocus) {
  wcsDialog dialog("Employee");
  auto* form = dialog.Add<wcsPanel>(wcsLayout::kVertical, "Form");
  // A scrollable panel is the form that should get the wheel.
  form->SetScrollable(true);
  auto* gender = form->Add<wcsComboBox>("Gender", std::vector<std::string>{"", "M", "F"});
  gender->Select(1);
  auto* hired = form->Add<wcsDatePicker>("Hire Date", "20240229");
  Realized window(dialog);
  window->show();
  auto* combo = window.Named<QComboBox>("Gender");
  auto* date = window.Named<QDateEdit>("Hire Date");
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(date, nullptr);
  // Strong focus takes focus by tab or click but not by the wheel.
  EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(date->focusPolicy(), Qt::StrongFocus);
  for (QWidget* target : {static_cast<QWidget*>(combo), static_cast<QWidget*>(date)}) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // One notch down, aimed at the centre of a control that does not have focus.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    // Left unaccepted, Qt passes the event on to the parent, the scrolling form.
    EXPECT_FALSE(wheel.isAccepted());  // left to the scrolling form
  }
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(gender->SelectedText(), "M");
  // Neither the index chosen nor the date changed.
  EXPECT_EQ(hired->Value(), "20240229");
}

// A list's columns are as wide as their texts: names and telephones are
// never cut off.
TEST(QtControls, ListColumnsAreWideEnoughForTheirTexts) {
  wcsDialog dialog("Customers");
  auto* list = dialog.Add<wcsListView>(
      std::vector<std::string>{"First Name", "Last Name", "Telephone", "Select"}, "Results");
  list->SetRows({{"Maximiliana", "Featherstonehaugh-Vanderbilt", "(555) 010-0199", "Select"}});
  Realized window(dialog);
  // A window only 360 wide would squeeze the columns if they were not sized to their texts.
  window->resize(360, 300);
  window->show();
  QApplication::processEvents();
  auto* table = window.Named<QTableWidget>("Results");
  ASSERT_NE(table, nullptr);
  // Only the three text columns are measured.
  for (int c = 0; c < 3; ++c) {
    QTableWidgetItem* item = table->item(0, c);
    ASSERT_NE(item, nullptr);
    EXPECT_GE(table->columnWidth(c), table->fontMetrics().horizontalAdvance(item->text()))
        << item->text().toStdString();
  }
}

// The field the program chose has the keyboard focus when the window
// shows, and a later choice moves it.
TEST(QtControls, TheProgramPutsTheFocusWhereTheCashierTypesNext) {
  wcsDialog dialog("Login");
  auto* user = dialog.Add<wcsTextField>("User Name", "chief");
  auto* password = dialog.Add<wcsTextField>("Password", "", true);
  // Focus is chosen before the window exists and is applied when it shows.
  user->SetFocus();
  Realized window(dialog);
  window->show();
  // Activated so focus can land even in a test run.
  window->activateWindow();
  QApplication::processEvents();
  auto* userEdit = window.Named<QLineEdit>("User Name");
  auto* passwordEdit = window.Named<QLineEdit>("Password");
  ASSERT_NE(userEdit, nullptr);
  ASSERT_NE(passwordEdit, nullptr);
  EXPECT_EQ(window->focusWidget(), userEdit);
  // The starting text is selected, so typing replaces it.
  EXPECT_EQ(userEdit->selectedText(), "chief");  // typing replaces it
  password->SetFocus();
  EXPECT_EQ(window->focusWidget(), passwordEdit);
}

// A window larger than the screen is shrunk to the screen's free room.
TEST(QtControls, AWindowLargerThanTheScreenFitsIt) {
  QWidget big;
  big.resize(5000, 4000);
  // False when the widget had to be shrunk to the screen's free room.
  EXPECT_FALSE(QtToolkit::FitToScreen(big));
  QRect room = QApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(big.width(), room.width());
  EXPECT_LE(big.height(), room.height());
  QWidget small;
  small.resize(300, 200);
  // True when the widget already fits, and its size stays the same.
  EXPECT_TRUE(QtToolkit::FitToScreen(small));
  EXPECT_EQ(small.size(), QSize(300, 200));
}

}  // namespace

namespace {

// A check box changed by a screen reader's toggle action (no click) or by
// the mouse reaches the program; the program's own change shows in the box
// and is reported once, not again by the box.
TEST(QtControls, ACheckBoxToggledWithoutAClickReachesTheProgram) {
  wcsDialog dialog("Gateway");
  auto* box = dialog.Add<wcsCheckBox>("This is a Test Acount");
  int changes = 0;
  box->SetOnChange([&changes] { ++changes; });
  Realized realized(dialog);
  auto* widget = realized.Named<QCheckBox>("This is a Test Acount");
  ASSERT_NE(widget, nullptr);
  // toggle() changes the state without a click, as an accessibility action does.
  widget->toggle();
  EXPECT_TRUE(box->IsChecked());
  widget->click();
  EXPECT_FALSE(box->IsChecked());
  // The toggle and the click count once each.
  EXPECT_EQ(changes, 2);
  box->SetChecked(true);
  EXPECT_TRUE(widget->isChecked());
  // The program's own change is reported once, not a second time through the box's signal.
  EXPECT_EQ(changes, 3);
}

}  // namespace
