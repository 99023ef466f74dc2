/*
 * Builds the layaway screen and answers the layaway controller's questions with message boxes, a
 * number pad, a record selector, the order payments dialog and receipt printing. The panel is
 * itself the controller's LayawayQuestions. It hands *this to the controller, which calls back
 * Tell, Confirm, AskNumber, ChooseCustomer, TakePayments and PrintReceipt. Each button runs one
 * controller command, and Refresh then redraws the customer and the items from what the controller
 * holds. The payments dialog works on one item by its wcsuid.
 */
#include "orders/App_LayawayPanel.h"

#include "payments/App_OrderPaymentsDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Money.h"
#include "printing/SaleReceipt.h"
#include "sales/SaleDialogQuestions.h"
#include "ui/wcsNumberPad.h"
#include "ui/wcsRecordSelector.h"
#include "ui/wcsToolkit.h"

// context_ is declared before layaway_, so it copies context before the move hands context to the
// controller. Swapping those two members would copy an already-moved context.
App_LayawayPanel::App_LayawayPanel(LayawayContext context)
    : wcsPanel(wcsLayout::kVertical), context_(context), layaway_(std::move(context), *this) {
  // Whose layaway it is.
  auto* customer = Add<wcsPanel>(wcsLayout::kHorizontal);
  customer->SetTitle("SELECTED CUSTOMER");
  auto* facts = customer->Add<wcsPanel>(wcsLayout::kGrid);
  facts->SetColumns(2);
  facts->SetStretch(1);
  // Each fact adds a caption and an empty value label to the two-column grid and returns the value
  // label, which Refresh fills.
  auto fact = [facts](const char* caption) {
    facts->Add<wcsLabel>(caption);
    return facts->Add<wcsLabel>("");
  };
  name_ = fact("Customer Name:");
  address_ = fact("Address:");
  city_ = fact("City/State/Zip:");
  telephone_ = fact("Telephone:");
  email_ = fact("Email:");
  auto* note = customer->Add<wcsPanel>(wcsLayout::kVertical);
  note->SetStretch(1);
  note_ = note->Add<wcsTextField>("CUSTOMER NOTE:");
  auto* noteButtons = note->Add<wcsPanel>(wcsLayout::kHorizontal);
  noteButtons->Add<wcsButton>(
      "Select Customer", [this] { SelectCustomer(); }, "find.gif");
  noteButtons->Add<wcsButton>(
      "Save Note", [this] { SaveNote(); }, "processed.gif");

  auto* body = Add<wcsPanel>(wcsLayout::kHorizontal);
  body->SetStretch(1);
  // The search asks the controller's Find with the typed SKU and text. The product the user picks
  // goes to PlaceOnLayaway.
  auto* search = body->Add<ProductSearchPanel>(
      [this](const std::string& sku, const std::string& text) { return layaway_.Find(sku, text); },
      "Place On Layaway", [this](const Product& product) { PlaceOnLayaway(product); });
  search->SetStretch(2);
  auto* right = body->Add<wcsPanel>(wcsLayout::kVertical);
  right->SetTitle(kLayawayItems);
  right->SetStretch(3);
  items_ = right->Add<wcsGrid>(
      kLayawayItems,
      std::vector<wcsGridColumn>{{"Name"}, {"Unit Price"}, {"Quantity"}, {"Total"}, {"Payments"}});
  items_->SetStretch(1);
  // The row button passes only its row index. ShowItemPayments relies on that index matching the
  // controller's Items() order.
  items_->AddRowButton("Payments", [this](int row) { ShowItemPayments(row); });
  auto* commands = right->Add<wcsPanel>(wcsLayout::kHorizontal);
  commands->Add<wcsButton>(
      "Delete Item", [this] { DeleteItem(); }, "unprocessed.gif");
  commands->Add<wcsButton>(
      "Hand Over", [this] { HandOver(); }, "neworder.gif");
  // The screen opens showing the controller's current state, or "No Customer Is Selected".
  Refresh();
}

void App_LayawayPanel::Refresh() {
  const Customer& c = layaway_.SelectedCustomer();
  name_->SetText(layaway_.HasCustomer() ? c.DisplayName() : "No Customer Is Selected");
  address_->SetText(c.AddressLine1);
  city_->SetText(layaway_.CityLine());
  telephone_->SetText(c.Telephone);
  email_->SetText(c.Email);
  note_->SetText(c.Note);
  items_->SetRows(layaway_.Rows());
}

void App_LayawayPanel::PlaceOnLayaway(const Product& product) {
  // The screen is redrawn only when the controller reports that the item was placed.
  if (layaway_.PlaceOnLayaway(product)) Refresh();
}

void App_LayawayPanel::ShowItemPayments(int row) {
  // A negative row or one past the items does nothing.
  if (row < 0 || row >= static_cast<int>(layaway_.Items().size())) return;
  App_LayawayPanelPaymentsDialog payments(layaway_, layaway_.Items()[row].wcsuid);
  payments.ShowModal(this);
  Refresh();
  // The item just paid stays the one selected, ready to be handed over.
  if (row < items_->RowCount()) items_->Select(row);
}

