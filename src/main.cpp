// The desktop program: the Qt window system over the program's own start-up.
#include "app/Startup.h"
#include "platform/Folders.h"
#include "ui/qt/QtToolkit.h"

int main(int argc, char** argv) {
  QtToolkit toolkit(argc, argv);
  wcsToolkit::SetCurrent(&toolkit);
  int result = RunZaDividOrErav(folders::PlatformRoot());
  wcsToolkit::SetCurrent(nullptr);
  return result;
}
