// How figures are rounded, written and read: the same under every process
// locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/Money.h"
#include "platform/Text.h"

namespace {

// Switches the process's numeric locale to a comma-decimal one for the test
// (when the machine has one), as the desktop toolkit does at start-up.
class CommaLocale {
 public:
  // The current numeric locale is saved first, then each comma-decimal candidate is tried in turn.
  // The first one the system accepts stays set. If none is accepted, active_ stays false and the
  // locale is left as it was.
  CommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    old_ = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name)) {
        active_ = true;
        break;
      }
    }
  }
  // The saved locale is restored so that later tests in the process see the original number
  // format.
  ~CommaLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string old_;
  bool active_ = false;
};

// Both the plain test and the comma-locale test use this one body, so they hold identical
// expectations.
void ExpectFiguresRight() {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {12.5, 2, "12.50"},
      {3.225, 2, "3.23"},  // three 1.00 items at 7.5 %: 3 + 0.225
      {3 + 3 * 1.00 * 7.5 / 100, 2, "3.23"},
      {1.005, 2, "1.01"},
      {-1.005, 2, "-1.01"},
      {2.675, 2, "2.68"},
      {0.125, 2, "0.13"},
      {-0.001, 2, "0.00"},  // never "-0.00"
      {0, 2, "0.00"},
      {1234567.891, 2, "1234567.89"},
      {1e20, 2, "100000000000000000000.00"},
      {2.5, 6, "2.500000"},
      {0.0000005, 6, "0.000001"},
      {7.0, 0, "7"},
  };
  // Halves round away from zero, so 1.005 gives 1.01 and -1.005 gives -1.01 even though neither is
  // stored exactly as a double. A negative value that rounds to zero is written without its sign.
  for (const Case& c : cases) {
    EXPECT_EQ(money::Format(c.value, c.decimals), c.text) << c.value;
  }
  // Rounding is symmetric: -3.225 goes to -3.23, not -3.22.
  EXPECT_EQ(money::RoundCents(3.225), 3.23);
  EXPECT_EQ(money::RoundCents(-3.225), -3.23);

  struct Read {
    const char* text;
    double value;
  } reads[] = {
      {"12.50", 12.5}, {"  7.25xyz", 7.25}, {"+3", 3},      {"-0.5", -0.5},
      {"", 0},         {"abc", 0},          {"2.46", 2.46}, {"1e2", 100},
  };
  for (const Read& r : reads) {
    EXPECT_EQ(money::Parse(r.text), r.value) << r.text;
    EXPECT_EQ(text::ToDouble(r.text), r.value) << r.text;
  }
  double v = -1;
  EXPECT_TRUE(money::ParseExact(" 12.50 ", v));
  EXPECT_EQ(v, 12.5);
  // ParseExact tolerates only surrounding blanks. A comma decimal, an exponent, a doubled sign,
  // infinity or a currency sign all make it fail.
  for (const char* bad : {"12,50", "1.2.3", "abc", "", "1e2", "--1", "inf", "$5"}) {
    EXPECT_FALSE(money::ParseExact(bad, v)) << bad;
  }
  // A version number read back compares the same way it was written.
  EXPECT_LT(money::Parse("2.40"), money::Parse("2.46"));
}

TEST(MoneyTest, FiguresAreRoundedWrittenAndReadAsOnPaper) { ExpectFiguresRight(); }

// The figure written by the general conversion of the rounded value, as
// the program wrote every figure before its shorter way for ordinary ones.
std::string Converted(double value, int decimals) {
  // to_chars reports an error if the buffer is too small, and the EXPECT below catches that.
  std::array<char, 400> buffer{};
  const double rounded = money::Round(value, decimals);
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                    std::chars_format::fixed, decimals);
  EXPECT_EQ(error, std::errc());
  std::string text(buffer.data(), end);
  // -0.004 at two places converts to "-0.00". Only such all-zero texts lose the minus, so "-0.01"
  // keeps it.
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

