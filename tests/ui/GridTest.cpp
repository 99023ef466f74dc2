/*
 * Drives a grid through the headless toolkit. A small cart built on a dialog shows its lines, and
 * its row buttons and quantity edits change those lines and redraw the grid. The tests check what
 * the scripted screen reads after each step. They check that actions on cells, rows, buttons or
 * grids that are absent, not editable or disabled fail with a plain message instead of acting.
 * They also check that the program itself can set cells and selections with no toolkit at all.
 */
#include <gtest/gtest.h>

#include <charconv>

#include "support/HeadlessTest.h"
#include "ui/wcsGrid.h"
#include "ui/wcsWindow.h"

namespace {

// A small cart: the grid shows the lines, its buttons and edits change them.
struct Cart {
  struct Line {
    std::string item;
    int quantity;
    int cents;
  };
  std::vector<Line> lines{{"Gold Ring", 1, 25000}, {"Silver Chain", 2, 4550}};
  wcsGrid* grid = nullptr;

  // Pads the cents to two digits: 4550 gives "45.50", 25000 gives "250.00" and 5 gives "0.05".
  static std::string Money(int cents) {
    std::string c = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (c.size() == 1 ? "0" + c : c);
  }
  void Show() {
    // Every change rebuilds all rows from lines, so each total is worked out afresh: 2 × 4550
    // cents shows as "91.00".
    std::vector<wcsGrid::Row> rows;
    for (const Line& l : lines) {
      rows.push_back(
          {l.item, std::to_string(l.quantity), Money(l.cents), Money(l.quantity * l.cents)});
    }
    grid->SetRows(std::move(rows));
  }
  void Build(wcsComponent& parent) {
    grid = parent.Add<wcsGrid>(
        "Cart", std::vector<wcsGridColumn>{{"Item"}, {"Qty", true}, {"Price"}, {"Total"}});
    grid->AddRowButton("+", [this](int row) {
      ++lines[row].quantity;
      Show();
    });
    grid->AddRowButton("-", [this](int row) {
      // The quantity never drops below 1; pressing minus at 1 only redraws the grid.
      if (lines[row].quantity > 1) --lines[row].quantity;
      Show();
    });
    grid->AddRowButton("Delete", [this](int row) {
      lines.erase(lines.begin() + row);
      Show();
    });
    grid->SetOnEdit([this](int row, int column, const std::string& text) {
      int quantity = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), quantity);
      // The whole text must parse to a number of at least 1. "two" fails to parse and "3x" leaves
      // characters over, so both show the message and return false, which keeps the cell's old
      // text.
      if (error != std::errc() || end != text.data() + text.size() || quantity < 1) {
        wcsMessageBox("The quantity must be a whole number of at least 1.", "Cart");
        return false;
      }
      lines[row].quantity = quantity;
      Show();
      return true;
    });
    Show();
  }
};

class GridTest : public HeadlessTest {};

TEST_F(GridTest, TheCartIsReadEditedAndChangedByItsRowButtons) {
  Cart cart;
  toolkit.ExpectDialog("Sale", [](HeadlessScreen& screen) {
    EXPECT_EQ(screen.GridRows("Cart"),
              (std::vector<std::vector<std::string>>{{"Gold Ring", "1", "250.00", "250.00"},
                                                     {"Silver Chain", "2", "45.50", "91.00"}}));
    EXPECT_TRUE(screen.PressRowButton("Cart", "Gold Ring", "+"));
    EXPECT_EQ(screen.CellText("Cart", "Gold Ring", "Total"), "500.00");
    EXPECT_TRUE(screen.PressRowButton("Cart", "Silver Chain", "-"));
    EXPECT_EQ(screen.CellText("Cart", "Silver Chain", "Qty"), "1");
    EXPECT_TRUE(screen.EditCell("Cart", "Silver Chain", "Qty", "4"));
    // 4 × 4550 cents is 18200, shown as "182.00".
    EXPECT_EQ(screen.CellText("Cart", "Silver Chain", "Total"), "182.00");
    // A quantity the program refuses: it says why and the cell keeps its text.
    EXPECT_FALSE(screen.EditCell("Cart", "Silver Chain", "Qty", "two"));
    EXPECT_EQ(screen.CellText("Cart", "Silver Chain", "Qty"), "4");
    EXPECT_TRUE(screen.PressRowButton("Cart", "Gold Ring", "Delete"));
    EXPECT_EQ(screen.GridRows("Cart"),
              (std::vector<std::vector<std::string>>{{"Silver Chain", "4", "45.50", "182.00"}}));
    screen.Click("Done");
  });
  wcsDialog sale("Sale");
  cart.Build(sale);
  sale.Add<wcsButton>("Done", [&sale] { sale.EndModal(wcsIDOK); });
  sale.ShowModal();
  // The refused "two" is the only message box the test raises.
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Cart");
  EXPECT_EQ(toolkit.Transcript()[0].text, "The quantity must be a whole number of at least 1.");
}

