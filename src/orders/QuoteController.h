// The quote behind the quote screen: the quote being made or looked at, its
// customer and lines, the figures, and every command of the screen. The
// cashier is asked and told through QuoteQuestions; nothing here knows about
// windows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"
#include "orders/OpenOrders.h"
#include "sales/SaleController.h"
#include "sales/SaleQuestions.h"
#include "screens/Login.h"

class wcsDatabase;

// A stored quote as the look-up lists it.
struct QuoteListing {
  std::string key;
  std::string number;
  std::string date;  // as the shop shows dates
  std::string customer;
  double total = 0;
  bool converted = false;
};

class QuoteQuestions {
 public:
  virtual ~QuoteQuestions() = default;
  virtual void Tell(const std::string& text, const std::string& title, SaleNotice kind) = 0;
  // A yes/no question; true for yes.
  virtual bool Confirm(const std::string& text, const std::string& title) = 0;
  virtual SaleAnswer AskYesNoCancel(const std::string& text, const std::string& title) = 0;
  // A figure on the number pad, as typed.
  virtual bool AskNumber(const std::string& title, const std::string& caption,
                         std::string& typed) = 0;
  virtual bool ChooseCustomer(const std::vector<Customer>& customers, std::string& key) = 0;
  virtual bool ChooseQuote(const std::vector<QuoteListing>& quotes, std::string& key) = 0;
  // Opens the sale screen on a new order from these lines; the key of the
  // order once it was saved there, empty when it was not.
  virtual std::string OpenSale(const SaleStart& start) = 0;
  // Hands the written quote page to the desktop's viewer; false when it
  // could not.
  virtual bool OpenDocument(const std::string& path) = 0;
  // Prints the quote through the printer of reports (a PDF file without
  // one); says itself what went wrong.
  virtual void PrintDocument(const struct QuoteDocument& document) = 0;
};

struct QuoteContext {
  wcsDatabase* db = nullptr;
  // Who is logged in: the quote's employee and the rights a command needs.
  CurrentLogin login;
  // Where quote pages are written (a folder of the data folder).
  std::string documentFolder;
  // The images folder, where the shop's logo is.
  std::string imagesFolder;
};

// The words of the screen.
inline constexpr const char* kQuoteItems = "Q U O T E   I T E M S";

class QuoteController {
 public:
  QuoteController(QuoteContext context, QuoteQuestions& questions);

  const QuoteHeader& Quote() const { return quote_; }
  const std::string& CustomerName() const { return customerName_; }
  // "New Quote", or "Quote " and the number of a stored quote.
  std::string Title() const;
  // A converted quote is only looked at and printed.
  bool IsReadOnly() const { return quote_.Converted(); }
  bool IsDirty() const { return dirty_; }
  // The figures of the quote as it stands, and the discount of one line.
  QuoteTotals Totals() const;
  double LineDiscount(int row) const;
  // The lines as the grid shows them: name, price, quantity, item total and
  // category.
  std::vector<std::vector<std::string>> Rows();

  // A customer chosen before the screen opened.
  void SetCustomer(const std::string& key);

  // --- Commands: each true when it did what was asked --------------------
  ProductMatches Find(const std::string& sku, const std::string& description);
  bool AddToQuote(const Product& product);
  bool Delete(int row);
  bool SelectCustomer();
  bool NewQuote();
  bool LookupQuoteByNumber();
  bool LookupQuote();
  bool SetDiscount();
  bool SetSurcharge();
  // `tell`: say "Quote saved!" (a save on the way to another command does
  // not).
  bool Save(bool tell = true);
  // Writes the quote page (QUOTE.html of the quote's own folder), opens it
  // and prints the quote.
  bool Print();
  bool ConvertToOrder();
  bool Void();
  // Leaving the screen or the quote: a changed quote asks "Confirm Save?".
  // True when it may be left.
  bool CloseCheck();

  // The page of the stored quote: where Print writes it.
  std::string DocumentPath() const;

 private:
  bool Refuse(const std::string& text, const std::string& title,
              SaleNotice kind = SaleNotice::kWarning);
  bool Editable();
  bool Show(const std::string& key);
  void Clear();
  bool ReadFigure(const std::string& typed, double high, int decimals, double& value) const;

  QuoteContext context_;
  wcsDatabase& db_;
  QuoteQuestions& questions_;
  QuoteHeader quote_;
  std::string customerName_;
  bool dirty_ = false;
  std::map<std::string, std::string> categories_;  // key -> name, as read
};