TEST(MoneyTest, EveryFigureIsWrittenAsTheGeneralConversionWritesIt) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::vector<double> values = {0.5, -0.5, 0.005, 0.015, 9.995, 99999.995, 1e-7, -1e-7};
  // 400 values are drawn for each power of ten from 1e-8 to 1e17, with either sign.
  for (int magnitude = -8; magnitude <= 17; ++magnitude) {
    for (int n = 0; n < 400; ++n) values.push_back(mantissa(random) * std::pow(10.0, magnitude));
  }
  // Either side of the largest figure written the short way, at 2 places.
  for (double units : {1125899906842623.0, 1125899906842624.0, 1125899906842625.0}) {
    values.push_back(units / 100);
    values.push_back(-units / 100);
  }
  // ASSERT stops at the first mismatch, so one fault does not flood the output with thousands of
  // failures.
  for (int decimals : {0, 1, 2, 3, 4, 6, 9}) {
    for (double value : values) {
      ASSERT_EQ(money::Format(value, decimals), Converted(value, decimals))
          << value << " at " << decimals;
    }
  }
}

TEST(MoneyTest, TheProcessLocaleChangesNoFigure) {
  // When no comma-decimal locale is installed the test fails instead of passing without checking
  // anything.
  CommaLocale locale;
  ASSERT_TRUE(locale.Active()) << "no comma-decimal locale is installed (scripts/setup installs "
                                  "de_DE.UTF-8)";
  ExpectFiguresRight();
}

TEST(MoneyTest, WholeQuantitiesAndSameAmounts) {
  struct Case {
    double quantity;
    bool whole;
  } cases[] = {{2, true},     {2.0000001, true}, {-3, true},    {0, true},     {1.5, false},
               {0.01, false}, {-0.5, false},     {2.004, true}, {2.006, false}};
  // The cases bound the tolerance for a whole quantity: 2.004 counts as whole and 2.006 does not.
  for (const Case& c : cases) EXPECT_EQ(money::IsWhole(c.quantity), c.whole) << c.quantity;
  // Amounts under a cent apart are the same, so 10.009 matches 10.00 but 10.01 does not. IsZero
  // flips between 0.004 and 0.005.
  EXPECT_TRUE(money::Same(10.00, 10.009));
  EXPECT_FALSE(money::Same(10.00, 10.01));
  EXPECT_TRUE(money::IsZero(0.004));
  EXPECT_FALSE(money::IsZero(0.005));
  // A payment, tip or quantity is given only above one cent.
  for (double amount : {0.0, 0.01, -5.0}) EXPECT_FALSE(money::IsGiven(amount)) << amount;
  for (double amount : {0.011, 1.0}) EXPECT_TRUE(money::IsGiven(amount)) << amount;
}

}  // namespace

namespace {

TEST(TextOrder, NumbersSortAsNumbers) {
  // Digit runs compare by value, so 2 precedes 10 and 007 sits before 7.5. Letters ignore case,
  // and stable_sort keeps Bar before bar as given. The empty name sorts first.
  std::vector<std::string> names = {"100", "Ring 10", "11",  "2",   "ring 9", "1",
                                    "10",  "Bar",     "007", "7.5", "bar",    ""};
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return text::NaturalLess(a, b);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"", "1", "2", "007", "7.5", "10", "11", "100", "Bar",
                                             "bar", "ring 9", "Ring 10"}));
}

}  // namespace

// What a person types into a number field: its value, or no number at all.
TEST(MoneyTest, TypedNumbersAreReadWholeOrRefused) {
  struct Case {
    const char* typed;
    bool number;
    double value;
  };
  // Commas are accepted only as thousands separators: a first group of one to three digits, then
  // groups of exactly three, all before the point.
  const Case cases[] = {
      {"12.50", true, 12.5},
      {" 12.5 ", true, 12.5},
      {"-3", true, -3},
      {"+3", true, 3},
      {"0", true, 0},
      {".5", true, 0.5},
      {"1,000.00", true, 1000},
      {"1,000", true, 1000},
      {"-12,345.6", true, -12345.6},
      {"1,234,567.89", true, 1234567.89},
      {"999,999", true, 999999},
      {"12,50", false, 0},
      {"1,00", false, 0},
      {"1,0000", false, 0},
      {"1234,567", false, 0},
      {"1,00,000", false, 0},
      {",500", false, 0},
      {"1,000,00", false, 0},
      {"1,,000", false, 0},
      {"1,000.0,0", false, 0},
      {"abc", false, 0},
      {"$50", false, 0},
      {"50$", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"1e3", false, 0},
      {"1 000", false, 0},
      {"--1", false, 0},
      {"12.5.1", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    // v starts at -99 so the next check also proves that refused text leaves the output untouched.
    double v = -99;
    EXPECT_EQ(money::ReadTyped(c.typed, v), c.number) << '"' << c.typed << '"';
    EXPECT_EQ(v, c.number ? c.value : -99) << '"' << c.typed << '"';
  }
}
