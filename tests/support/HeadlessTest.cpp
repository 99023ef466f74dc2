/*
 * Installs the headless toolkit as the current one for a test, then uninstalls it and turns each
 * recorded failure and leftover into a test failure.
 */
#include "support/HeadlessTest.h"

void HeadlessWindows::Install() { wcsToolkit::SetCurrent(&toolkit); }

void HeadlessWindows::Uninstall() {
  wcsToolkit::SetCurrent(nullptr);
  for (const std::string& failure : toolkit.Failures()) ADD_FAILURE() << failure;
  for (const std::string& leftover : toolkit.Leftovers()) ADD_FAILURE() << leftover;
}

// Reads the toolkit's transcript in the order the boxes were shown.
std::vector<std::string> HeadlessWindows::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : toolkit.Transcript()) texts.push_back(m.title + " | " + m.text);
  return texts;
}

void HeadlessTest::SetUp() { Install(); }

void HeadlessTest::TearDown() { Uninstall(); }
