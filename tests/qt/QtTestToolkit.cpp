/*
 * Provides the one QtToolkit shared by the Qt tests, through a gtest global environment that
 * creates it before the first test and deletes it after the last, and finds the images folder and
 * the screenshot folder from environment variables. Toolkit() dereferences the environment's
 * pointer, which is null outside that span.
 */
#include "qt/QtTestToolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ui/qt/QtToolkit.h"

namespace {

// One Qt application for the whole test program, taken down before exit.
class QtEnvironment : public ::testing::Environment {
 public:
  // QtToolkit gets argc 1 and an argv holding the program name and then null; both come from
  // members that live as long as the environment.
  void SetUp() override { toolkit = new QtToolkit(argc, argv); }
  void TearDown() override {
    delete toolkit;
    toolkit = nullptr;
  }
  static inline QtToolkit* toolkit = nullptr;

 private:
  int argc = 1;
  char name[9] = "qt_tests";
  char* argv[2] = {name, nullptr};
};

// Registering during static initialisation hands the environment to gtest, which owns it and runs
// SetUp and TearDown around all tests.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QtToolkit& Toolkit() { return *QtEnvironment::toolkit; }

std::string ImagesFolder() {
  const char* folder = std::getenv("ZADIVIDORERAV_IMAGES");
  // The build-time ZADO_BUILD_IMAGES is used when the variable is unset.
  return folder ? folder : ZADO_BUILD_IMAGES;
}

std::string ScreenshotFile(const std::string& scratch, const std::string& name) {
  const char* folder = std::getenv("ZADIVIDORERAV_SCREENSHOTS");
  // An empty variable counts as unset here, unlike in ImagesFolder.
  std::string base = folder && *folder ? folder : scratch;
  std::filesystem::create_directories(base);
  return base + "/" + name;
}
