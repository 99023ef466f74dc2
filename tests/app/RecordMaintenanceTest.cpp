#include <gtest/gtest.h>

#include "app/ProgramScreens.h"
#include "app/wcsApplication.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/PeopleTables.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "screens/RecordMaintenanceDialog.h"
#include "support/HeadlessTest.h"
#include "support/TemplateDatabase.h"

namespace {

// A small entity of the tests' own, with one column of every kind.
struct Gadget {
  std::string wcsuid, NativeID;
  std::string Name;
  std::string IsFragile = "N";
  double Price = 0;
  int Shelf = 0;
  std::string Colour;
  std::string FloorLayoutItemID;

  static const TableDescriptor<Gadget>& Descriptor() {
    static const TableDescriptor<Gadget> d = [] {
      TableDescriptor<Gadget> t;
      t.table = "Gadget";
      t.deletion = Deletion::kSoft;
      t.Varchar("Name", 40, &Gadget::Name)
          .Varchar("IsFragile", 1, &Gadget::IsFragile)
          .Decimal("Price", &Gadget::Price)
          .Decimal("Shelf", &Gadget::Shelf)
          .NotNegative()
          .Varchar("Colour", 10, &Gadget::Colour)
          .Varchar("FloorLayoutItemID", 40, &Gadget::FloorLayoutItemID)
          .References("FloorLayoutItem");
      t.validate = [](wcsDatabase&, const Gadget& g, std::string& message) {
        if (g.Name.empty()) {
          message = "Name is not set";
          return false;
        }
        return true;
      };
      return t;
    }();
    return d;
  }
};

// A stock count kept beside a name: the count is a running figure.
struct Tally {
  std::string wcsuid, NativeID;
  std::string Name;
  double OnHand = 0;

  static const TableDescriptor<Tally>& Descriptor() {
    static const TableDescriptor<Tally> d = [] {
      TableDescriptor<Tally> t;
      t.table = "Tally";
      t.deletion = Deletion::kSoft;
      t.Varchar("Name", 40, &Tally::Name).Decimal("OnHand", &Tally::OnHand).Counter();
      return t;
    }();
    return d;
  }
};

// A visit with a value of every checked kind.
struct Visit {
  std::string wcsuid, NativeID;
  std::string Name, Day, At, OpensHour, OpensMinute, Margin, Colour, Email;

  static const TableDescriptor<Visit>& Descriptor() {
    static const TableDescriptor<Visit> d = [] {
      TableDescriptor<Visit> t;
      t.table = "Visit";
      t.deletion = Deletion::kSoft;
      t.Varchar("Name", 40, &Visit::Name)
          .Varchar("Day", 10, &Visit::Day)
          .Holds(ValueKind::kDate)
          .Varchar("At", 5, &Visit::At)
          .Holds(ValueKind::kTime)
          .Varchar("OpensHour", 3, &Visit::OpensHour)
          .Holds(ValueKind::kHour)
          .Varchar("OpensMinute", 3, &Visit::OpensMinute)
          .Holds(ValueKind::kMinute)
          .Varchar("Margin", 5, &Visit::Margin)
          .Holds(ValueKind::kPercent)
          .Varchar("Colour", 15, &Visit::Colour)
          .Holds(ValueKind::kColour)
          .Varchar("Email", 60, &Visit::Email)
          .Holds(ValueKind::kEmail);
      return t;
    }();
    return d;
  }
};

// The captions of the form's fields, top to bottom.
std::vector<std::string> FormCaptions(HeadlessScreen& screen) {
  std::vector<std::string> captions;
  wcsComponent* form = screen.Root().FindByName("Form");
  if (!form) return captions;
  for (const auto& child : form->Children()) captions.push_back(child->Caption());
  return captions;
}

class RecordMaintenanceTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(testsupport::OpenUpgraded(
        db, folder.File("shop.db")));  // brings the floor layout to refer to
    record::Declare<Gadget>(db);
    record::Declare<Tally>(db);
    record::Declare<Visit>(db);
  }
  MaintenanceScreen Screen() {
    MaintenanceScreen screen;
    screen.title = "Gadgets";
    screen.recordName = "Gadget";
    screen.listColumns = {"Name", "Price", "FloorLayoutItemID"};
    screen.searchColumn = "Name";
    screen.fields = {{"Colour", "", FieldKind::kChoice, {"Red", "Blue"}, ""}};
    return screen;
  }

  // Opens the screen, names a new row, types into one field and saves,
  // then closes; a refused value stays in its field and is dropped at the
  // close's question.
  template <class T>
  void TypeAndSave(const MaintenanceScreen& shown, const std::string& name, const char* field,
                   const char* typed, bool refused) {
    toolkit.ExpectDialog(shown.title, [&](HeadlessScreen& screen) {
      screen.Type("Name", name);
      screen.Type(field, typed);
      screen.Click("Save");
      if (refused) {
        EXPECT_EQ(screen.FieldText(field), typed);
      }
      screen.Click("Close");
    });
    if (refused) toolkit.AnswerMessage(wcsIDNO);
    ShowMaintenance<T>(db, shown);
  }

  TempFolder folder;
  FixedClock clock{{2026, 12, 12, 11, 0, 0, 0}};
  wcsDatabase db;
};

