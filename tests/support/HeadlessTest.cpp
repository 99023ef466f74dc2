#include "support/HeadlessTest.h"

void HeadlessTest::SetUp() { wcsToolkit::SetCurrent(&toolkit); }

void HeadlessTest::TearDown() {
  wcsToolkit::SetCurrent(nullptr);
  for (const std::string& failure : toolkit.Failures()) ADD_FAILURE() << failure;
  for (const std::string& leftover : toolkit.Leftovers()) ADD_FAILURE() << leftover;
}

std::vector<std::string> HeadlessTest::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : toolkit.Transcript()) texts.push_back(m.title + " | " + m.text);
  return texts;
}
