/*
 * Registers the five classes in the process's class table with one factory each, and removes them
 * by the same progIds. Only the control's factory captures the event loop; collections and items
 * get a fresh LinkContext with no library or handle, so their calls that need the library are
 * refused.
 */
#include "radio/linkcontrol/LinkControlClasses.h"

#include "platform/automation/ClassFactory.h"
#include "radio/linkcontrol/QDXCCTL.h"

namespace ravlin::linkcontrol {

void registerClasses(platform::EventLoop& loop) {
  auto& table = platform::ClassFactory::instance();
  // The loop is captured by reference, hence the rule that it outlive every control made by name.
  table.registerClass(kControlClass.progId, kControlClass.description,
                      [&loop] { return std::make_shared<QDXCCTL>(loop); });
  table.registerClass(kSatsClass.progId, kSatsClass.description,
                      [] { return std::make_shared<Sats>(std::make_shared<LinkContext>()); });
  table.registerClass(kSatClass.progId, kSatClass.description,
                      [] { return std::make_shared<Sat>(0, std::make_shared<LinkContext>()); });
  table.registerClass(kDevicesClass.progId, kDevicesClass.description,
                      [] { return std::make_shared<Devices>(std::make_shared<LinkContext>()); });
  table.registerClass(kDeviceClass.progId, kDeviceClass.description,
                      [] { return std::make_shared<Device>(0, 0, std::make_shared<LinkContext>()); });
}

void unregisterClasses() {
  auto& table = platform::ClassFactory::instance();
  for (const ClassName& c : {kControlClass, kSatsClass, kSatClass, kDevicesClass, kDeviceClass})
    table.unregisterClass(c.progId);
}

}  // namespace ravlin::linkcontrol