// Find keeps what is being typed, and a reference to a row no longer offered
// survives a save.
TEST_F(RecordMaintenanceTest, EditsAndReferencesSurviveFindAndSave) {
  FloorLayoutItem bar;
  ASSERT_EQ(FloorLayoutItem::LoadByActionName(db, bar, "9"), 1);
  Gadget g;
  g.Name = "Tray";
  g.FloorLayoutItemID = bar.wcsuid;
  std::string message;
  ASSERT_EQ(record::Save(db, g, message), 1);
  ASSERT_EQ(record::Delete<FloorLayoutItem>(db, bar.wcsuid), 1);  // soft: no longer offered
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    screen.PickRow("Tray");
    screen.Type("Name", "Silver tray");
    screen.Click("Find");
    EXPECT_EQ(screen.FieldText("Name"), "Silver tray");
    screen.Click("Save");
    screen.Click("Close");
  });
  ShowMaintenance<Gadget>(db, Screen());
  Gadget saved;
  ASSERT_EQ(record::LoadByWcsuid(db, saved, g.wcsuid), 1);
  EXPECT_EQ(saved.Name, "Silver tray");
  EXPECT_EQ(saved.FloorLayoutItemID, bar.wcsuid);
}

// The list puts numbers in the order of their values, not of their digits.
TEST_F(RecordMaintenanceTest, TheListSortsNumbersAsNumbers) {
  for (const char* name : {"100", "11", "2", "10", "1", "Tray 10", "Tray 9"}) {
    Gadget g;
    g.Name = name;
    std::string message;
    ASSERT_EQ(record::Save(db, g, message), 1) << message;
  }
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    std::vector<std::string> names;
    for (const auto& row : screen.ListRows()) names.push_back(row[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "10", "11", "100", "Tray 9", "Tray 10"}));
    screen.Type("Search", "1");
    screen.Click("Find");
    names.clear();
    for (const auto& row : screen.ListRows()) names.push_back(row[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "10", "11", "100", "Tray 10"}));
    screen.Click("Close");
  });
  ShowMaintenance<Gadget>(db, Screen());
}

TEST_F(RecordMaintenanceTest, LabelsFromColumnNames) {
  struct Case {
    const char* column;
    const char* label;
  } cases[] = {{"FirstName", "First Name"},
               {"SMSCarrierID", "SMS Carrier"},
               {"IsServiceProduct", "Is Service Product"},
               {"CustomField1Label", "Custom Field 1 Label"},
               {"VATIncluded", "VAT Included"},
               {"Sku", "SKU"},
               {"DateOfBirth", "Date of Birth"},
               {"ShipToAddressLine1", "Ship to Address Line 1"},
               {"ContactEmail", "Contact E-mail"},
               {"companyname", "Company Name"},
               {"address2", "Address Line 2"}};
  for (const Case& c : cases) EXPECT_EQ(LabelForColumn(c.column), c.label);
}

