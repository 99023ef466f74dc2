// Opening and closing a cashier's shift on the shift screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "cash/App_CashTips.h"
#include "cash/App_CloseCashierShiftDialog.h"
#include "cash/App_StartCashierShiftDialog.h"
#include "cash/CurrencyDenominationsSetupDialog.h"
#include "cash/ShiftText.h"
#include "db/Backups.h"
#include "db/ReadOnlyCursor.h"
#include "model/CashTables.h"
#include "model/SettingsTables.h"
#include "printing/wcsPrinterRecordManager.h"
#include "support/HeadlessTest.h"
#include "support/ShopFixture.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// Builds on the shop fixture. It installs the headless toolkit as current, declares the shift,
// expense, denomination, employee, settings and tip tables, and saves employee mary with password
// pw as both the cashier and the logged-in employee.
class ShiftDialogsTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    wcsToolkit::SetCurrent(&toolkit);
    SetPrintersFile(folder.File("wcsPrinters.dat"));
    // Each record type is declared on the test database before any dialog reads or writes it.
    for (auto declare : {&record::Declare<Expense>, &record::Declare<CashierShift>,
                         &record::Declare<CurrencyDenominations>, &record::Declare<Employee>,
                         &record::Declare<BusinessSettings>, &record::Declare<CashTip>}) {
      declare(db);
    }
    Employee mary;
    mary.FirstName = "Mary";
    mary.LastName = "Fox";
    mary.UserName = "mary";
    mary.Password = "pw";
    mary.LocationNumber = "1";
    // Save returns 1 on success; otherwise message holds the reason.
    ASSERT_EQ(Employee::Save(db, mary, message), 1) << message;
    cashier = {"mary", mary.wcsuid};
    context.loggedInEmployeeId = mary.wcsuid;
  }
  void TearDown() override {
    // The toolkit is unset first. Then anything it recorded as a failure or left over, such as an
    // expected dialog that never came, fails the test.
    wcsToolkit::SetCurrent(nullptr);
    for (const std::string& failure : toolkit.Failures()) ADD_FAILURE() << failure;
    for (const std::string& leftover : toolkit.Leftovers()) ADD_FAILURE() << leftover;
  }
  // Queues the answer for the next "Cashier In..." prompt. It must be called before the click that
  // raises that prompt.
  void Password(const std::string& typed) {
    toolkit.ExpectDialog("Cashier In...", [typed](HeadlessScreen& prompt) {
      prompt.Type("Please enter password for user: mary", typed);
      prompt.Click("OK");
    });
  }
  // Each message shown, in order, as "title | text".
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& m : toolkit.Transcript()) said.push_back(m.title + " | " + m.text);
    return said;
  }
  // Opens a shift with five 20s in the drawer.
  void OpenShift() {
    // 5 × 20 gives a starting total of 100.
    App_StartCashierShiftDialog start(db, cashier);
    HeadlessScreen screen(toolkit, start);
    Password("pw");
    screen.Click("Login");
    screen.Type("20.0", "5");
    // Answers are queued before the click that raises the question.
    toolkit.AnswerMessage(wcsIDNO);  // no receipt
    screen.Click("Save");
    ASSERT_TRUE(start.IsEnded());
  }

  HeadlessToolkit toolkit;
  CashUser cashier;
};

