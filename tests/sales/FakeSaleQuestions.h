// The cashier of the sale controller's tests: answers from a script, and
// keeps every message and question as "title | text". A question without a
// scripted answer fails the test and is answered no.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "sales/SaleQuestions.h"

// Each deque is consumed from the front, one entry per question. A test fills a deque before the
// controller asks, and whatever is left afterwards is ignored.
class FakeSaleQuestions : public SaleQuestions {
 public:
  std::vector<std::string> told;       // messages and questions, in order
  // When this runs out, Confirm records a failure and answers false.
  std::deque<bool> confirms;           // answers to yes/no questions
  // When this runs out, AskYesNoCancel records a failure and answers kCancel.
  std::deque<SaleAnswer> yesNoCancel;  // answers to "Save changes?"
  std::deque<std::string> numbers;     // figures typed on the number pad
  // An empty deque also yields "", so a picker that was not scripted both fails the test and
  // cancels.
  std::deque<std::string> choices;     // keys picked in pickers ("" cancels)
  std::deque<OverPaymentAnswer> splits;
  // When unset, TakePayments records a failure and returns false; the same holds for certificates.
  std::function<bool(const SalePaymentsAsk&, std::vector<OrderPayment>&)> payments;
  std::function<bool(GiftCertificate&)> certificates;
  std::vector<std::string> printed;           // receipts printed, by order number
  std::vector<KitchenTicket> kitchenTickets;  // tickets printed
  bool printKitchenTickets = true;            // false: the kitchen printer fails
  int drawerOpened = 0;
  // Only ChooseSerialNumber refills this; the other pickers leave it as it was.
  std::vector<std::string> offered;  // the keys of the last picker's rows

  void Tell(const std::string& text, const std::string& title, SaleNotice) override {
    told.push_back(title + " | " + text);
  }
  bool Confirm(const std::string& text, const std::string& title) override {
    told.push_back(title + " | " + text);
    return Next(confirms, false, text);
  }
  SaleAnswer AskYesNoCancel(const std::string& text, const std::string& title) override {
    told.push_back(title + " | " + text);
    return Next(yesNoCancel, SaleAnswer::kCancel, text);
  }
  // Unlike the questions, the number pad is not recorded in told.
  bool AskNumber(const std::string& title, const std::string&, std::string& typed) override {
    if (numbers.empty()) {
      ADD_FAILURE() << "unexpected number pad: " << title;
      return false;
    }
    typed = numbers.front();
    numbers.pop_front();
    return true;
  }
  bool ChooseSerialNumber(const std::vector<ProductPart>& units, std::string& key) override {
    offered.clear();
    for (const ProductPart& unit : units) offered.push_back(unit.SerialNumber);
    return Choose(key, "serial number");
  }
  // Takes every offered add-on without asking and without recording anything.
  bool ChooseAddOns(const std::string&, const std::vector<ProductAddOn>& offeredAddOns,
                    std::vector<ProductAddOn>& chosen) override {
    chosen = offeredAddOns;
    return true;
  }
  bool ChooseProduct(const std::string& title, const std::vector<Product>&,
                     std::string& key) override {
    return Choose(key, title);
  }
  bool ChooseCustomer(const std::vector<Customer>&, std::string& key) override {
    return Choose(key, "customer");
  }
  bool ChoosePromotion(const std::vector<Promotion>&, std::string& key) override {
    return Choose(key, "promotion");
  }
  bool EditNote(const std::string&, std::string& note) override {
    note = "noted";
    return true;
  }
  bool TakePayments(const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) override {
    if (!payments) {
      ADD_FAILURE() << "unexpected payments screen";
      return false;
    }
    return payments(ask, taken);
  }
  bool AllocateOverPayment(double, double, OverPaymentAnswer& answer) override {
    if (splits.empty()) {
      ADD_FAILURE() << "unexpected over-payment allocation";
      return false;
    }
    answer = splits.front();
    splits.pop_front();
    return true;
  }
  bool IssueGiftCertificate(const std::string&, const std::string&,
                            GiftCertificate& issued) override {
    if (!certificates) {
      ADD_FAILURE() << "unexpected gift certificate entry";
      return false;
    }
    return certificates(issued);
  }
  void VoidUnsavedCards(std::vector<OrderPayment>&) override {}
  void PrintReceipt(const std::string& orderNumber) override { printed.push_back(orderNumber); }
  // The ticket is recorded even when printKitchenTickets is false, so a test can see what a failed
  // print held.
  bool PrintKitchenTicket(const KitchenTicket& ticket) override {
    kitchenTickets.push_back(ticket);
    return printKitchenTickets;
  }
  void OpenCashDrawer() override { ++drawerOpened; }

 private:
  // ADD_FAILURE is non-fatal, so the test runs on and the controller receives the fallback answer.
  template <class T>
  T Next(std::deque<T>& answers, T otherwise, const std::string& what) {
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << what;
      return otherwise;
    }
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool Choose(std::string& key, const std::string& what) {
    key = Next(choices, std::string(), what);
    return !key.empty();
  }
};