// A second window (or another till) saved the row after this screen loaded
// it: the save is refused instead of putting the old values back, and the
// stored row is loaded on request.
TEST_F(RecordMaintenanceTest, ASaveOverAnotherWindowsChangeIsRefusedAndOffersTheStoredRow) {
  Gadget g;
  g.Name = "Tray";
  g.Price = 5;
  std::string message;
  ASSERT_EQ(record::Save(db, g, message), 1);
  wcsDatabase other;
  ASSERT_EQ(other.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
  toolkit.ExpectDialog("Gadgets", [&](HeadlessScreen& screen) {
    screen.PickRow("Tray");
    // Meanwhile the other window changes the price.
    clock.Advance(1500);
    Gadget theirs;
    ASSERT_EQ(record::LoadByWcsuid(other, theirs, g.wcsuid), 1);
    theirs.Price = 99;
    std::string saved;
    ASSERT_EQ(record::Save(other, theirs, saved), 1) << saved;
    // This screen changes the name only: refused, the edit kept.
    screen.Type("Name", "Silver tray");
    screen.Click("Save");
    EXPECT_EQ(screen.FieldText("Name"), "Silver tray");
    EXPECT_EQ(screen.FieldText("Price"), "5.00");
    // Asked again, the stored row comes in.
    screen.Click("Save");
    EXPECT_EQ(screen.FieldText("Name"), "Tray");
    EXPECT_EQ(screen.FieldText("Price"), "99.00");
    // Saved now, over the values it shows.
    screen.Type("Name", "Silver tray");
    screen.Click("Save");
    EXPECT_TRUE(screen.Shows("Gadget saved"));
    screen.Click("Close");
  });
  toolkit.AnswerMessage(wcsIDNO);
  toolkit.AnswerMessage(wcsIDYES);
  ShowMaintenance<Gadget>(db, Screen());
  const std::string refusal =
      "Gadget | This record was changed on another till since you opened it.\nNothing was saved. "
      "Load the stored Gadget now? Your changes on this screen will be lost.";
  EXPECT_EQ(Texts(), (std::vector<std::string>{refusal, refusal}));
  Gadget stored;
  ASSERT_EQ(record::LoadByWcsuid(db, stored, g.wcsuid), 1);
  EXPECT_EQ(stored.Name, "Silver tray");
  EXPECT_DOUBLE_EQ(stored.Price, 99);
}

TEST_F(RecordMaintenanceTest, AManagerAddsEditsAndDeletesRows) {
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    // A new row with the record's own validation first.
    screen.Click("Save");
    screen.Type("Name", "Clasp 'Deluxe'");
    screen.Type("Price", "12.5");
    screen.Type("Shelf", "3");
    screen.SetChecked("Is Fragile", true);
    screen.Choose("Colour", "Blue");
    screen.Choose("Floor Layout Item", "7");
    screen.Click("Save");
    EXPECT_TRUE(screen.Shows("Gadget saved"));
    EXPECT_EQ(screen.FieldText("Price"), "12.50");
    screen.Click("New");
    screen.Type("Name", "Chain");
    screen.Click("Save");
    // A reference shows the name of the row it points at.
    EXPECT_EQ(screen.ListRows(), (std::vector<std::vector<std::string>>{
                                     {"Chain", "0.00", ""}, {"Clasp 'Deluxe'", "12.50", "7"}}));
    // Search narrows the list; picking a row loads it into the form.
    screen.Type("Search", "clasp");
    screen.Click("Find");
    EXPECT_EQ(screen.ListRows().size(), 1u);
    screen.PickRow("Clasp 'Deluxe'");
    EXPECT_EQ(screen.FieldText("Name"), "Clasp 'Deluxe'");
    EXPECT_EQ(screen.ChosenText("Colour"), "Blue");
    EXPECT_EQ(screen.ChosenText("Floor Layout Item"), "7");
    // Deleting asks first.
    screen.Click("Delete");
    screen.Click("Delete");
    EXPECT_TRUE(screen.Shows("Gadget deleted"));
    screen.Type("Search", "");
    screen.Click("Find");
    EXPECT_EQ(screen.ListRows(), (std::vector<std::vector<std::string>>{{"Chain", "0.00", ""}}));
    screen.Click("Close");
  });
  toolkit.AnswerMessage(wcsIDNO);
  toolkit.AnswerMessage(wcsIDYES);
  ShowMaintenance<Gadget>(db, Screen());

  ASSERT_EQ(toolkit.Transcript().size(), 3u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Gadget");
  EXPECT_EQ(toolkit.Transcript()[0].text, "Name is not set");
  EXPECT_EQ(toolkit.Transcript()[1].title, "Confirm Deletion");
  EXPECT_EQ(toolkit.Transcript()[1].text, "Are you sure you want to delete this Gadget?");

  // What the form saved, as stored.
  auto all = record::LoadAll<Gadget>(db, {{"isActive", "N"}});
  ASSERT_EQ(all.size(), 1u);
  const Gadget& g = all[0];
  EXPECT_EQ(g.Name, "Clasp 'Deluxe'");
  EXPECT_DOUBLE_EQ(g.Price, 12.5);
  EXPECT_EQ(g.Shelf, 3);
  EXPECT_EQ(g.IsFragile, "Y");
  EXPECT_EQ(g.Colour, "Blue");
  FloorLayoutItem table7;
  ASSERT_EQ(FloorLayoutItem::LoadByActionName(db, table7, "7"), 1);
  EXPECT_EQ(g.FloorLayoutItemID, table7.wcsuid);
}

