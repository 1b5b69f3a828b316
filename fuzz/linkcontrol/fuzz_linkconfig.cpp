// QDXCCtl.cfg as read by the link control: any bytes give a record or a short file, and a whole
// record written again reads back the same.
#include "radio/linkcontrol/ConfigFile.h"

#include <cstdlib>
#include <string>

using ravlin::linkcontrol::ConfigFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto r = ConfigFile::decode(bytes);
  if (r.status == ConfigFile::ReadStatus::Ok) {
    const auto again = ConfigFile::decode(ConfigFile::encode(r.config));
    if (again.status != ConfigFile::ReadStatus::Ok || ConfigFile::encode(again.config) != ConfigFile::encode(r.config))
      std::abort();
  }
  return 0;
}
