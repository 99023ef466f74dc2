// The counter's shop with the headless toolkit installed, for the sale and
// payment screens.
#pragma once

#include "support/HeadlessTest.h"
#include "support/ShopFixture.h"

class HeadlessShopFixture : public ShopFixture, protected HeadlessWindows {
 protected:
  void SetUp() override {
    Install();
    ASSERT_NO_FATAL_FAILURE(SetUpCounter());
  }
  void TearDown() override { Uninstall(); }
};