// A figure is stored as typed (thousands separators in their places) or
// refused with a message that names the field, and then nothing is saved.
TEST_F(RecordMaintenanceTest, TypedFiguresAreStoredAsTypedOrRefused) {
  struct Case {
    const char* field;
    const char* typed;
    const char* refusal;  // empty: saved
    double stored;
  };
  const Case cases[] = {
      {"Price", "1,000.00", "", 1000},
      {"Price", " 12.5 ", "", 12.5},
      {"Price", "-2.5", "", -2.5},  // a price may be negative (a coupon)
      {"Price", "", "", 0},
      {"Price", "12,50", "Price must be a number"},
      {"Price", "abc", "Price must be a number"},
      {"Price", "$50", "Price must be a number"},
      {"Price", "1e3", "Price must be a number"},
      {"Price", "99999999999999999999999999999999", "Price is too large"},
      {"Price", "1,000,000,000,000", "Price is too large"},
      {"Shelf", "1,200", "", 1200},
      {"Shelf", "2.5", "Shelf must be a whole number"},
      {"Shelf", "-1", "Shelf cannot be negative"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- \"" + c.typed + "\"");
    const std::string name = "Gadget " + std::to_string(++n);
    const size_t shown = toolkit.Transcript().size();
    // A refused figure stays in the field for the user to mend; closing
    // after it asks about the unsaved figure, which is dropped.
    TypeAndSave<Gadget>(Screen(), name, c.field, c.typed, *c.refusal);
    std::vector<Gadget> saved = record::LoadAll<Gadget>(db, {{"Name", name}});
    if (*c.refusal) {
      ASSERT_EQ(toolkit.Transcript().size(), shown + 2);
      EXPECT_EQ(toolkit.Transcript()[shown].title, "Gadget");
      EXPECT_EQ(toolkit.Transcript()[shown].text, c.refusal);
      EXPECT_EQ(toolkit.Transcript().back().title, "Confirm Save?");
      EXPECT_TRUE(saved.empty());
    } else {
      EXPECT_EQ(toolkit.Transcript().size(), shown);
      ASSERT_EQ(saved.size(), 1u);
      EXPECT_DOUBLE_EQ(std::string(c.field) == "Price" ? saved[0].Price : saved[0].Shelf, c.stored);
    }
  }
}

// A category that live products use is not deleted; the message says how
// many rows of which tables use it. Once they are gone it can go.
TEST_F(RecordMaintenanceTest, ARowInUseIsNotDeleted) {
  Category rings;
  rings.Name = "Rings";
  std::string message;
  ASSERT_EQ(record::Save(db, rings, message), 1) << message;
  std::vector<std::string> products;
  for (const char* sku : {"R1", "R2", "R3"}) {
    Product p;
    p.Sku = sku;
    p.Name = sku;
    p.CategoryID = rings.wcsuid;
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
    products.push_back(p.wcsuid);
  }
  // Products are never deleted, only deactivated; a deactivated one does not count.
  auto deactivate = [&](const std::string& key) {
    return db.ExecuteSQL("UPDATE Product SET isactive='N' WHERE wcsuid=" + sql::Quote(key));
  };
  ASSERT_EQ(deactivate(products[2]), 1);
  Modifier engraving;
  engraving.Name = "Engraving";
  engraving.CategoryID = rings.wcsuid;
  ASSERT_EQ(record::Save(db, engraving, message), 1) << message;

  MaintenanceScreen screen;
  screen.title = "Categories";
  screen.recordName = "Category";
  screen.listColumns = {"Name"};
  screen.searchColumn = "Name";
  auto tryDelete = [&] {
    toolkit.ExpectDialog("Categories", [](HeadlessScreen& s) {
      s.PickRow("Rings");
      s.Click("Delete");
      s.Click("Close");
    });
    ShowMaintenance<Category>(db, screen);
  };
  tryDelete();
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Category");
  EXPECT_EQ(toolkit.Transcript()[0].text,
            "This Category cannot be deleted: 2 Product rows and 1 Modifier row use it.");
  ASSERT_EQ(record::Delete<Modifier>(db, engraving.wcsuid), 1);
  ASSERT_EQ(deactivate(products[1]), 1);
  tryDelete();
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[1].text,
            "This Category cannot be deleted: 1 Product row uses it.");
  ASSERT_EQ(deactivate(products[0]), 1);
  toolkit.AnswerMessage(wcsIDYES);
  tryDelete();
  ASSERT_EQ(toolkit.Transcript().size(), 3u);
  EXPECT_EQ(toolkit.Transcript()[2].title, "Confirm Deletion");
  EXPECT_EQ(record::LoadAll<Category>(db).size(), 0u);
}

