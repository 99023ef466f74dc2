// A shop-sized database of the program for the benchmarks: the program's own
// tables and indexes, current version, with customers, products and a
// history of orders (lines and payments) written as the program writes them.
// It is made once and kept: later runs copy it.
#pragma once

#include <string>

namespace bench {

struct ShopSize {
  int orders = 100000;
  int linesPerOrder = 10;
  int customers = 5000;
  int products = 10000;
};

// The path of a shop database of that size in `folder`, made there first
// when it is not there yet (a minute or so for a million lines).
std::string ShopDatabase(const std::string& folder, const ShopSize& size);

}  // namespace bench
