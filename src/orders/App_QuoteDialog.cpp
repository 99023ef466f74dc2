/*
 * Builds the quote screen and binds its buttons to a QuoteController held by the panel, which puts
 * its questions back through the panel's QuoteQuestions overrides: message boxes, the number pad,
 * record selectors, the printer and the sale opener. Each command runs on the controller and is
 * followed by Refresh, which redraws the customer, the read-only notice, the lines, the four
 * totals and the enabled state of the editing buttons from what the controller holds at that
 * moment. The dialog wraps the panel, keeps its title in step through the panel's onShown
 * callback, and asks the controller's CloseCheck before it lets the window close.
 */
#include "orders/App_QuoteDialog.h"

#include "orders/QuotePage.h"
#include "platform/Money.h"
#include "sales/SaleDialogQuestions.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsToolkit.h"

namespace {}  // namespace

// The controller is given the panel itself as its questions, so every prompt it raises appears
// over this panel.
App_QuotePanel::App_QuotePanel(QuoteContext context, QuoteSaleOpener openSale)
    : wcsPanel(wcsLayout::kVertical),
      quote_(std::move(context), *this),
      openSale_(std::move(openSale)) {
  customer_ = Add<wcsLabel>("", wcsTextStyle::kHeading);
  state_ = Add<wcsLabel>("");
  auto* body = Add<wcsPanel>(wcsLayout::kHorizontal);
  body->SetStretch(1);

  // The products to add.
  search_ = body->Add<ProductSearchPanel>(
      [this](const std::string& sku, const std::string& text) { return quote_.Find(sku, text); },
      "Add To Quote", [this](const Product& product) { AddToQuote(product); });
  search_->SetStretch(2);
  // The search panel's own add button changes the quote, so it joins editing_ and is disabled with
  // the others once the quote is read-only.
  editing_.push_back(&search_->TakeButton());

  // The quote.
  auto* right = body->Add<wcsPanel>(wcsLayout::kVertical);
  right->SetTitle(kQuoteItems);
  right->SetStretch(3);
  items_ = right->Add<wcsListView>(
      std::vector<std::string>{"Name", "Price", "Quantity", "ItemTotal", "Category"}, kQuoteItems);
  items_->SetStretch(1);
  auto* under = right->Add<wcsPanel>(wcsLayout::kHorizontal);
  editing_.push_back(under->Add<wcsButton>(
      "Delete", [this] { Delete(); }, "unprocessed.gif"));
  auto* figures = under->Add<wcsPanel>(wcsLayout::kGrid);
  figures->SetStretch(1);
  figures->SetColumns(2);
  subtotal_ = figures->Add<wcsLabel>("");
  discount_ = figures->Add<wcsLabel>("");
  surcharge_ = figures->Add<wcsLabel>("");
  total_ = figures->Add<wcsLabel>("", wcsTextStyle::kHeading);

  // The commands.
  auto* commands = Add<wcsPanel>(wcsLayout::kGrid);
  commands->SetColumns(5);
  struct Command {
    const char* label;
    bool (QuoteController::*run)();
    const char* icon;
    bool edits;
  };
  // Each entry names the controller method its button runs; `edits` marks the buttons turned off
  // for a converted quote, so New Quote, both lookups and Print stay usable on a read-only quote.
  const Command list[] = {
      {"Select Customer", &QuoteController::SelectCustomer, "find.gif", true},
      {"New Quote", &QuoteController::NewQuote, "new.gif", false},
      {"Lookup Quote#", &QuoteController::LookupQuoteByNumber, "select.gif", false},
      {"Lookup Quote", &QuoteController::LookupQuote, "select.gif", false},
      {"Set Discount", &QuoteController::SetDiscount, "", true},
      {"Set Surcharge", &QuoteController::SetSurcharge, "", true},
      {"Save", nullptr, "processed.gif", true},
      {"Print", &QuoteController::Print, "order.gif", false},
      {"Convert to Order", &QuoteController::ConvertToOrder, "neworder.gif", true},
      {"Void", &QuoteController::Void, "unprocessed.gif", true},
  };
  // `run` is copied out of the table so each lambda keeps its own member pointer; the one entry
  // with a null pointer, Save, gets a lambda that calls quote_.Save() and redraws.
  for (const Command& c : list) {
    auto run = c.run;
    auto* button = commands->Add<wcsButton>(
        c.label,
        run ? std::function<void()>([this, run] { Run(run); }) : std::function<void()>([this] {
          quote_.Save();
          Refresh();
        }),
        c.icon);
    if (c.edits) editing_.push_back(button);
  }
  Refresh();
}