TEST_F(ShiftDialogsTest, AShiftOpensWithItsCountedCashOnceAndPrintsIt) {
  {
    // The counts stay disabled until a login succeeds; a wrong password leaves them disabled.
    App_StartCashierShiftDialog start(db, cashier);
    HeadlessScreen screen(toolkit, start);
    // The counts wait for the password.
    EXPECT_FALSE(screen.FindField("20.0")->IsEnabled());
    Password("wrong");
    screen.Click("Login");
    EXPECT_EQ(Said().back(), "Invalid Credentials | Invalid username and/or password");
    EXPECT_FALSE(screen.FindField("20.0")->IsEnabled());
    Password("pw");
    screen.Click("Login");
    screen.Type("20.0", "5");
    screen.Type("0.25", "8");
    screen.Type("Other Denominations Total:", "1.50");
    EXPECT_TRUE(screen.Shows("100.00"));
    // Yes to the receipt question prints the opening count.
    toolkit.AnswerMessage(wcsIDYES);  // the receipt
    screen.Click("Save");
    EXPECT_TRUE(start.IsEnded());
  }
  EXPECT_EQ(Said().back(), "Print Report? | Would you like to print a receipt");
  // The start time is stored as 17 digits and the shift as not checked out. The 20s are
  // denomination 10 with count 5, and the 0.25 coins are denomination 4 with count 8. The other
  // amount is 1.5.
  EXPECT_EQ(Value("SELECT InDateTime||'/'||IsCheckedOut||'/'||InDenomination10||'/'||"
                  "InDenomination10Count||'/'||InDenomination4Count||'/'||InAdditionalAmount "
                  "FROM CashierShift"),
            "20260402103000000/N/20.0/5/8/1.5");
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  // 5 × 20 + 8 × 0.25 + 1.50 = 100 + 2 + 1.50 = 103.50, printed on the line after the "   Total:"
  // caption.
  const auto total = std::find(printed.begin(), printed.end(), "   Total:");
  ASSERT_NE(total, printed.end());
  EXPECT_EQ(*(total + 1), "103.50");
  // The heading follows the four date lines that open the receipt.
  EXPECT_EQ(printed[4], "STARTING CASH");
  EXPECT_NE(std::find(printed.begin(), printed.end(), "20.0"), printed.end());

  // Opened again: the shift that is open shows, and its count stays.
  App_StartCashierShiftDialog again(db, cashier);
  // Logging in again finds the open shift. Its counts show read-only, and saving does not add a
  // second row.
  HeadlessScreen screen(toolkit, again);
  Password("pw");
  screen.Click("Login");
  EXPECT_TRUE(screen.Shows("Shift started on: 04/02/2026 10:30:00"));
  EXPECT_EQ(screen.FieldText("20.0"), "5");
  EXPECT_FALSE(screen.FindField("20.0")->IsEnabled());
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Save");
  EXPECT_EQ(Value("SELECT count(*) FROM CashierShift"), "1");
}

