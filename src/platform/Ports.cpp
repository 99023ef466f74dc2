/*
 * Maps the program's port names (COM1 to COM4, USB1 to USB4) to device paths and writes raw bytes
 * to them. Names are trimmed and upper-cased before lookup. A path set through SetDevicePath takes
 * precedence over the built-in mapping until an empty path clears it. Write resolves the path
 * through DevicePath on each call, so a change applies to the next write.
 */
#include "platform/Ports.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Text.h"

namespace ports {
namespace {

std::map<std::string, std::string>& Overrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

}  // namespace

std::string DevicePath(const std::string& portName) {
  const std::string name = text::ToUpperAscii(text::TrimSpace(portName));
  if (const auto found = Overrides().find(name); found != Overrides().end()) return found->second;
  if (name.size() == 4 && name[3] >= '1' && name[3] <= '4') {
    // Device numbers start at 0: "COM1" maps to "/dev/ttyS0", and " usb2" to "/dev/usb/lp1".
    const std::string number(1, static_cast<char>(name[3] - 1));
    if (name.compare(0, 3, "COM") == 0) return "/dev/ttyS" + number;
    if (name.compare(0, 3, "USB") == 0) return "/dev/usb/lp" + number;
  }
  return {};
}

void SetDevicePath(const std::string& portName, const std::string& path) {
  const std::string name = text::ToUpperAscii(text::TrimSpace(portName));
  if (path.empty()) {
    Overrides().erase(name);
  } else {
    Overrides()[name] = path;
  }
}

bool Write(const std::string& portName, const std::string& bytes, std::string& error) {
  const std::string path = DevicePath(portName);
  if (path.empty()) {
    error = "\"" + portName + "\" is not a port";
    return false;
  }
  FILE* port = std::fopen(path.c_str(), "wb");
  if (!port) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), port) == bytes.size();
  // The close is checked too, since buffered bytes that fail to reach the device only show up
  // there.
  const bool closed = std::fclose(port) == 0;
  if (!written || !closed) {
    error = path + ": the write did not go through";
    return false;
  }
  return true;
}

}  // namespace ports
