#include "radio/linkcontrol/LibraryBinding.h"

#include "platform/paths/Paths.h"

#include <dlfcn.h>

namespace ravlin::linkcontrol {

namespace {

void* openLibrary(const std::filesystem::path& path, std::string& error) {
  // RTLD_NODELETE: library threads may still be finishing when the last control goes.
  const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  if (!path.empty()) {
    void* h = ::dlopen(path.c_str(), flags);
    if (!h) error = "Cannot load " + path.string() + ": " + ::dlerror();
    return h;
  }
  // Beside the program, then in the lib folder of a build tree (programs in bin/).
  for (const auto& candidate : {platform::programFile(LibraryBinding::kLibraryName),
                                platform::programDir() / ".." / "lib" / LibraryBinding::kLibraryName}) {
    if (std::filesystem::exists(candidate)) {
      if (void* h = ::dlopen(candidate.c_str(), flags)) return h;
    }
  }
  void* h = ::dlopen(LibraryBinding::kLibraryName, flags);
  if (!h) error = std::string("Cannot load ") + LibraryBinding::kLibraryName + ": " + ::dlerror();
  return h;
}

}  // namespace

LibraryBinding::LibraryBinding(const std::filesystem::path& path) {
  void* handle = openLibrary(path, error_);
  if (!handle) return;
  auto byOrdinal = reinterpret_cast<QDX_Proc (*)(int32_t)>(::dlsym(handle, "QDX_GetProcByOrdinal"));
  if (!byOrdinal) {
    error_ = "QDX_GetProcByOrdinal not found in the radio protocol library";
    return;
  }
  bool missing = false;
  auto bind = [&](auto& slot, int ordinal) {
    QDX_Proc p = byOrdinal(ordinal);
    if (!p) {
      if (!missing) error_ = "Ordinal " + std::to_string(ordinal) + " not found in the radio protocol library";
      missing = true;
      return;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(p);
  };
  bind(fns_.lineOpen, 1);
  bind(fns_.netOpen, 2);
  bind(fns_.alive, 3);
  bind(fns_.status, 4);
  bind(fns_.getConfig, 5);
  bind(fns_.sendConfig, 6);
  bind(fns_.setSatState, 7);
  bind(fns_.getSatState, 8);
  bind(fns_.send, 10);
  bind(fns_.readData, 11);
  bind(fns_.lostFrame, 15);
  bind(fns_.getVersion, 16);
  bind(fns_.lineClose, 17);
  bind(fns_.netClose, 18);
  bind(fns_.releaseAll, 19);
  bind(fns_.newRecord, 20);
  bind(fns_.deleteRecord, 21);
  bind(fns_.resetRecord, 22);
  bind(fns_.setAddrPoll, 23);
  bind(fns_.setComParam, 24);
  bind(fns_.setLostFrameBehaviour, 25);
  bind(fns_.setBuffer, 26);
  bind(fns_.setCmdSatAddr, 27);
  bind(fns_.setCmdTerm2W, 28);
  bind(fns_.setCallback, 30);
  ok_ = !missing;
}

}  // namespace ravlin::linkcontrol
