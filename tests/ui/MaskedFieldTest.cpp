/*
 * Checks wcsInputMask against the shared table of mask cases, then checks masked fields inside a
 * headless dialog. The table test runs every case through Apply, Shown, FromShown and IsComplete.
 * For complete cases it also checks that applying the read text gives the same text back. The
 * dialog test registers its screen script before ShowModal, so the typing happens while the dialog
 * is open, and the fields are read after it closes.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/InputMaskCases.h"
#include "ui/wcsWindow.h"

namespace {

TEST(InputMask, TypingKeepsWhatTheMaskTakesAndReadsAsItShows) {
  for (const InputMaskCase& c : kInputMaskCases) {
    wcsInputMask mask(c.mask);
    EXPECT_EQ(mask.Apply(c.typed), c.text) << c.mask << " <- " << c.typed;
    EXPECT_EQ(mask.Shown(c.typed), c.shown) << c.mask << " <- " << c.typed;
    EXPECT_EQ(mask.FromShown(c.shown), c.text) << c.mask << " <- " << c.shown;
    EXPECT_EQ(mask.IsComplete(c.typed), c.complete) << c.mask << " <- " << c.typed;
    // A filled-in text, as the program sets it, types back to the same.
    if (c.complete) {
      // Round trip: for "(###) ###-####" the read text "(555) 123-4567" goes through Apply
      // unchanged, because the literals already sit where the mask puts them.
      EXPECT_EQ(mask.Apply(c.text), c.text) << c.mask << " <- " << c.text;
    }
  }
}

TEST(InputMask, NothingTypedReadsEmptyAndRequiredPlacesMustBeFilled) {
  wcsInputMask date("99/99/9999");
  EXPECT_EQ(date.Apply(""), "");
  // "xx" holds nothing a "9" place takes, so nothing is kept and the text reads empty, not as
  // literals alone.
  EXPECT_EQ(date.Apply("xx"), "");
  EXPECT_EQ(date.Shown(""), "  /  /    ");
  EXPECT_EQ(date.FromShown("  /  /    "), "");
  // Every "9" place must be filled to be acceptable: "1225" fills four of the eight places and
  // leaves the year empty.
  EXPECT_FALSE(date.IsAcceptable("1225"));
  EXPECT_TRUE(date.IsAcceptable("12252024"));
  EXPECT_TRUE(wcsInputMask("##/##").IsAcceptable(""));  // "#" may stay empty
  // A default mask passes text through unchanged and counts even empty text as complete.
  EXPECT_EQ(wcsInputMask().Apply("anything"), "anything");
  EXPECT_TRUE(wcsInputMask().IsComplete(""));
}

class MaskedFieldTest : public HeadlessTest {};

TEST_F(MaskedFieldTest, AFieldTypedIntoHeadlessReadsAsTheMaskShowsIt) {
  toolkit.ExpectDialog("Customer", [](HeadlessScreen& screen) {
    // The starting "5550100000" given to Add is already shown through the mask before anything is
    // typed.
    EXPECT_EQ(screen.FieldText("Telephone"), "(555) 010-0000");
    screen.Type("Telephone", "555.867.5309");
    screen.Type("Date of Birth", "7/4/1976");
    EXPECT_EQ(screen.FieldText("Telephone"), "(555) 867-5309");
    EXPECT_EQ(screen.FieldText("Date of Birth"), "7/4/1976");
    screen.Click("OK");
  });
  wcsDialog dialog("Customer");
  auto* phone = dialog.Add<wcsMaskedField>("Telephone", "(###) ###-####", "5550100000");
  auto* birth = dialog.Add<wcsMaskedField>("Date of Birth", "##/##/####");
  int changes = 0;
  phone->SetOnChange([&] { ++changes; });
  dialog.Add<wcsButton>("OK", [&dialog] { dialog.EndModal(wcsIDOK); });
  EXPECT_EQ(dialog.ShowModal(), wcsIDOK);
  EXPECT_EQ(phone->Text(), "(555) 867-5309");
  EXPECT_TRUE(phone->IsComplete());
  // Typing twelve characters into the field gives one change notification, not one per character.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(birth->Text(), "7/4/1976");
  // "7/4/1976" leaves the second month and day places empty, so the field reads as typed but is
  // not complete.
  EXPECT_FALSE(birth->IsComplete());
  // The program's own text goes through the mask as well.
  birth->SetText("07041976");
  EXPECT_EQ(birth->Text(), "07/04/1976");
  EXPECT_TRUE(birth->IsComplete());
  // A mask set later reshapes the text already there.
  wcsTextField zip("Zip Code", "12345abcd6789");
  zip.SetInputMask("99999-9999");
  EXPECT_EQ(zip.Text(), "12345-6789");
}

}  // namespace