TEST_F(ShiftDialogsTest, ClosingSetsTheCountedCashAgainstTheTakings) {
  OpenShift();
  clock.Set({2026, 4, 2, 11, 0, 0, 0});
  OrderHeader cash = Order(ann, {Line(ring, 1, 15)}, {Payment("Cash", 15)});
  ASSERT_EQ(Save(cash), 1) << message;
  OrderHeader card = Order(ann, {Line(ring, 1, 30)}, {Payment("CreditCard", 30, "XXXX1111")});
  ASSERT_EQ(Save(card), 1) << message;

  App_CloseCashierShiftDialog close(db, cashier);
  HeadlessScreen screen(toolkit, close);
  // As on the opening screen, the counts wait for the password.
  EXPECT_FALSE(screen.FindField("20.0")->IsEnabled());
  Password("pw");
  screen.Click("Login");
  // Should have is the starting 100 plus 15 in cash. The 30 on card is reported but not added.
  EXPECT_EQ(close.Figure("Starting Total:"), "100.00");
  EXPECT_EQ(close.Figure("Cash Payments:"), "15.00");
  EXPECT_EQ(close.Figure("Credit Card Payments:"), "30.00");
  EXPECT_EQ(close.Figure("SHOULD HAVE:"), "115.00");
  // 5 × 20 = 100 is 15 short of 115, so the figure is -15.00. Adding 4 × 5 makes 120, which is
  // over by 5. With 3 × 5 the count is 115, which is even. The caption follows the sign each time.
  struct Case {
    const char* twenties;
    const char* fives;
    const char* caption;
    const char* difference;
  } cases[] = {{"5", "", "Short:", "-15.00"},
               {"5", "4", "Over:", "5.00"},
               {"5", "3", "Over/Short:", "0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    screen.Type("20.0", c.twenties);
    screen.Type("5.00", c.fives);
    EXPECT_EQ(close.Figure(c.caption), c.difference);
  }
  // The card slips are counted beside the cash, not in it.
  screen.Type("Credit Cards Total:", "30");
  // Counted card slips of 30 leave the cash figure at 115 and the difference at 0.
  EXPECT_EQ(close.Figure("HAVE:"), "115.00");
  EXPECT_EQ(close.Figure("Credit Cards Counted:"), "30.00");
  EXPECT_EQ(close.Figure("Over/Short:"), "0.00");
  screen.Type("Note:", "Quiet morning");
  // The closed shift's database is backed up.
  std::vector<std::string> log;
  // Backups go to a folder under the test folder, and each made backup is reported through the log
  // callback. The file name joins the configured name with the clock time.
  backups::Configure({{folder.File("backups"), "VuDadezad", 30},
                      [&](const std::string& line) { log.push_back(line); },
                      {}});
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Close Shift");
  // Made behind the window: the shift is closed before it is done.
  backups::WaitForBackups();
  backups::Configure({});
  EXPECT_TRUE(close.IsEnded());
  const std::string backup = folder.File("backups/VuDadezad-20260402-110000.db");
  EXPECT_EQ(log, std::vector<std::string>{"Backup made (shift closed): " + backup});
  {
    // The copy already shows the shift checked out, so the backup is taken after the closed shift
    // is stored.
    wcsDatabase copy;
    ASSERT_EQ(copy.Open(backup, "", "", 0, "", "", 0), 1);
    ReadOnlyCursor closed(copy, "SELECT IsCheckedOut FROM CashierShift");
    ASSERT_TRUE(closed.Open() && closed.Next());
    EXPECT_EQ(closed.Get(size_t{0}), "Y");
  }
  EXPECT_EQ(Said().back(),
            "Are you sure you want to close this shift? | If you close the shift, "
            "you will not be able to modify this information again.");
  // The 5.00 count is stored as denomination 8, count 3, beside the cash and card takings and the
  // counted cards.
  EXPECT_EQ(Value("SELECT IsCheckedOut||'/'||OutDateTime||'/'||OutDenomination8Count||'/'||"
                  "OutCashPayments||'/'||OutCreditCardPayments||'/'||OutAmountCreditCards||'/'||"
                  "OutNote FROM CashierShift"),
            "Y/20260402110000000/3/15/30/30/Quiet morning");
  // Its figures are printed.
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  const auto line = std::find(printed.begin(), printed.end(), "Over/Short:");
  ASSERT_NE(line, printed.end());
  EXPECT_EQ(*(line + 1), "0.00");

  // Closed: there is no shift left to close.
  App_CloseCashierShiftDialog none(db, cashier);
  // Once the only shift is closed, logging in shows that none is open.
  HeadlessScreen other(toolkit, none);
  Password("pw");
  other.Click("Login");
  EXPECT_EQ(Said().back(), "Shift Closing | There is currently no shift started for user mary");
  other.Click("Cancel");
}

// What the cashier took is read again as the shift closes: a sale rung on
// another screen while the closing screen was open is in the stored and
// printed figures. A tip came in with its sale and is paid out of the drawer.
TEST_F(ShiftDialogsTest, ClosingCountsTheSalesRungWhileItWasOpenAndTheTips) {
  // 18 in cash pays a 15 sale plus a 3 tip for the cashier. The tip is taken out of the drawer, so
  // should have is 100 + 18 - 3.
  OpenShift();
  clock.Set({2026, 4, 2, 11, 0, 0, 0});
  OrderHeader tipped = Order(ann, {Line(ring, 1, 15)}, {Payment("Cash", 18)});
  tipped.GratuityAmount = 3;
  tipped.GratuityPaidToEmployeeNo = cashier.id;
  ASSERT_EQ(Save(tipped), 1) << message;

  App_CloseCashierShiftDialog close(db, cashier);
  HeadlessScreen screen(toolkit, close);
  Password("pw");
  screen.Click("Login");
  EXPECT_EQ(close.Figure("Cash Payments:"), "18.00");
  EXPECT_EQ(close.Figure("Tips:"), "3.00");
  EXPECT_EQ(close.Figure("SHOULD HAVE:"), "115.00");  // 100 + 18 - 3
  screen.Type("20.0", "5");
  screen.Type("5.00", "5");
  // 5 × 20 + 5 × 5 = 125 against 115, which is over by 10.
  EXPECT_EQ(close.Figure("Over:"), "10.00");

  clock.Set({2026, 4, 2, 11, 10, 0, 0});
  OrderHeader late = Order(ann, {Line(ring, 1, 10)}, {Payment("Cash", 10)});
  ASSERT_EQ(Save(late), 1) << message;
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Close Shift");
  ASSERT_TRUE(close.IsEnded());
  // The late 10 is read again on closing. Cash becomes 28, and should have becomes 100 + 28 - 3 =
  // 125, which matches the count exactly.
  EXPECT_EQ(close.Figure("Cash Payments:"), "28.00");
  EXPECT_EQ(close.Figure("SHOULD HAVE:"), "125.00");
  EXPECT_EQ(close.Figure("Over/Short:"), "0.00");
  EXPECT_EQ(Value("SELECT OutCashPayments||'/'||OutTips FROM CashierShift"), "28/3");
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  for (auto [caption, figure] :
       {std::pair{"Cash Payments:", "28.00"}, std::pair{"Tips:", "3.00"},
        std::pair{"SHOULD HAVE:", "125.00"}, std::pair{"Over/Short:", "0.00"}}) {
    const auto line = std::find(printed.begin(), printed.end(), caption);
    ASSERT_NE(line, printed.end()) << caption;
    EXPECT_EQ(*(line + 1), figure) << caption;
  }
}

}  // namespace

