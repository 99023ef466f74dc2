// The cashier of the quote controller's tests: answers from a script and
// keeps every message and question as "title | text". A question without a
// scripted answer fails the test and is answered no.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "orders/QuoteController.h"
#include "orders/QuotePage.h"

class FakeQuoteQuestions : public QuoteQuestions {
 public:
  std::vector<std::string> told;
  std::deque<bool> confirms;
  std::deque<SaleAnswer> yesNoCancel;
  std::deque<std::string> numbers;  // figures typed on the number pad
  std::deque<std::string> choices;  // keys picked in pickers ("" cancels)
  // The sale screen a conversion opens: the key of the order it saved.
  std::function<std::string(const SaleStart&)> sale;
  std::vector<QuoteListing> listed;  // the last quote look-up's rows
  std::vector<std::string> opened;   // pages handed to the viewer
  std::vector<QuoteDocument> printed;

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
  bool AskNumber(const std::string& title, const std::string& caption,
                 std::string& typed) override {
    told.push_back(title + " | " + caption);
    if (numbers.empty()) {
      ADD_FAILURE() << "unexpected number pad: " << title;
      return false;
    }
    typed = numbers.front();
    numbers.pop_front();
    return true;
  }
  bool ChooseCustomer(const std::vector<Customer>&, std::string& key) override {
    return Pick(key, "customer");
  }
  bool ChooseQuote(const std::vector<QuoteListing>& quotes, std::string& key) override {
    listed = quotes;
    return Pick(key, "quote");
  }
  std::string OpenSale(const SaleStart& start) override {
    if (!sale) {
      ADD_FAILURE() << "unexpected sale screen";
      return {};
    }
    return sale(start);
  }
  bool OpenDocument(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  void PrintDocument(const QuoteDocument& document) override { printed.push_back(document); }

  // The last message or question, "title | text".
  std::string Last() const { return told.empty() ? std::string() : told.back(); }

 private:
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
  bool Pick(std::string& key, const char* what) {
    if (choices.empty()) {
      ADD_FAILURE() << "unexpected " << what << " picker";
      return false;
    }
    key = choices.front();
    choices.pop_front();
    return !key.empty();
  }
};