void App_LayawayPanel::DeleteItem() {
  layaway_.DeleteItem(items_->Selected());
  Refresh();
}

void App_LayawayPanel::HandOver() {
  layaway_.HandOver(items_->Selected());
  Refresh();
}

void App_LayawayPanel::SelectCustomer() {
  layaway_.SelectCustomer();
  Refresh();
}

// Only the note is saved. No Refresh follows, so the field keeps what was typed.
void App_LayawayPanel::SaveNote() { layaway_.SaveNote(note_->Text()); }

// --- What the controller asks ---------------------------------------------------

void App_LayawayPanel::Tell(const std::string& text, const std::string& title, SaleNotice kind) {
  TellInBox(text, title, kind, this);
}

bool App_LayawayPanel::Confirm(const std::string& text, const std::string& title) {
  return ConfirmInBox(text, title, this);
}

bool App_LayawayPanel::AskNumber(const std::string& title, const std::string& caption,
                                 std::string& typed) {
  return wcsAskNumber(title, caption, typed, this);
}

// The walk-in customer is left out, so it can never be picked here. The chosen row's wcsuid comes
// back through key.
bool App_LayawayPanel::ChooseCustomer(const std::vector<Customer>& customers, std::string& key) {
  wcsRecordSelector selector("Select Customer", {"Name", "Address", "Telephone"});
  for (const Customer& c : customers) {
    if (c.wcsuid == Customer::kWalkInKey) continue;
    selector.AddRow(c.wcsuid, {c.DisplayName(), c.AddressLine1, c.Telephone});
  }
  return selector.Choose(key, this);
}

bool App_LayawayPanel::TakePayments(
    double due, const std::string& invoice,
    const std::function<bool(OrderPayment&, std::string&)>& storeCharge,
    const std::function<bool(const OrderPayment&, std::string&)>& dropCharge,
    std::vector<OrderPayment>& taken) {
  // The due amount, invoice and both charge callbacks pass through unchanged. fullPayment is set
  // to false, and the employee comes from the login.
  PaymentsRequest request;
  request.totalDue = due;
  request.fullPayment = false;
  request.employeeId = context_.login.employeeKey;
  request.invoiceNumber = invoice;
  request.storeCharge = storeCharge;
  request.dropCharge = dropCharge;
  // A gateway given in the context is used; otherwise the shared instance is used.
  wcsPaymentGatewayHelper& gateway =
      context_.gateway ? *context_.gateway : wcsPaymentGatewayHelper::Instance();
  App_OrderPaymentsDialog payments(*context_.db, gateway, std::move(request));
  return payments.Collect(taken, this);
}

void App_LayawayPanel::PrintReceipt(const std::string& orderNumber) {
  PrintSaleReceipt(*context_.db, orderNumber, false, this);
}

// --- One item's payments ----------------------------------------------------------

App_LayawayPanelPaymentsDialog::App_LayawayPanelPaymentsDialog(LayawayController& layaway,
                                                               std::string itemKey)
    : wcsDialog("Layaway Payments"), layaway_(layaway), itemKey_(std::move(itemKey)) {
  // Each button acts on itemKey_ (the item's wcsuid) and then rereads the caption and payments
  // from the controller.
  SetPreferredSize(640, 460);
  caption_ = Add<wcsLabel>("", wcsTextStyle::kHeading);
  auto* list = Add<wcsPanel>(wcsLayout::kVertical);
  list->SetTitle(kItemPayments);
  list->SetStretch(1);
  payments_ = list->Add<wcsListView>(
      std::vector<std::string>{"Payment Type", "Reference#", "Amount"}, kItemPayments);
  payments_->SetStretch(1);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>(
      "Add Payment",
      [this] {
        layaway_.AddPayment(itemKey_);
        Refresh();
      },
      "payment.gif");
  buttons->Add<wcsButton>(
      "Delete Payment",
      [this] {
        layaway_.DeletePayment(itemKey_, payments_->Selected());
        Refresh();
      },
      "unprocessed.gif");
  buttons->Add<wcsButton>(
      "Close", [this] { EndModal(wcsIDOK); }, "logout.gif");
  Refresh();
}

void App_LayawayPanelPaymentsDialog::Refresh() {
  caption_->SetText(layaway_.PaymentsCaption(itemKey_));
  std::vector<std::vector<std::string>> rows;
  for (const OrderPayment& p : layaway_.Payments(itemKey_)) {
    // A payment without a method name shows its payment type instead.
    rows.push_back({p.PaymentMethodName.empty() ? p.PaymentType : p.PaymentMethodName,
                    p.PaymentReferenceNo, money::Format(p.PaymentAmount)});
  }
  payments_->SetRows(std::move(rows));
}

App_LayawayDialog::App_LayawayDialog(LayawayContext context) : wcsDialog("Layaway") {
  SetPreferredSize(1000, 700);
  panel_ = Add<App_LayawayPanel>(std::move(context));
  panel_->SetStretch(1);
  Add<wcsButton>(
      "Close", [this] { RequestClose(); }, "logout.gif");
}