// The command's bool result is not looked at: the screen is redrawn from whatever the controller
// now holds, whether the command went through or not.
void App_QuotePanel::Run(bool (QuoteController::*command)()) {
  (quote_.*command)();
  Refresh();
}

void App_QuotePanel::Refresh() {
  customer_->SetText("Customer: " + (quote_.CustomerName().empty() ? std::string("(none selected)")
                                                                   : quote_.CustomerName()));
  state_->SetText(quote_.IsReadOnly()
                      ? "This quote has been converted to an order; it can be printed, not changed."
                      : "");
  items_->SetRows(quote_.Rows());
  const QuoteTotals totals = quote_.Totals();
  subtotal_->SetText("Subtotal: " + money::Format(totals.subtotal));
  discount_->SetText("Discount: " + money::Format(totals.discount));
  surcharge_->SetText("Surcharge: " + money::Format(totals.surcharge));
  total_->SetText("Total: " + money::Format(totals.total));
  for (wcsButton* button : editing_) button->SetEnabled(!quote_.IsReadOnly());
  // Called last so the listener reads the panel after everything else has been updated; while the
  // panel's constructor runs Refresh, no listener has been set yet.
  if (onShown_) onShown_();
}

void App_QuotePanel::AddToQuote(const Product& product) {
  if (quote_.AddToQuote(product)) {
    Refresh();
    // Refresh runs first so the new row exists, then the last row is selected; with three lines
    // that is index 2, the line just appended to Quote().Lines.
    items_->Select(static_cast<int>(quote_.Quote().Lines.size()) - 1);
  }
}

void App_QuotePanel::Delete() {
  // The list's selected index is passed on unchecked; a row of -1 reaches the controller as it is.
  quote_.Delete(items_->Selected());
  Refresh();
}

// --- What the controller asks ---------------------------------------------------

void App_QuotePanel::Tell(const std::string& text, const std::string& title, SaleNotice kind) {
  TellInBox(text, title, kind, this);
}

bool App_QuotePanel::Confirm(const std::string& text, const std::string& title) {
  return ConfirmInBox(text, title, this);
}

SaleAnswer App_QuotePanel::AskYesNoCancel(const std::string& text, const std::string& title) {
  return AskInBox(text, title, this);
}

bool App_QuotePanel::AskNumber(const std::string& title, const std::string& caption,
                               std::string& typed) {
  return wcsAskNumber(title, caption, typed, this);
}

bool App_QuotePanel::ChooseCustomer(const std::vector<Customer>& customers, std::string& key) {
  wcsRecordSelector selector("Select Customer", {"Name", "Address", "Telephone"});
  for (const Customer& c : customers) {
    selector.AddRow(c.wcsuid, {c.DisplayName(), c.AddressLine1, c.Telephone});
  }
  return selector.Choose(key, this);
}

bool App_QuotePanel::ChooseQuote(const std::vector<QuoteListing>& quotes, std::string& key) {
  wcsRecordSelector selector("Lookup Quote",
                             {"Quote Number", "Quote Date", "Customer", "Total", "Converted"});
  for (const QuoteListing& q : quotes) {
    selector.AddRow(
        q.key, {q.number, q.date, q.customer, money::Format(q.total), q.converted ? "Yes" : "No"});
  }
  return selector.Choose(key, this);
}

std::string App_QuotePanel::OpenSale(const SaleStart& start) {
  // With no opener supplied, an empty string is returned where the sale's result would be.
  return openSale_ ? openSale_(start) : std::string();
}

bool App_QuotePanel::OpenDocument(const std::string& path) { return wcsOpenDocument(path); }

void App_QuotePanel::PrintDocument(const QuoteDocument& document) { PrintQuote(document, this); }

// --- The window -----------------------------------------------------------------

App_QuoteDialog::App_QuoteDialog(QuoteContext context, QuoteSaleOpener openSale)
    : wcsDialog("New Quote") {
  SetPreferredSize(1000, 700);
  panel_ = Add<App_QuotePanel>(std::move(context), std::move(openSale));
  panel_->SetStretch(1);
  panel_->SetOnShown([this] { SetTitle(panel_->Quote().Title()); });
  // Set once here as well, because the panel's constructor ran Refresh before the onShown callback
  // above existed.
  SetTitle(panel_->Quote().Title());
  Add<wcsButton>(
      "Close", [this] { RequestClose(); }, "logout.gif");
}

bool App_QuoteDialog::CanClose() {
  // CloseCheck may ask to save and so change the quote, which is why the panel is redrawn before
  // the answer is returned.
  const bool may = panel_->Quote().CloseCheck();
  panel_->Refresh();
  return may;
}