namespace {

TEST_F(ShiftDialogsTest, TheDenominationsAreNumbersSmallestFirst) {
  {
    // Defaults show with two decimals, except the tenth row, which shows one.
    CurrencyDenominationsSetupDialog dialog(db);
    HeadlessScreen screen(toolkit, dialog);
    // The defaults, the tenth written with one decimal.
    EXPECT_EQ(screen.FieldText("Denomination (1)"), "0.01");
    EXPECT_EQ(screen.FieldText("Denomination (10)"), "20.0");
    EXPECT_EQ(screen.FieldText("Denomination (12)"), "100.00");
    for (auto [row, typed] :
         {std::pair{"Denomination (3)", "ten"}, std::pair{"Denomination (3)", ""}}) {
      screen.Type(row, typed);
      screen.Click("Save");
      // Text and an empty field are both refused, and the message numbers the row.
      EXPECT_EQ(Said().back(), "Currency Denominations | Denomination 3 must be numeric");
      EXPECT_FALSE(dialog.IsEnded());
    }
    screen.Type("Denomination (3)", "0.10");
    screen.Type("Denomination (12)", "200.00");
    screen.Click("Save");
    EXPECT_TRUE(dialog.IsEnded());
  }
  // Values are stored as typed, so "20.0" keeps its one decimal.
  EXPECT_EQ(Value("SELECT Denomination10||'/'||Denomination12 FROM CurrencyDenominations"),
            "20.0/200.00");
  // The shift screens count in them.
  App_StartCashierShiftDialog start(db, cashier);
  // The start screen labels its count fields with the stored denominations, so the new 200.00
  // appears.
  HeadlessScreen screen(toolkit, start);
  EXPECT_NE(screen.FindField("200.00"), nullptr);
  screen.Click("Cancel");
}

}  // namespace

namespace {

TEST_F(ShiftDialogsTest, AnEmployeeReportsCashTipsAndTheyAreListedByDate) {
  // The administrator has no tips to report.
  {
    // A user with id "0" is not an employee and cannot report tips.
    App_CashTipsDialog tips(db, {"chief", "0"});
    HeadlessScreen screen(toolkit, tips);
    screen.Click("Report Cash Tip");
    EXPECT_EQ(Said().back(),
              "Report Cash Tips | You must be logged in with your employee credentials in order "
              "to report your cash tips");
    screen.Click("Close");
  }
  App_CashTipsDialog tips(db, cashier);
  HeadlessScreen screen(toolkit, tips);
  toolkit.ExpectDialog("Cash Tip Entry", [this](HeadlessScreen& entry) {
    // The entry date starts at today. An amount of 0.01 is refused as not set, and a cleared date
    // is refused too.
    EXPECT_EQ(entry.DateText("Reported Date:"), "20260402");  // today
    entry.Type("Amount:", "0.01");
    entry.Click("Save");
    EXPECT_EQ(Said().back(), "Cash Tip Entry | Amount is not set");
    entry.SetDate("Reported Date:", "");
    entry.Type("Amount:", "12.50");
    entry.Click("Save");
    EXPECT_EQ(Said().back(), "Cash Tip Entry | Reported date is not set");
    entry.SetDate("Reported Date:", "20260401");
    entry.Click("Save");
  });
  screen.Click("Report Cash Tip");
  // Each row lists the reporter, the tipped employee, the date and the amount. The test then
  // checks that both ids are the same employee.
  EXPECT_EQ(
      screen.ListRows("Reported Cash Tips"),
      (std::vector<std::vector<std::string>>{{"Mary Fox", "Mary Fox", "04/01/2026", "12.50"}}));
  EXPECT_EQ(Value("SELECT ReportedByID=TippedEmployeeID FROM CashTip"), "1");
  // Outside the dates: not listed.
  tips.Tips().SetRange("20260402", "20260430");
  EXPECT_TRUE(screen.ListRows("Reported Cash Tips").empty());
  tips.Tips().SetRange("20260401", "20260430");
  screen.Click("Print");
  // The printout heads with the spaced title and the range.
  EXPECT_EQ(toolkit.LastPrint()->Texts().front(), "C A S H   T I P S  -  04/01/2026-04/30/2026");
  // Delete with no row picked asks for a pick. With a row picked and Yes queued, it confirms and
  // removes it.
  screen.Click("Delete");
  EXPECT_EQ(Said().back(), "Report Cash Tips | Please select the cash tip you want to delete");
  screen.PickRow("12.50");
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Delete");
  EXPECT_EQ(Said().back(),
            "Confirm Deletion | Are you sure you want to delete the selected record?");
  EXPECT_TRUE(screen.ListRows("Reported Cash Tips").empty());
  screen.Click("Close");
}

}  // namespace

