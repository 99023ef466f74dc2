/*
 * Tests the headless toolkit that stands in for the window system. Message boxes are answered from
 * a queue and recorded in a transcript, and dialogs run the scripts queued for their titles, in
 * order. The script's screen reaches only widgets that are showing and enabled. Anything the
 * script did not plan for, or planned but never used, is collected as a failure or leftover for
 * the test to compare, instead of blocking.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/headless/HeadlessToolkit.h"
#include "ui/wcsWindow.h"

namespace {

class ToolkitTest : public HeadlessTest {};

TEST_F(ToolkitTest, MessagesAreRecordedAndAnsweredFromTheScript) {
  // The plain OK box takes no answer, so Yes goes to the Yes/No box and Cancel to the
  // Yes/No/Cancel box.
  toolkit.AnswerMessage(wcsIDYES);
  toolkit.AnswerMessage(wcsIDCANCEL);
  EXPECT_EQ(wcsMessageBox("Saved", "Order"), wcsIDOK);
  EXPECT_EQ(wcsMessageBox("Delete this row?", "Confirm Deletion", wcsMB_YESNO, wcsICON_QUESTION),
            wcsIDYES);
  EXPECT_EQ(wcsMessageBox("Save changes?", "Customer", wcsMB_YESNOCANCEL), wcsIDCANCEL);
  // The transcript keeps every box in order, the OK box included, with its title, text and icon.
  ASSERT_EQ(toolkit.Transcript().size(), 3u);
  EXPECT_EQ(toolkit.Transcript()[1].title, "Confirm Deletion");
  EXPECT_EQ(toolkit.Transcript()[1].text, "Delete this row?");
  EXPECT_EQ(toolkit.Transcript()[1].icon, wcsICON_QUESTION);
}

TEST_F(ToolkitTest, APromptIsFilledByItsLabels) {
  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    EXPECT_EQ(screen.FieldText("Old Password"), "");
    screen.Type("Old Password", "chief");
    screen.Type("New Password", "s3cret'");
    screen.Click("OK");
  });
  std::vector<wcsPromptField> fields{{"Old Password", "", true}, {"New Password", "", true}};
  ASSERT_TRUE(wcsPrompt("Change Password", fields));
  EXPECT_EQ(fields[0].value, "chief");
  EXPECT_EQ(fields[1].value, "s3cret'");

  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    screen.Type("Old Password", "typed but cancelled");
    screen.Click("Cancel");
  });
  EXPECT_FALSE(wcsPrompt("Change Password", fields));
  // Cancel leaves the values from the earlier prompt in place; the typed text never lands.
  EXPECT_EQ(fields[0].value, "chief");

  // Enter in a field confirms the prompt.
  toolkit.ExpectDialog("Find", [](HeadlessScreen& screen) {
    screen.Type("Telephone", "555");
    screen.PressEnter("Telephone");
  });
  std::vector<wcsPromptField> find{{"Telephone"}};
  EXPECT_TRUE(wcsPrompt("Find", find));
  EXPECT_EQ(find[0].value, "555");
}

TEST_F(ToolkitTest, NestedDialogsRunInOrder) {
  // Scripts are taken in the order they were queued, so the outer dialog's script comes before
  // that of the inner dialog it opens.
  toolkit.ExpectDialog("Outer", [](HeadlessScreen& screen) { screen.Click("Open"); });
  toolkit.ExpectDialog("Inner", [](HeadlessScreen& screen) { screen.Click("Done"); });
  wcsDialog outer("Outer");
  int innerResult = 0;
  outer.Add<wcsButton>("Open", [&] {
    wcsDialog inner("Inner");
    inner.Add<wcsButton>("Done", [&inner] { inner.EndModal(wcsIDOK); });
    // The inner dialog runs to its end inside the outer's button handler, and only then does that
    // handler close the outer with Yes.
    innerResult = inner.ShowModal(&outer);
    outer.EndModal(wcsIDYES);
  });
  EXPECT_EQ(outer.ShowModal(), wcsIDYES);
  EXPECT_EQ(innerResult, wcsIDOK);
  EXPECT_EQ(toolkit.DialogsShown(), (std::vector<std::string>{"Outer", "Inner"}));
}

TEST_F(ToolkitTest, OnlyShowingEnabledWidgetsCanBeUsed) {
  toolkit.ExpectDialog("Panels", [](HeadlessScreen& screen) {
    EXPECT_TRUE(screen.Shows("Page one"));
    EXPECT_FALSE(screen.Shows("Page two"));
    // Widgets on the page that is not showing cannot be found until Next switches pages.
    EXPECT_EQ(screen.FindButton("Hidden"), nullptr);
    screen.Click("Next");
    EXPECT_TRUE(screen.Shows("Page two"));
    EXPECT_NE(screen.FindButton("Hidden"), nullptr);
    // A disabled button is found, but its Click does nothing and returns false.
    EXPECT_EQ(screen.FindButton("Off")->Click(), false);
    screen.SetChecked("Print receipt", true);
    screen.Click("Close");
  });
  wcsDialog dialog("Panels");
  auto* stack = dialog.Add<wcsStackPanel>();
  auto* one = stack->Add<wcsPanel>(wcsLayout::kVertical, "one");
  one->Add<wcsLabel>("Page one");
  auto* two = stack->Add<wcsPanel>(wcsLayout::kVertical, "two");
  two->Add<wcsLabel>("Page two");
  two->Add<wcsButton>("Hidden");
  EXPECT_TRUE(stack->ShowPage("one"));
  // Asking for an unknown page fails and leaves the current page as it was.
  EXPECT_FALSE(stack->ShowPage("three"));
  EXPECT_EQ(stack->CurrentPage(), "one");
  dialog.Add<wcsButton>("Next", [stack] { stack->ShowPage("two"); });
  dialog.Add<wcsButton>("Off")->SetEnabled(false);
  auto* print = dialog.Add<wcsCheckBox>("Print receipt");
  dialog.Add<wcsButton>("Close", [&dialog] { dialog.EndModal(wcsIDOK); });
  EXPECT_EQ(dialog.ShowModal(), wcsIDOK);
  EXPECT_TRUE(print->IsChecked());
}

// A read-only field shows what the program puts there and takes no typing.
TEST(HeadlessToolkit, AReadOnlyFieldRefusesTyping) {
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  toolkit.ExpectDialog("Product", [](HeadlessScreen& screen) {
    // The field is found and reports itself read-only, but typing into it fails and is recorded.
    EXPECT_TRUE(screen.FindField("Current Inventory")->IsReadOnly());
    EXPECT_FALSE(screen.Type("Current Inventory", "99"));
    EXPECT_TRUE(screen.Type("Name", "Ring"));
    screen.Click("OK");
  });
  wcsDialog dialog("Product");
  auto* name = dialog.Add<wcsTextField>("Name");
  auto* stock = dialog.Add<wcsTextField>("Current Inventory", "4.00");
  stock->SetReadOnly(true);
  dialog.Add<wcsButton>("OK", [&dialog] { dialog.EndModal(wcsIDOK); });
  dialog.ShowModal();
  wcsToolkit::SetCurrent(nullptr);
  EXPECT_EQ(stock->Text(), "4.00");
  EXPECT_EQ(name->Text(), "Ring");
  // The program itself still sets the figure; a user edit never lands.
  stock->SetText("5.00");
  EXPECT_EQ(stock->Text(), "5.00");
  stock->SetTextFromUser("6.00");
  EXPECT_EQ(stock->Text(), "5.00");
  EXPECT_EQ(toolkit.Failures(),
            (std::vector<std::string>{"field \"Current Inventory\" is read-only"}));
}

TEST(HeadlessToolkit, DocumentsHandedToTheDesktopAreRecorded) {
  EXPECT_FALSE(wcsOpenDocument("/data/help.html"));  // no window system
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  EXPECT_TRUE(wcsOpenDocument("/data/VuDadezad.html"));
  toolkit.SetDocumentsOpen(false);
  // Once the toolkit is told documents do not open, the call fails but the path is still recorded.
  // An empty path fails and is not recorded, and neither case counts as a failure.
  EXPECT_FALSE(wcsOpenDocument("/data/quote.html"));
  EXPECT_FALSE(wcsOpenDocument(""));
  wcsToolkit::SetCurrent(nullptr);
  EXPECT_EQ(toolkit.DocumentsOpened(),
            (std::vector<std::string>{"/data/VuDadezad.html", "/data/quote.html"}));
  EXPECT_TRUE(toolkit.Failures().empty());
}

// Anything the script did not plan for fails the test instead of hanging.
TEST(HeadlessToolkit, UnexpectedThingsAreFailures) {
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  // An unscripted question is answered No and recorded as a failure instead of waiting for a user.
  EXPECT_EQ(wcsMessageBox("Really?", "Question", wcsMB_YESNO), wcsIDNO);
  wcsDialog surprise("Surprise");
  // An unscripted dialog is closed at once with Cancel.
  EXPECT_EQ(surprise.ShowModal(), wcsIDCANCEL);
  toolkit.ExpectDialog("Expected", nullptr);
  wcsDialog other("Other");
  // The script queued for "Expected" does not run for a dialog with another title; the mismatch is
  // recorded.
  other.ShowModal();
  toolkit.ExpectDialog("Left open", [](HeadlessScreen& screen) { screen.Click("Missing"); });
  wcsDialog open("Left open");
  // The script clicks a button that does not exist, so nothing ends the dialog; it is closed with
  // Cancel and reported as left open.
  EXPECT_EQ(open.ShowModal(), wcsIDCANCEL);
  toolkit.AnswerMessage(wcsIDOK);
  wcsMessageBox("Done", "Info");                   // an OK box needs no answer and takes none
  wcsMessageBox("Sure?", "Confirm", wcsMB_YESNO);  // OK does not fit a Yes/No question
  toolkit.AnswerMessage(wcsIDYES);
  wcsToolkit::SetCurrent(nullptr);
  EXPECT_EQ(toolkit.Failures(),
            (std::vector<std::string>{
                "unexpected question \"Question\": Really?", "unexpected dialog \"Surprise\"",
                "expected dialog \"Expected\" but \"Other\" was shown",
                "no button \"Missing\" is showing", "dialog \"Left open\" was left open",
                "answer 1 does not fit the box \"Confirm\": Sure?"}));
  // The Yes queued last was never asked for, so it is reported as a leftover, not a failure.
  EXPECT_EQ(toolkit.Leftovers(), (std::vector<std::string>{"unused message answer 6"}));
}

}  // namespace