// Closing, or pressing Escape, with unsaved changes asks first: yes saves and
// closes (or stays when the save is refused), no drops them, cancel stays.
TEST_F(RecordMaintenanceTest, ClosingWithUnsavedChangesAsksFirst) {
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    EXPECT_TRUE(screen.PressEscape());  // nothing changed: no question
  });
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    screen.Type("Name", "Bangle");
    EXPECT_FALSE(screen.PressEscape());  // cancel: still open, still typed
    EXPECT_EQ(screen.FieldText("Name"), "Bangle");
    screen.Click("Close");  // yes: saved, closed
  });
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    screen.PickRow("Bangle");
    screen.Type("Name", "");
    screen.Click("Close");  // yes, but the save is refused: stays open
    screen.Type("Name", "Cuff");
    EXPECT_TRUE(screen.PressEscape());  // no: dropped
  });
  toolkit.AnswerMessage(wcsIDCANCEL);
  toolkit.AnswerMessage(wcsIDYES);
  toolkit.AnswerMessage(wcsIDYES);
  toolkit.AnswerMessage(wcsIDNO);
  for (int i = 0; i < 3; ++i) ShowMaintenance<Gadget>(db, Screen());
  const auto& shown = toolkit.Transcript();
  ASSERT_EQ(shown.size(), 5u);
  for (size_t i : {0u, 1u, 2u, 4u}) {
    EXPECT_EQ(shown[i].title, "Confirm Save?");
    EXPECT_EQ(shown[i].text, "Save changes?");
  }
  EXPECT_EQ(shown[3].title, "Gadget");
  EXPECT_EQ(shown[3].text, "Name is not set");
  auto all = record::LoadAll<Gadget>(db);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].Name, "Bangle");
}

// Tables that keep every row offer Deactivate: the row leaves the list and
// stays in the table. Deactivating a customer needs "Delete Customers".
TEST_F(RecordMaintenanceTest, RowsThatAreKeptAreDeactivated) {
  Customer ann;
  ann.FirstName = "Ann";
  ann.LastName = "Lee";
  std::string message;
  ASSERT_EQ(Customer::Save(db, ann, message), 1) << message;
  Employee clerk;
  clerk.wcsuid = "E1";
  clerk.IsAdministrator = "N";
  CurrentLogin& login = wcsApplication::Instance().Login();
  login.loggedIn = true;
  login.employee = clerk;
  auto deactivateAnn = [&] {
    toolkit.ExpectDialog("Customers", [](HeadlessScreen& screen) {
      EXPECT_EQ(screen.FindButton("Delete"), nullptr);
      screen.PickRow("Lee");
      screen.Click("Deactivate");
      screen.Click("Close");
    });
    OpenCustomerScreen(db, nullptr, "");
  };
  deactivateAnn();  // a clerk without the permission
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Access Denied");
  EXPECT_EQ(toolkit.Transcript()[0].text, "You do not have permission to delete customers.");
  login.employee.IsAdministrator = "Y";
  toolkit.AnswerMessage(wcsIDYES);
  deactivateAnn();
  login = CurrentLogin{};
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[1].title, "Confirm Deactivation");
  EXPECT_EQ(toolkit.Transcript()[1].text, "Are you sure you want to deactivate this Customer?");
  Customer stored;
  EXPECT_EQ(record::LoadByWcsuid(db, stored, ann.wcsuid), 0);                // no longer live
  EXPECT_EQ(record::LoadAll<Customer>(db, {{"isActive", "N"}}).size(), 1u);  // kept
  toolkit.ExpectDialog("Customers", [](HeadlessScreen& screen) {
    EXPECT_TRUE(screen.ListRows().empty());
    screen.Click("Close");
  });
  OpenCustomerScreen(db, nullptr, "");
}

