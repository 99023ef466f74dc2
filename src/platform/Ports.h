// The ports a cash drawer can hang on, by the names the shop picks ("COM1"
// to "COM4", "USB1" to "USB4"), and the devices they are on this system:
// the serial ports /dev/ttyS0 to /dev/ttyS3 and the USB printer-class
// devices /dev/usb/lp0 to /dev/usb/lp3. A port can be pointed elsewhere (a
// USB serial adapter, a test's file).
#pragma once

#include <string>

namespace ports {

// The device of a port name (ignoring case); empty for a name that is not a
// port.
std::string DevicePath(const std::string& portName);
// Points a port name at another device or file; an empty path restores the
// system's device.
void SetDevicePath(const std::string& portName, const std::string& path);
// Writes the bytes to the port as they are (binary); false with the reason
// in `error` for an unknown port, a device that cannot be opened or a write
// that did not go through whole.
bool Write(const std::string& portName, const std::string& bytes, std::string& error);

}  // namespace ports
