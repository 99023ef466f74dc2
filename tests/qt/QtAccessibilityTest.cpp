// A screen reader, and the walk driver through it, finds a window's controls
// in the accessibility tree by the words on them, however many windows came
// and went before.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "qt/QtTestToolkit.h"
#include "ui/qt/QtToolkit.h"
#include "ui/wcsGrid.h"
#include "ui/wcsListView.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsWindow.h"

namespace {

// The names of the push buttons under `node`, walked from the window down
// as a screen reader walks it.
void CollectButtons(QAccessibleInterface* node, std::multiset<std::string>& names, int depth = 0) {
  if (!node || !node->isValid() || depth > 40) return;
  if (node->role() == QAccessible::Button) {
    names.insert(node->text(QAccessible::Name).toStdString());
  }
  for (int i = 0; i < node->childCount(); ++i) CollectButtons(node->child(i), names, depth + 1);
}

// A window with a bit of every kind of control and the usual row of
// buttons; the rows of its cart carry a button each.
struct ShiftLikeWindow {
  explicit ShiftLikeWindow(int round) : dialog("Shift Closing " + std::to_string(round)) {
    auto* form = dialog.Add<wcsPanel>(wcsLayout::kHorizontal);
    form->SetTitle("ENDING MONEY");
    form->Add<wcsLabel>("Denomination / Count");
    form->Add<wcsTextField>("20.0", "5");
    form->Add<wcsCheckBox>("Print a receipt");
    form->Add<wcsComboBox>("Port: ", std::vector<std::string>{"COM1", "COM2"});
    auto* list = dialog.Add<wcsListView>(std::vector<std::string>{"Reported By", "Amount"});
    list->SetRows({{"Mary Fox", "12.50"}});
    auto* grid =
        dialog.Add<wcsGrid>("Cart", std::vector<wcsGridColumn>{{"Item", false}, {"Qty", true}});
    grid->AddRowButton("Delete", [](int) {});
    grid->SetRows({{"Gold Ring", "1"}, {"Watch", "2"}});
    auto* tabs = dialog.Add<wcsTabPanel>("Details");
    tabs->AddPage("General")->Add<wcsButton>("Select Date");
    tabs->AddPage("Notes")->Add<wcsTextField>("Note:");
    auto* buttons = dialog.Add<wcsPanel>(wcsLayout::kHorizontal);
    for (const char* caption : {"Login", "Close Shift", "Print", "Cancel"}) {
      buttons->Add<wcsButton>(caption);
    }
  }
  wcsDialog dialog;
};

// Windows opened and closed one after the other, as a day at the till does:
// each time, every button of the window that shows is in the tree by name.
TEST(QtAccessibility, EveryButtonOfEachNewWindowIsFoundByName) {
  // The tabs bring their scroll buttons; the rows' "Delete" buttons are
  // read as the table's cells.
  const std::multiset<std::string> expected{"Select Date", "Login",       "Close Shift", "Print",
                                            "Cancel",      "Scroll Left", "Scroll Right"};
  constexpr int kRounds = 200;
  int lost = 0;
  std::string firstLoss;
  for (int round = 0; round < kRounds; ++round) {
    ShiftLikeWindow window(round);
    std::multiset<std::string> found;
    bool titled = false;
    // Looked at while the window runs modally, then closed by the program
    // as a button of it would close it.
    QTimer::singleShot(0, [&] {
      QWidget* top = Toolkit().WidgetOf(&window.dialog);
      QAccessibleInterface* node = top ? QAccessible::queryAccessibleInterface(top) : nullptr;
      titled = node && node->isValid() &&
               node->text(QAccessible::Name).toStdString() == window.dialog.Title();
      CollectButtons(node, found);
      window.dialog.EndModal(wcsIDOK);
    });
    Toolkit().RunModal(window.dialog);
    if (found != expected || !titled) {
      if (lost++ == 0) {
        firstLoss = "round " + std::to_string(round) + ": window " +
                    (titled ? "named" : "not found by its title") + ", buttons";
        for (const std::string& name : found) firstLoss += " \"" + name + "\"";
      }
    }
  }
  EXPECT_EQ(lost, 0) << "first: " << firstLoss;
}

// Taking a window down cuts what its widgets tell the program, and only
// that: a widget that lives on a moment (deleted later) reaches nothing.
TEST(QtAccessibility, AWindowTakenDownNoLongerReachesTheProgram) {
  wcsDialog dialog("Cash Drawer Setup");
  int clicks = 0, edits = 0, ticks = 0;
  dialog.Add<wcsButton>("Test Connection", [&clicks] { ++clicks; });
  auto* codes = dialog.Add<wcsTextField>("Codes:");
  codes->SetOnChange([&edits] { ++edits; });
  auto* box = dialog.Add<wcsCheckBox>("Open the cash drawer when an invoice is fully paid");
  box->SetOnChange([&ticks] { ++ticks; });
  QWidget* window = Toolkit().Realize(dialog, nullptr);
  auto* button = window->findChild<QPushButton*>();
  auto* edit = window->findChild<QLineEdit*>();
  auto* check = window->findChild<QCheckBox*>();
  ASSERT_TRUE(button && edit && check);
  button->click();
  edit->setText("27");
  emit edit->textEdited(edit->text());
  check->click();
  EXPECT_EQ(std::vector<int>({clicks, edits, ticks}), std::vector<int>({1, 1, 1}));
  // A screen reader has met the button.
  QAccessibleInterface* named = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(named, nullptr);
  const QAccessible::Id id = QAccessible::uniqueId(named);
  Toolkit().Unrealize(dialog);
  button->click();
  edit->setText("27,112");
  emit edit->textEdited(edit->text());
  check->click();
  EXPECT_EQ(std::vector<int>({clicks, edits, ticks}), std::vector<int>({1, 1, 1}));
  // Qt's own watch on the widgets stays: the accessibility cache forgets
  // them as they go.
  delete window;
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