// A running figure is shown as it stands and never written from the form:
// typing into it is refused, and whatever the field holds is not saved.
TEST_F(RecordMaintenanceTest, RunningFiguresAreShownReadOnly) {
  Tally tray;
  tray.Name = "Tray";
  tray.OnHand = 5;
  std::string message;
  ASSERT_EQ(record::Save(db, tray, message), 1) << message;

  RecordMaintenanceDialog dialog(
      db,
      [] {
        MaintenanceScreen screen;
        screen.title = "Tallies";
        screen.recordName = "Tally";
        screen.listColumns = {"Name", "OnHand"};
        screen.searchColumn = "Name";
        return screen;
      }(),
      std::make_unique<RecordAdapterFor<Tally>>());
  HeadlessScreen screen(toolkit, dialog);
  ASSERT_TRUE(dialog.Edit(tray.wcsuid));
  wcsTextField* onHand = screen.FindField("On Hand");
  ASSERT_NE(onHand, nullptr);
  EXPECT_TRUE(onHand->IsReadOnly());
  EXPECT_EQ(screen.FieldText("On Hand"), "5.00");

  // A sale moves the count while the form is open; the form's save keeps it.
  db.ExecuteSQL("UPDATE Tally SET OnHand = OnHand + 2 WHERE wcsuid=" + sql::Quote(tray.wcsuid));
  screen.Type("Name", "Silver tray");
  onHand->SetText("99");
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(screen.FieldText("On Hand"), "7.00");

  // A new row starts at nothing, whatever the field shows.
  dialog.New();
  screen.Type("Name", "Chain");
  onHand->SetText("99");
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(screen.FieldText("On Hand"), "0.00");

  auto rows = record::LoadAll<Tally>(db, {}, "Name");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Name, "Chain");
  EXPECT_DOUBLE_EQ(rows[0].OnHand, 0);
  EXPECT_EQ(rows[1].Name, "Silver tray");
  EXPECT_DOUBLE_EQ(rows[1].OnHand, 7);
  EXPECT_EQ(screen.ListRows(),
            (std::vector<std::vector<std::string>>{{"Chain", "0.00"}, {"Silver tray", "7.00"}}));
}

TEST_F(RecordMaintenanceTest, AFailedSaveIsLogged) {
  wcsApplication& app = wcsApplication::Instance();
  app.SetPaths(folder.Path(), "", folder.File("VuDadezad.ini"));
  toolkit.ExpectDialog("Gadgets", [](HeadlessScreen& screen) {
    screen.Type("Price", "3");
    screen.Click("Save");
    screen.Click("Close");
  });
  toolkit.AnswerMessage(wcsIDNO);  // the unsaved price is dropped
  ShowMaintenance<Gadget>(db, Screen());
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Gadget");
  EXPECT_EQ(toolkit.Transcript()[0].text, "Name is not set");
  EXPECT_EQ(toolkit.Transcript()[1].title, "Confirm Save?");
  EXPECT_EQ(ReadFile(app.LogPath()),
            "2026-12-12T11:00:00: Could not save Gadget (table Gadget): Name is not set\n");
}