// What the driver cannot do is a failure of the test script, named plainly.
TEST(Grid, CellsRowsAndButtonsThatAreNotThereAreFailures) {
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  Cart cart;
  toolkit.ExpectDialog("Sale", [](HeadlessScreen& screen) {
    EXPECT_FALSE(screen.EditCell("Cart", "Gold Ring", "Price", "1.00"));
    EXPECT_FALSE(screen.PressRowButton("Cart", "Diamond", "+"));
    EXPECT_FALSE(screen.PressRowButton("Cart", "Gold Ring", "Void"));
    EXPECT_EQ(screen.CellText("Cart", "Gold Ring", "Discount"), "");
    // A grid that is not on screen reads as having no rows, besides being recorded as a failure.
    EXPECT_TRUE(screen.GridRows("Layaway").empty());
    screen.FindGrid("Cart")->SetEnabled(false);
    EXPECT_FALSE(screen.PressRowButton("Cart", "Gold Ring", "+"));
    screen.Click("Done");
  });
  wcsDialog sale("Sale");
  cart.Build(sale);
  sale.Add<wcsButton>("Done", [&sale] { sale.EndModal(wcsIDOK); });
  sale.ShowModal();
  wcsToolkit::SetCurrent(nullptr);
  // Every scripted action failed, so the ring's quantity is unchanged.
  EXPECT_EQ(cart.lines[0].quantity, 1);
  EXPECT_EQ(
      toolkit.Failures(),
      (std::vector<std::string>{"column \"Price\" of grid \"Cart\" takes no typing",
                                "grid \"Cart\" has no row showing \"Diamond\"",
                                "grid \"Cart\" has no row button \"Void\"",
                                "grid \"Cart\" has no column \"Discount\"",
                                "no grid \"Layaway\" is showing", "grid \"Cart\" is disabled"}));
}

TEST(Grid, TheProgramSetsCellsAndSelectsRows) {
  wcsGrid grid("Cart", {{"Item"}, {"Qty", true}});
  grid.SetRows({{"Gold Ring", "1"}, {"Watch"}});
  EXPECT_EQ(grid.Cell(1, 1), "");  // short rows are filled out
  EXPECT_EQ(grid.Cell(5, 0), "");
  grid.SetCell(1, 1, "3");
  EXPECT_EQ(grid.Rows()[1], (wcsGrid::Row{"Watch", "3"}));
  int selected = -1;
  grid.SetOnSelect([&](int row) { selected = row; });
  // SelectFromUser both records the selection and calls the select handler with the row.
  grid.SelectFromUser(1);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(grid.Selected(), 1);
  grid.SetRows({{"Bracelet", "1"}});
  // Replacing the rows clears the selection.
  EXPECT_EQ(grid.Selected(), -1);
  EXPECT_FALSE(grid.SetCellFromUser(0, 0, "Anklet"));  // the item column takes no typing
  EXPECT_TRUE(grid.SetCellFromUser(0, 1, "2"));        // without an edit command any text stands
  EXPECT_EQ(grid.Cell(0, 1), "2");
}

}  // namespace
