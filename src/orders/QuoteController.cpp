/*
 * Keeps one quote being made or viewed (quote_), its customer's display name and a dirty_ flag,
 * and reaches the cashier only through QuoteQuestions. Edits (adding, deleting, discount,
 * surcharge, customer) pass Editable first, which refuses on a converted quote, and set dirty_;
 * Save writes to the database and clears it. Commands that replace the quote (new, both look-ups)
 * first run CloseCheck, which offers to save changes. Print and ConvertToOrder save a changed
 * quote first, because both work from the stored row. Refuse shows a notice and returns false, so
 * a failing command ends with `return Refuse(...)`.
 */
#include "orders/QuoteController.h"

#include <utility>

#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "model/SettingsTables.h"
#include "orders/QuotePage.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "screens/Permissions.h"

namespace {

constexpr const char* kQuoteTitle = "Quote";

// How many decimals a typed figure has ("12.50" has two).
int DecimalsTyped(const std::string& typed) {
  const std::string figure = text::TrimBlanks(typed);
  const size_t point = figure.find('.');
  // Counts every character after the first point: "3." gives 0 and "1.2.3" gives 3.
  return point == std::string::npos ? 0 : static_cast<int>(figure.size() - point - 1);
}

}  // namespace

QuoteController::QuoteController(QuoteContext context, QuoteQuestions& questions)
    : context_(std::move(context)), db_(*context_.db), questions_(questions) {
  // At construction quote_ is still default, so Clear carries over no customer here and only sets
  // IsConverted to "N".
  Clear();
}

std::string QuoteController::Title() const {
  // An empty wcsuid means the quote has never been loaded by Show nor saved.
  return quote_.wcsuid.empty() ? "New Quote" : "Quote " + quote_.NativeID;
}

QuoteTotals QuoteController::Totals() const {
  // Works on a copy, so nothing ComputeQuoteTotals does to its argument reaches quote_, and Totals
  // stays const.
  QuoteHeader figures = quote_;
  return ComputeQuoteTotals(figures);
}

double QuoteController::LineDiscount(int row) const {
  if (row < 0 || row >= static_cast<int>(quote_.Lines.size())) return 0;
  // A header with only this line and the quote's percent gives that line's own discount. The
  // surcharge is left out, and a row out of range gives 0.
  QuoteHeader one;
  one.DiscountPercent = quote_.DiscountPercent;
  one.Lines.push_back(quote_.Lines[row]);
  return ComputeQuoteTotals(one).discount;
}

std::vector<std::vector<std::string>> QuoteController::Rows() {
  std::vector<std::vector<std::string>> rows;
  for (const QuoteDetail& line : quote_.Lines) {
    // categories_ caches names across calls, so ten lines of one category cost one read. A
    // category that fails to load is cached as "" and is not read again.
    auto known = categories_.find(line.CategoryID);
    if (known == categories_.end()) {
      Category category;
      known =
          categories_
              .emplace(line.CategoryID,
                       record::LoadByWcsuid(db_, category, line.CategoryID) ? category.Name : "")
              .first;
    }
    // The quantity column shows WholeQuantity, while the item total multiplies the unconverted
    // QuoteQuantity by the price.
    rows.push_back({line.Name, money::Format(line.UnitPrice),
                    std::to_string(WholeQuantity(line.QuoteQuantity)),
                    money::Format(line.QuoteQuantity * line.UnitPrice), known->second});
  }
  return rows;
}

std::string QuoteController::DocumentPath() const {
  // For a quote never saved, NativeID is empty; Print calls this only after refusing such a quote.
  return context_.documentFolder + "/" + quote_.NativeID + "/QUOTE.html";
}

bool QuoteController::Refuse(const std::string& text, const std::string& title, SaleNotice kind) {
  questions_.Tell(text, title, kind);
  return false;
}

bool QuoteController::Editable() {
  return IsReadOnly() ? Refuse(kQuoteConverted, kQuoteTitle) : true;
}

void QuoteController::Clear() {
  // The customer and their name survive the reset, so a new quote or one after Void starts for the
  // same customer. Lines, discount, surcharge, wcsuid and dirty_ all start afresh.
  const std::string customer = quote_.CustomerID, name = customerName_;
  quote_ = QuoteHeader{};
  quote_.IsConverted = "N";
  quote_.CustomerID = customer;
  customerName_ = name;
  dirty_ = false;
}