// Dates, times, hours, margins, colours and e-mail addresses are read as
// real values: stored in the program's form, or refused naming the field.
TEST_F(RecordMaintenanceTest, TypedValuesAreRealDatesTimesColoursAndAddresses) {
  struct Case {
    const char* field;
    const char* typed;
    const char* refusal;  // empty: saved
    const char* stored;
  };
  const Case cases[] = {
      {"Day", "02/28/1990", "", "19900228"},
      {"Day", "2/9/2027", "", "20270209"},
      {"Day", "02/29/2024", "", "20240229"},
      {"Day", "", "", ""},
      {"Day", "31/02/1990", "Day must be a date written MM/DD/YYYY"},
      {"Day", "02/29/2023", "Day must be a date written MM/DD/YYYY"},
      {"Day", "02/28/90", "Day must be a date written MM/DD/YYYY"},
      {"Day", "tomorrow", "Day must be a date written MM/DD/YYYY"},
      {"At", "9:30", "", "0930"},
      {"At", "2359", "", "2359"},
      {"At", "25:00", "At must be a time of day from 00:00 to 23:59"},
      {"At", "12:60", "At must be a time of day from 00:00 to 23:59"},
      {"At", "noon", "At must be a time of day from 00:00 to 23:59"},
      {"Opens Hour", "09", "", "9"},
      {"Opens Hour", "25", "Opens Hour must be an hour from 0 to 23"},
      {"Opens Hour", "-1", "Opens Hour must be an hour from 0 to 23"},
      {"Opens Minute", "45", "", "45"},
      {"Opens Minute", "60", "Opens Minute must be a minute from 0 to 59"},
      {"Margin", "7.5", "", "7.5"},
      {"Margin", "150", "Margin must be a number from 0 to 100"},
      {"Margin", "five", "Margin must be a number from 0 to 100"},
      {"Colour", " 10, 20 ,30 ", "", "10,20,30"},
      {"Colour", "purple",
       "Colour must be three numbers from 0 to 255 separated by commas, like 255,255,255"},
      {"Colour", "255,255,256",
       "Colour must be three numbers from 0 to 255 separated by commas, like 255,255,255"},
      {"Colour", "1,2",
       "Colour must be three numbers from 0 to 255 separated by commas, like 255,255,255"},
      {"E-mail", "mary@example.com", "", "mary@example.com"},
      {"E-mail", "mary@example", "E-mail must be an e-mail address, like name@example.com"},
      {"E-mail", "mary example.com", "E-mail must be an e-mail address, like name@example.com"},
      {"E-mail", "mary@@example.com", "E-mail must be an e-mail address, like name@example.com"},
  };
  MaintenanceScreen visits;
  visits.title = "Visits";
  visits.recordName = "Visit";
  visits.listColumns = {"Name", "Day", "At"};
  visits.searchColumn = "Name";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- \"" + c.typed + "\"");
    const std::string name = "Visit " + std::to_string(++n);
    const size_t shown = toolkit.Transcript().size();
    TypeAndSave<Visit>(visits, name, c.field, c.typed, *c.refusal);
    std::vector<Visit> saved = record::LoadAll<Visit>(db, {{"Name", name}});
    if (*c.refusal) {
      ASSERT_EQ(toolkit.Transcript().size(), shown + 2);
      EXPECT_EQ(toolkit.Transcript()[shown].title, "Visit");
      EXPECT_EQ(toolkit.Transcript()[shown].text, c.refusal);
      EXPECT_TRUE(saved.empty());
      continue;
    }
    EXPECT_EQ(toolkit.Transcript().size(), shown);
    ASSERT_EQ(saved.size(), 1u);
    const std::string Visit::*member = nullptr;
    for (auto [label, m] : {std::pair{"Day", &Visit::Day},
                            {"At", &Visit::At},
                            {"Opens Hour", &Visit::OpensHour},
                            {"Opens Minute", &Visit::OpensMinute},
                            {"Margin", &Visit::Margin},
                            {"Colour", &Visit::Colour},
                            {"E-mail", &Visit::Email}}) {
      if (std::string(c.field) == label) member = m;
    }
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(saved[0].*member, c.stored);
  }
  // Stored dates and times come back in the shop's way of writing them.
  toolkit.ExpectDialog("Visits", [](HeadlessScreen& screen) {
    screen.Type("Search", "Visit 9");
    screen.Click("Find");
    ASSERT_TRUE(screen.PickRow("Visit 9"));
    EXPECT_EQ(screen.FieldText("At"), "09:30");
    EXPECT_EQ(screen.ListRows(), (std::vector<std::vector<std::string>>{{"Visit 9", "", "09:30"}}));
    screen.Type("Search", "Visit 1");
    screen.Click("Find");
    ASSERT_TRUE(screen.PickRow("Visit 1"));
    EXPECT_EQ(screen.FieldText("Day"), "02/28/1990");
    screen.Click("Close");
  });
  ShowMaintenance<Visit>(db, visits);
}

