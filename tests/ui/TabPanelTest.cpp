/*
 * Tests wcsTabPanel inside a dialog. Only fields on the front page can be found or typed into, and
 * both the headless screen and the program switch pages by caption. The change handler does not
 * fire again when the page already in front is shown. A second test checks that asking the screen
 * for a tab that is missing is recorded as a toolkit failure.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/wcsTabPanel.h"
#include "ui/wcsWindow.h"

namespace {

class TabPanelTest : public HeadlessTest {};

TEST_F(TabPanelTest, OnlyTheFrontPageCanBeUsedAndTabsAreChosenByCaption) {
  int changes = 0;
  toolkit.ExpectDialog("Customer", [&](HeadlessScreen& screen) {
    EXPECT_NE(screen.FindField("First Name"), nullptr);
    EXPECT_EQ(screen.FindField("Card Number"), nullptr);
    EXPECT_TRUE(screen.ShowTab("Payment"));
    EXPECT_EQ(screen.FindField("First Name"), nullptr);
    screen.Type("Card Number", "4111");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(screen.ShowTab("Payment"));  // already in front: nothing happens
    EXPECT_EQ(changes, 1);
    screen.Click("OK");
  });
  wcsDialog dialog("Customer");
  auto* tabs = dialog.Add<wcsTabPanel>("Customer Details");
  tabs->AddPage("General")->Add<wcsTextField>("First Name");
  auto* card = tabs->AddPage("Payment")->Add<wcsTextField>("Card Number");
  tabs->SetOnChange([&] { ++changes; });
  dialog.Add<wcsButton>("OK", [&dialog] { dialog.EndModal(wcsIDOK); });
  EXPECT_EQ(tabs->CurrentCaption(), "General");
  dialog.ShowModal();
  // Current is the page index counted from zero, in the order the pages were added: General is 0,
  // Payment is 1.
  EXPECT_EQ(tabs->Current(), 1);
  EXPECT_EQ(card->Text(), "4111");
  // The program brings a page to the front by its caption too.
  EXPECT_TRUE(tabs->ShowPage("General"));
  // An unknown caption returns false and leaves General in front.
  EXPECT_FALSE(tabs->ShowPage("Notes"));
  EXPECT_EQ(tabs->CurrentCaption(), "General");
  // An index past the last page gives an empty caption rather than failing.
  EXPECT_EQ(tabs->PageCaption(7), "");
  EXPECT_EQ(tabs->Caption(), "Customer Details");
}

TEST(TabPanel, ATabThatIsNotThereIsAFailure) {
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  toolkit.ExpectDialog("Customer", [](HeadlessScreen& screen) {
    EXPECT_FALSE(screen.ShowTab("Notes"));
    screen.Click("OK");
  });
  wcsDialog dialog("Customer");
  // A panel with no caption still takes pages.
  dialog.Add<wcsTabPanel>()->AddPage("General");
  dialog.Add<wcsButton>("OK", [&dialog] { dialog.EndModal(wcsIDOK); });
  dialog.ShowModal();
  wcsToolkit::SetCurrent(nullptr);
  // The failure recorded when ShowTab could not find the tab.
  EXPECT_EQ(toolkit.Failures(), (std::vector<std::string>{"no tab \"Notes\" is showing"}));
}

}  // namespace