bool QuoteController::Show(const std::string& key) {
  QuoteHeader loaded;
  // On failure quote_ and dirty_ keep their values.
  if (!QuoteHeader::LoadByWcsuid(db_, loaded, key)) {
    return Refuse("No match found for the quote number you entered", "Error loading quote",
                  SaleNotice::kError);
  }
  quote_ = std::move(loaded);
  customerName_.clear();
  Customer customer;
  // The name was cleared first, so a customer that no longer loads shows blank rather than the
  // previous quote's name.
  if (record::LoadByWcsuid(db_, customer, quote_.CustomerID))
    customerName_ = customer.DisplayName();
  dirty_ = false;
  return true;
}

void QuoteController::SetCustomer(const std::string& key) {
  Customer customer;
  // An empty or unknown key changes nothing and says nothing. dirty_ is left to the caller
  // (SelectCustomer sets it).
  if (key.empty() || !record::LoadByWcsuid(db_, customer, key)) return;
  quote_.CustomerID = customer.wcsuid;
  customerName_ = customer.DisplayName();
}

// --- Lines --------------------------------------------------------------------

ProductMatches QuoteController::Find(const std::string& sku, const std::string& description) {
  return SearchProductsFor(db_, sku, description,
                           [this](const std::string& text, const std::string& title,
                                  SaleNotice kind) { questions_.Tell(text, title, kind); });
}

// Each add makes a new line of quantity 1, so the same product taken twice gives two lines. The
// line takes the quote's current discount percent.
bool QuoteController::AddToQuote(const Product& product) {
  if (!Editable()) return false;
  if (product.wcsuid.empty()) {
    return Refuse("Please select the product you wish to add to the quote", "Add To Quote");
  }
  QuoteDetail line;
  line.ProductID = product.wcsuid;
  line.Sku = product.Sku;
  line.CategoryID = product.CategoryID;
  line.Name = product.Name;
  line.QuoteQuantity = 1;
  line.UnitPrice = product.Price;
  line.DiscountRate = quote_.DiscountPercent;
  line.EmployeeID = context_.login.employeeKey;
  quote_.Lines.push_back(std::move(line));
  dirty_ = true;
  return true;
}

bool QuoteController::Delete(int row) {
  if (!Editable()) return false;
  if (row < 0 || row >= static_cast<int>(quote_.Lines.size())) {
    return Refuse("Please select the item you wish to remove from the quote", "Delete");
  }
  // Answering no returns false with the lines untouched.
  if (!questions_.Confirm("Are you sure you want to remove the selected item from the quote?",
                          "Confirm Deletion")) {
    return false;
  }
  quote_.Lines.erase(quote_.Lines.begin() + row);
  dirty_ = true;
  return true;
}

bool QuoteController::ReadFigure(const std::string& typed, double high, int decimals,
                                 double& value) const {
  double read = 0;
  // Accepted only when the text parses, 0 <= value <= high and the typed decimals fit. With high
  // 100 and one decimal, "12.5" passes while "12.55" and "101" fail. On failure value is left as
  // it was.
  if (!money::ReadTyped(typed, read) || read < 0 || read > high ||
      DecimalsTyped(typed) > decimals) {
    return false;
  }
  value = read;
  return true;
}

bool QuoteController::SetDiscount() {
  if (!Editable()) return false;
  // The discount goes into the order the quote becomes: the same right as
  // a sale's discount.
  if (!MayDo(db_, context_.login, &EmployeePermissions::DiscountOrders)) {
    return Refuse(
        "You do not have the \"Discount Orders\" permission, which discounts and promotions need.",
        "Access Denied");
  }
  // The pad opens holding the current percent, so confirming it unchanged still succeeds and marks
  // the quote dirty.
  std::string typed = money::FormatPlain(quote_.DiscountPercent);
  if (!questions_.AskNumber("Discount Quote", "Discount Percent", typed)) return false;
  double rate = 0;
  if (!ReadFigure(typed, 100, 1, rate)) {
    return Refuse("The discount percent must be a number from 0 to 100 with at most 1 decimal",
                  "Discount Quote");
  }
  quote_.DiscountPercent = rate;
  // The new rate overwrites every line's rate, including those added before, so all lines always
  // share the quote's percent.
  for (QuoteDetail& line : quote_.Lines) line.DiscountRate = rate;
  dirty_ = true;
  return true;
}

bool QuoteController::SetSurcharge() {
  if (!Editable()) return false;
  std::string typed = money::FormatPlain(quote_.SurchargeAmount);
  if (!questions_.AskNumber("Surcharge", "Surcharge Amount", typed)) return false;
  double amount = 0;
  // Amounts run from 0 to 9999999 with at most 2 decimals: "15.25" passes, while "15.255" and "-1"
  // fail.
  if (!ReadFigure(typed, 9999999, 2, amount)) {
    return Refuse("The surcharge amount must be a number from 0 to 9999999 with at most 2 decimals",
                  "Surcharge");
  }
  quote_.SurchargeAmount = amount;
  dirty_ = true;
  return true;
}