namespace {

TEST_F(ShiftDialogsTest, AnOpenShiftsCountIsCorrectedSeparatelyAndLogged) {
  OpenShift();
  std::vector<std::string> logged;
  // The third argument receives each correction line that is logged.
  App_StartCashierShiftDialog start(db, cashier,
                                    [&logged](const std::string& line) { logged.push_back(line); });
  HeadlessScreen screen(toolkit, start);
  // The correction button waits for the password.
  EXPECT_FALSE(screen.FindButton("Correct Count")->IsEnabled());
  Password("pw");
  screen.Click("Login");
  toolkit.ExpectDialog("Correct Count", [this](HeadlessScreen& prompt) {
    // A zero amount is refused, and so is a reason of only spaces.
    prompt.Type("Amount to add (negative to take away):", "0");
    prompt.Type("Reason:", "Miscounted");
    prompt.Click("OK");
    EXPECT_EQ(Said().back(), "Correct Count | The correction must be an amount other than 0");
    prompt.Type("Amount to add (negative to take away):", "-2.50");
    prompt.Type("Reason:", " ");
    prompt.Click("OK");
    EXPECT_EQ(Said().back(), "Correct Count | Please enter the reason");
    prompt.Type("Reason:", "A 5 was a 2.50 in coins");
    prompt.Click("OK");
  });
  screen.Click("Correct Count");
  // The correction adds -2.50 to the other amount, which was 0. The 20s count of 5 is left
  // untouched.
  EXPECT_EQ(Value("SELECT InDenomination10Count||'/'||InAdditionalAmount FROM CashierShift"),
            "5/-2.5");
  EXPECT_EQ(logged, std::vector<std::string>{"Opening count of the shift of mary started "
                                             "04/02/2026 10:30:00 corrected by -2.50: A 5 was a "
                                             "2.50 in coins"});
  screen.Click("Cancel");
}

}  // namespace

namespace {

// The opening receipt skips rows without a denomination; they count as 0.
TEST_F(ShiftDialogsTest, TheOpeningReceiptSkipsRowsWithoutADenomination) {
  // The second row has a count of 9 but no denomination, so it is skipped. The 1.00 row has no
  // count and prints as 0 and 0.00. That gives 0.25 × 4 = 1.00, 20 × 2 = 40.00, plus 0.50 other,
  // for a total of 41.50.
  CashCount count;
  count.denominations = {"0.25", "", "1.00", "", "", "", "", "", "", "", "", "20.0"};
  count.counts = {"4", "9", "", "", "", "", "", "", "", "", "", "2"};
  count.other = 0.5;
  ASSERT_TRUE(PrintOpeningCount(db, "20260402093000000", count, nullptr));
  const std::vector<std::string> printed = toolkit.LastPrint()->Texts();
  const auto header = std::find(printed.begin(), printed.end(), "Denomination");
  ASSERT_NE(header, printed.end());
  EXPECT_EQ(std::vector<std::string>(header, printed.end()),
            (std::vector<std::string>{"Denomination", "Count", "Amount", "0.25", "4", "1.00",
                                      "1.00", "0", "0.00", "20.0", "2", "40.00", "   Other Amount",
                                      "0.50", "   Total:", "41.50"}));
  // The receipt opens with the date and the start time, both taken from the 17-digit stamp.
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 4),
            (std::vector<std::string>{"Date:", "04/02/2026",
                                      "Shift Start Date/Time:", "04/02/2026 09:30:00"}));
}

}  // namespace
