// The window part of the test helpers: the headless toolkit installed for
// the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "ui/headless/HeadlessToolkit.h"

// The headless toolkit of one test, for a fixture that stands on another one
// (HeadlessShopFixture): Install in its SetUp, Uninstall in its TearDown.
class HeadlessWindows {
 protected:
  void Install();
  // Fails the test on anything the script did not expect.
  void Uninstall();
  // Every message box shown so far, as "title | text".
  std::vector<std::string> Texts() const;
  HeadlessToolkit toolkit;
};

// Installs a headless toolkit for the test and fails the test on anything the
// script did not expect.
class HeadlessTest : public ::testing::Test, protected HeadlessWindows {
 protected:
  void SetUp() override;
  void TearDown() override;
};