// --- The quote ----------------------------------------------------------------

bool QuoteController::SelectCustomer() {
  if (!Editable()) return false;
  const record::RowList<Customer> customers = record::LoadAll<Customer>(db_, {}, "LastName");
  if (customers.Failed()) {
    return Refuse("The customers could not be read: " + customers.Failure(), "Select Customer",
                  SaleNotice::kError);
  }
  std::string key;
  // A cancelled choice or an empty key returns false with nothing changed.
  if (!questions_.ChooseCustomer(customers, key) || key.empty()) return false;
  const std::string before = quote_.CustomerID;
  SetCustomer(key);
  // Only an actual change of customer marks the quote dirty. Picking the same one, or a key
  // SetCustomer cannot load, leaves it clean.
  if (quote_.CustomerID != before) dirty_ = true;
  return true;
}

bool QuoteController::NewQuote() {
  if (!CloseCheck()) return false;
  // Clear keeps the customer, so the new quote starts for whoever the last one was for.
  Clear();
  return true;
}

bool QuoteController::LookupQuoteByNumber() {
  if (!CloseCheck()) return false;
  std::string typed;
  if (!questions_.AskNumber("Enter the quote number you wish to view", "Quote Number:", typed)) {
    return false;
  }
  QuoteHeader found;
  const std::string number = text::TrimBlanks(typed);
  // The number is looked up by NativeID, then Show reloads the quote by its key, which also loads
  // the customer name. A blank entry gets the same "no match" message.
  if (number.empty() || !QuoteHeader::LoadByNativeID(db_, found, number)) {
    return Refuse("No match found for the quote number you entered", "Error loading quote",
                  SaleNotice::kError);
  }
  return Show(found.wcsuid);
}

bool QuoteController::LookupQuote() {
  if (!CloseCheck()) return false;
  const record::RowList<QuoteHeader> quotes =
      record::LoadAll<QuoteHeader>(db_, {}, "QuoteDate", false);
  if (quotes.Failed()) {
    return Refuse("The quotes could not be read: " + quotes.Failure(), "Lookup Quote",
                  SaleNotice::kError);
  }
  BusinessSettings settings;
  BusinessSettings::LoadFirst(db_, settings);
  // Display names are cached per CustomerID for this listing only, so a customer with many quotes
  // is read once. One that fails to load lists as "".
  std::map<std::string, std::string> names;
  std::vector<QuoteListing> listed;
  for (const QuoteHeader& q : quotes) {
    if (!names.count(q.CustomerID)) {
      Customer c;
      names[q.CustomerID] = record::LoadByWcsuid(db_, c, q.CustomerID) ? c.DisplayName() : "";
    }
    listed.push_back({q.wcsuid, q.NativeID, settings.ShowDate(q.QuoteDate), names[q.CustomerID],
                      q.QuoteTotal, q.Converted()});
  }
  std::string key;
  if (!questions_.ChooseQuote(listed, key) || key.empty()) return false;
  return Show(key);
}

bool QuoteController::Save(bool tell) {
  if (!Editable()) return false;
  if (quote_.Lines.empty())
    return Refuse("No items have been added to the quote.", "Nothing to Save");
  if (quote_.CustomerID.empty()) {
    return Refuse("No customer is selected, please select a customer and click [Save Quote] again",
                  "Save");
  }
  // Saving a copy means a refused or failed save leaves quote_ untouched. An update keeps the
  // stored QuoteDate, while a new quote gets today's date and the logged-in employee.
  QuoteHeader toSave = quote_;
  if (!toSave.wcsuid.empty()) {
    QuoteHeader stored;
    if (!QuoteHeader::LoadByWcsuid(db_, stored, toSave.wcsuid)) {
      return Refuse("Error retrieving the original quote in order to update it", "Database Error",
                    SaleNotice::kError);
    }
    toSave.QuoteDate = stored.QuoteDate;
  } else {
    toSave.QuoteDate = wcsClock::DateText(wcsClock::Now());
    toSave.EmployeeID = context_.login.employeeKey;
  }
  OrderSaveContext save;
  save.loggedInEmployeeId = context_.login.employeeKey;
  std::string message;
  if (!QuoteHeader::Save(db_, toSave, message, save)) {
    return Refuse("Error saving the quote: " + message, "Database Error", SaleNotice::kError);
  }
  // The saved copy replaces quote_, so whatever QuoteHeader::Save filled into it (ConvertToOrder
  // relies on the key) becomes the current quote.
  quote_ = std::move(toSave);
  dirty_ = false;
  if (tell) questions_.Tell("Quote saved!", "Save", SaleNotice::kInformation);
  return true;
}

