// The one Qt toolkit of the Qt test program, made before the first test and
// taken down after the last.
#pragma once

#include <string>

class QtToolkit;

QtToolkit& Toolkit();
// The images the build draws (or $ZADIVIDORERAV_IMAGES).
std::string ImagesFolder();
// Where a test puts a picture it takes: the folder named by
// $ZADIVIDORERAV_SCREENSHOTS when that is set (to look at them), otherwise
// `scratch`, a temporary folder the test removes.
std::string ScreenshotFile(const std::string& scratch, const std::string& name);
