/*
 * Drives the number pad through wcsAskNumber with scripted key clicks and typing. The tests check
 * the figure each key sequence builds, that Cancel leaves the caller's string as it was, and that
 * every button in the pad passes the touch-size check. Each dialog script is registered before
 * wcsAskNumber opens the dialog that runs it.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/wcsNumberPad.h"

namespace {

class NumberPadTest : public HeadlessTest {};

TEST_F(NumberPadTest, KeysBuildTheFigure) {
  const struct {
    const char* shown;
    std::vector<std::string> keys;
    const char* typed;
  } kCases[] = {
      {"", {"1", "2", ".", "5", "0"}, "12.50"},
      {"1", {"3"}, "3"},  // the first key replaces the figure shown
      {"1", {"<-", "3"}, "3"},
      {"12", {"<-"}, "1"},
      {"", {".", "5"}, "0.5"},
      {"", {"1", ".", ".", "2", "."}, "1.2"},
      {"", {"0", "0", "7"}, "7"},
      {"", {"00"}, "0"},
      {"", {"5", "00"}, "500"},
      {"99", {"Clear", "4"}, "4"},
      {"", {"<-", "Clear"}, ""},
  };
  for (const auto& c : kCases) {
    // Registered again for every case, because each wcsAskNumber call opens a fresh "Quantity"
    // dialog.
    toolkit.ExpectDialog("Quantity", [&](HeadlessScreen& screen) {
      for (const std::string& key : c.keys) screen.Click(key);
      screen.Click("OK");
    });
    std::string value = c.shown;
    EXPECT_TRUE(wcsAskNumber("Quantity", "Quantity", value));
    EXPECT_EQ(value, c.typed) << c.shown << " then " << c.keys.size() << " keys";
  }
}

TEST_F(NumberPadTest, TheKeyboardTypesANumberAndCancelKeepsTheOldFigure) {
  toolkit.ExpectDialog("Price", [](HeadlessScreen& screen) {
    // Typing is filtered: "1,299.9.5x" loses the comma, the second point and the letter, which
    // gives "1299.95".
    screen.Type("Unit Price", "1,299.9.5x");
    EXPECT_EQ(screen.FieldText("Unit Price"), "1299.95");
    screen.PressEnter("Unit Price");
  });
  std::string price = "0.00";
  EXPECT_TRUE(wcsAskNumber("Price", "Unit Price", price));
  EXPECT_EQ(price, "1299.95");

  toolkit.ExpectDialog("Price", [](HeadlessScreen& screen) {
    screen.Click("9");
    screen.Click("Cancel");
  });
  // Cancel makes wcsAskNumber return false and keeps price at "1299.95" rather than the clicked
  // "9".
  EXPECT_FALSE(wcsAskNumber("Price", "Unit Price", price));
  EXPECT_EQ(price, "1299.95");
}

TEST(NumberPad, EveryKeyIsBigEnoughForAFinger) {
  wcsNumberPad pad("Amount", "Amount Tendered");
  int keys = 0;
  // A std::function rather than a plain lambda, so that the visitor can call itself for each child
  // component.
  std::function<void(wcsComponent&)> visit = [&](wcsComponent& c) {
    if (c.Kind() == wcsKind::kButton) {
      ++keys;
      EXPECT_TRUE(c.IsTouchSize()) << c.Caption();
    }
    for (auto& child : c.Children()) visit(*child);
  };
  visit(pad);
  EXPECT_EQ(keys, 16);  // 0-9, 00, ., <-, Clear, OK, Cancel
}

}  // namespace
