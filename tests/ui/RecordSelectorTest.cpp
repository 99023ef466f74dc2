/*
 * Tests wcsRecordSelector. Rows are added with a key and their cells, a search box narrows the
 * rows shown, and Choose opens the dialog and writes the chosen row's key. Each test registers the
 * screen script before Choose runs it, then checks the returned flag and the key. The last test
 * also checks that clicking a disabled OK is recorded as a toolkit failure.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/wcsRecordSelector.h"

namespace {

// Keys C1 to C3. The search "ANN" matches both "Ann" and "Joanna", and "0102" matches only Bob's
// telephone.
void AddCustomers(wcsRecordSelector& selector) {
  selector.AddRow("C1", {"Ann", "Smith", "555-0101"});
  selector.AddRow("C2", {"Bob", "Jones", "555-0102"});
  selector.AddRow("C3", {"Joanna", "Lee", "555-0199"});
}

class RecordSelectorTest : public HeadlessTest {};

TEST_F(RecordSelectorTest, TheSearchNarrowsTheRowsAndTheChosenRowGivesItsKey) {
  toolkit.ExpectDialog("Select Customer", [](HeadlessScreen& screen) {
    EXPECT_EQ(screen.ListRows().size(), 3u);
    screen.Type("Search", "ANN");  // upper and lower case alike, anywhere in a cell
    EXPECT_EQ(screen.ListRows(), (std::vector<std::vector<std::string>>{
                                     {"Ann", "Smith", "555-0101"}, {"Joanna", "Lee", "555-0199"}}));
    screen.ChooseRecord("Joanna");
  });
  wcsRecordSelector selector("Select Customer", {"First Name", "Last Name", "Telephone"});
  AddCustomers(selector);
  std::string key;
  EXPECT_TRUE(selector.Choose(key));
  EXPECT_EQ(key, "C3");
}

TEST_F(RecordSelectorTest, EnterChoosesTheOneRowLeftAndADoubleClickChoosesARow) {
  toolkit.ExpectDialog("Select Customer", [](HeadlessScreen& screen) {
    // Only Bob's row is left, so Enter in the search box chooses it without a click on OK.
    screen.Type("Search", "0102");
    screen.PressEnter("Search");
  });
  wcsRecordSelector selector("Select Customer", {"First Name", "Last Name", "Telephone"});
  AddCustomers(selector);
  std::string key;
  EXPECT_TRUE(selector.Choose(key));
  EXPECT_EQ(key, "C2");

  toolkit.ExpectDialog("Select Customer",
                       [](HeadlessScreen& screen) { screen.PickRow("Smith", true); });
  wcsRecordSelector again("Select Customer", {"First Name", "Last Name", "Telephone"});
  AddCustomers(again);
  EXPECT_TRUE(again.Choose(key));
  EXPECT_EQ(key, "C1");
}

TEST(RecordSelector, CancelOrNothingChosenLeavesTheKey) {
  // Sets up its own toolkit and installs it, then detaches it before reading the failures it
  // recorded.
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  toolkit.ExpectDialog("Select Customer", [](HeadlessScreen& screen) {
    screen.Type("Search", "zz");
    EXPECT_TRUE(screen.ListRows().empty());
    screen.PressEnter("Search");  // nothing to choose: the dialog stays
    screen.Type("Search", "");
    // Click returns false on the disabled OK, and the toolkit records this as the failure checked
    // at the end.
    EXPECT_FALSE(screen.Click("OK"));  // no row picked yet
    screen.Click("Cancel");
  });
  wcsRecordSelector selector("Select Customer", {"First Name", "Last Name", "Telephone"});
  AddCustomers(selector);
  std::string key = "C9";
  EXPECT_FALSE(selector.Choose(key));
  wcsToolkit::SetCurrent(nullptr);
  // Choose returned false, so the caller's "C9" is left as it was.
  EXPECT_EQ(key, "C9");
  EXPECT_EQ(toolkit.Failures(), (std::vector<std::string>{"button \"OK\" is disabled"}));
}

}  // namespace
