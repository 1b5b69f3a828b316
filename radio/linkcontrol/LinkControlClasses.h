#pragma once
// The control's classes in the process's class table (platform::ClassFactory), under the names
// and descriptions hosts create them by. A program registers them once at start-up.

namespace ravlin::platform {
class EventLoop;
}

namespace ravlin::linkcontrol {

struct ClassName {
  const char* progId;  // versioned; the table also knows it without ".1"
  const char* description;
};

inline constexpr ClassName kControlClass{"QOVMARLControl.QDXCCTL.1", "Zentrol ATL Control 1.3"};
inline constexpr ClassName kSatsClass{"QOVMARLControl.Sats.1", "Sats Class"};
inline constexpr ClassName kSatClass{"QOVMARLControl.Sat.1", "Sat Class"};
inline constexpr ClassName kDevicesClass{"QOVMARLControl.Devices.1", "Devices Class"};
inline constexpr ClassName kDeviceClass{"QOVMARLControl.Device.1", "Device Class"};

// A QDXCCTL made by name runs on `loop`, which must outlive every control made so. Collections
// and items made by name belong to no control: their commands are refused.
void registerClasses(platform::EventLoop& loop);
void unregisterClasses();

}  // namespace ravlin::linkcontrol
