// A window that reads the database itself: the window check must refuse it.
#include <string>

std::string ExampleQuery(const std::string& key) {
  return "SELECT Name FROM Customer WHERE wcsuid='" + key + "'";
}