bool QuoteController::Print() {
  // Only a stored quote can be printed, since the page is loaded from the database by key.
  if (quote_.wcsuid.empty()) return Refuse("Please select the quote you wish to print", "Print");
  // The page shows the quote as it is stored.
  if (dirty_) {
    // Yes saves without the "Quote saved!" notice. No prints the stored version and leaves dirty_
    // set. Cancel prints nothing.
    switch (questions_.AskYesNoCancel("Save changes to the current quote?", "Confirm Save?")) {
      case SaleAnswer::kYes:
        if (!Save(false)) return false;
        break;
      case SaleAnswer::kNo:
        break;
      case SaleAnswer::kCancel:
        return false;
    }
  }
  QuoteDocument document;
  std::string message;
  if (!LoadQuoteDocument(db_, quote_.wcsuid, context_.imagesFolder, document, message)) {
    return Refuse(message, "Print", SaleNotice::kError);
  }
  const std::string path = DocumentPath();
  if (!WriteQuotePage(document, path, message)) return Refuse(message, "Print", SaleNotice::kError);
  // Failing to open the page only warns, and the quote is printed anyway.
  if (!questions_.OpenDocument(path)) {
    questions_.Tell("The quote page was written to " + path + " but could not be opened here.",
                    "Print", SaleNotice::kWarning);
  }
  questions_.PrintDocument(document);
  return true;
}

bool QuoteController::ConvertToOrder() {
  // An empty quote is refused before the converted check, so a converted quote with no lines gets
  // this message instead.
  if (quote_.Lines.empty()) {
    return Refuse("This quote does not contain any items", "Convert to Order");
  }
  if (IsReadOnly()) return Refuse(kQuoteConverted, "Convert to Order");
  if (!questions_.Confirm("Are you sure you want to convert this quote to an order?",
                          "Confirm Conversion")) {
    return false;
  }
  // The order is made from the quote as it is stored, which it marks.
  if ((dirty_ || quote_.wcsuid.empty()) && !Save(false)) return false;
  SaleStart start;
  start.orderType = "Pickup";
  start.customerId = quote_.CustomerID;
  start.referenceId = quote_.wcsuid;
  start.referenceType = "Quote";
  start.surcharge = quote_.SurchargeAmount;
  for (const QuoteDetail& line : quote_.Lines) {
    SaleLineSpec spec;
    spec.productId = line.ProductID;
    spec.quantity = WholeQuantity(line.QuoteQuantity);
    spec.price = line.UnitPrice;
    spec.discountRate = line.DiscountRate;
    start.lines.push_back(spec);
  }
  // The key is copied into the lambda, so marking the quote converted does not depend on quote_ or
  // this when the sale screen saves.
  const std::string key = quote_.wcsuid;
  // The quote is marked converted by the first save of the order, using the sale screen's database
  // handle.
  start.firstSave = [key](wcsDatabase& db, const OrderHeader&, std::string& message) {
    return QuoteHeader::MarkConverted(db, key, message);
  };
  const std::string order = questions_.OpenSale(start);
  // Shows what became of the quote (converted, when the order was saved).
  Show(key);
  return !order.empty();
}

bool QuoteController::Void() {
  if (!Editable()) return false;
  if (!questions_.Confirm("Are you sure you want to void this quote?", "Confirm Void")) {
    return false;
  }
  // A quote never saved has no row to delete and is only cleared. A failed delete keeps the quote
  // on screen.
  if (!quote_.wcsuid.empty()) {
    std::string message;
    if (!QuoteHeader::Delete(db_, quote_.wcsuid, message)) {
      return Refuse("Error voiding the selected quoted", "Void", SaleNotice::kError);
    }
  }
  Clear();
  return true;
}

bool QuoteController::CloseCheck() {
  // A clean quote may always be left without asking.
  if (!dirty_) return true;
  switch (questions_.AskYesNoCancel("Save changes to the current quote?", "Confirm Save?")) {
    case SaleAnswer::kYes:
      // Save() tells "Quote saved!" and may refuse (no lines or no customer), which then also
      // blocks leaving.
      return Save();
    case SaleAnswer::kNo:
      // No discards by clearing the flag only; quote_ keeps the edits until the caller replaces
      // it.
      dirty_ = false;
      return true;
    case SaleAnswer::kCancel:
      return false;
  }
  // Reached only by an answer outside the three handled ones, which keeps the quote.
  return false;
}