// A shop that writes the day first types and reads its dates that way; the
// customer screen checks a birthday and an e-mail address.
TEST_F(RecordMaintenanceTest, TheCustomerScreenReadsDatesInTheShopsOrder) {
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db, settings);
  settings.DateFormatPartOne = "DAY";
  settings.DateFormatPartTwo = "MONTH";
  std::string message;
  ASSERT_EQ(record::Save(db, settings, message), 1) << message;
  toolkit.ExpectDialog("Customers", [](HeadlessScreen& screen) {
    screen.Type("First Name", "Mary");
    screen.Type("Last Name", "Stone");
    screen.Type("Date of Birth", "31/02/1990");
    screen.Click("Save");  // refused
    screen.Type("Date of Birth", "28/02/1990");
    screen.Type("E-mail", "mary@example");
    screen.Click("Save");  // refused
    screen.Type("E-mail", "mary@example.com");
    screen.Click("Save");
    EXPECT_EQ(screen.FieldText("Date of Birth"), "28/02/1990");
    screen.Click("Close");
  });
  OpenCustomerScreen(db, nullptr, "");
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Customer");
  EXPECT_EQ(toolkit.Transcript()[0].text, "Date of Birth must be a date written DD/MM/YYYY");
  EXPECT_EQ(toolkit.Transcript()[1].text,
            "E-mail must be an e-mail address, like name@example.com");
  auto customers = record::LoadAll<Customer>(db);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0].DateOfBirth, "19900228");
  EXPECT_EQ(customers[0].Email, "mary@example.com");
}

// The dates of a tax period are the program's: shown, not typed into.
TEST_F(RecordMaintenanceTest, TaxRateDatesAreShownReadOnly) {
  toolkit.ExpectDialog("Tax Rates", [](HeadlessScreen& screen) {
    wcsTextField* effective = screen.FindField("Tax Effective Date");
    ASSERT_NE(effective, nullptr);
    EXPECT_TRUE(effective->IsReadOnly());
    ASSERT_NE(screen.FindField("Tax End Date"), nullptr);
    EXPECT_TRUE(screen.FindField("Tax End Date")->IsReadOnly());
    EXPECT_EQ(FormCaptions(screen).front(), "Tax 1 Rate");
    screen.Type("Tax 1 Rate", "8.25");
    screen.Click("Save");
    EXPECT_EQ(screen.FieldText("Tax Effective Date"), "12/12/2026");
    EXPECT_EQ(screen.ListRows(),
              (std::vector<std::vector<std::string>>{{"12/12/2026", "8.25", "0.00", "0.00"}}));
    screen.Click("Close");
  });
  ProgramScreens().FindScreen("Tax Rates")->open(db, nullptr, "");
  EXPECT_TRUE(toolkit.Transcript().empty());
  auto rates = record::LoadAll<TaxRate>(db);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0].TaxEffectiveDate, "20261212");
}

// Forms start with what people fill most and end with what they rarely
// touch; every caption is in words.
TEST_F(RecordMaintenanceTest, FormsPutTheCommonFieldsFirstInWords) {
  toolkit.ExpectDialog("Products", [](HeadlessScreen& screen) {
    std::vector<std::string> captions = FormCaptions(screen);
    ASSERT_GE(captions.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 6),
              (std::vector<std::string>{"Name", "SKU", "Price", "Category", "Initial Inventory",
                                        "Current Inventory"}));
    EXPECT_EQ(std::vector<std::string>(captions.end() - 11, captions.end()),
              (std::vector<std::string>{"Background Color", "Foreground Color", "Picture",
                                        "Custom Field 1 Label", "Custom Field 1 Value",
                                        "Custom Field 2 Label", "Custom Field 2 Value",
                                        "Custom Field 3 Label", "Custom Field 3 Value",
                                        "Custom Field 4 Label", "Custom Field 4 Value"}));
    screen.Click("Close");
  });
  ProgramScreens().FindScreen("Products")->open(db, nullptr, "");
  toolkit.ExpectDialog("Company Profile", [](HeadlessScreen& screen) {
    EXPECT_EQ(FormCaptions(screen),
              (std::vector<std::string>{"Location Number", "Company Name", "Address Line 1",
                                        "Address Line 2", "City", "State", "Zip Code", "Telephone",
                                        "Fax", "E-mail", "Website"}));
    screen.Click("Close");
  });
  ProgramScreens().FindScreen("Company Profile")->open(db, nullptr, "");
}

}  // namespace
