/*
 * Loads the radio protocol library with dlopen and fills a QdxFunctions table by asking its
 * QDX_GetProcByOrdinal export for each function's ordinal. openLibrary chooses where to look from
 * the given path and gathers the loader's messages into one error text. The constructor then binds
 * every required ordinal, keeps the first missing one as the error, and reports the binding usable
 * only if none was missing.
 */
#include "radio/linkcontrol/LibraryBinding.h"

#include "platform/paths/Paths.h"

#include <dlfcn.h>

namespace ravlin::linkcontrol {

namespace {

// Returns a dlopen handle or null; on null, `error` names the file or library tried, followed by
// the loader's reasons joined by "; ". The versioned name is tried before the plain one wherever a
// folder is searched.
void* openLibrary(const std::filesystem::path& path, std::string& error) {
  // RTLD_NODELETE: library threads may still be finishing when the last control goes.
  const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  std::string reasons;
  auto tryOpen = [&](const std::string& name) -> void* {
    if (void* h = ::dlopen(name.c_str(), flags)) return h;
    const char* why = ::dlerror();
    const std::string reason = why ? why : name + ": not loaded";
    // A reason already recorded is not added again, so repeated identical failures appear once in
    // the error.
    if (reasons.find(reason) == std::string::npos) reasons += (reasons.empty() ? "" : "; ") + reason;
    return nullptr;
  };
  std::error_code ec;
  // A non-empty path that is not a folder, including one that does not exist (is_directory then
  // gives false), is taken as the library file itself.
  if (!path.empty() && !std::filesystem::is_directory(path, ec)) {
    void* h = tryOpen(path.string());
    if (!h) error = "Cannot load " + path.string() + ": " + reasons;
    return h;
  }
  const char* const names[] = {LibraryBinding::kVersionedName, LibraryBinding::kLibraryName};
  if (!path.empty()) {
    for (const char* name : names)
      if (void* h = tryOpen((path / name).string())) return h;
  } else {
    // Beside the program, then in the lib folder of a build tree or an install (programs in bin/).
    for (const auto& dir : {platform::programDir(), platform::programDir() / ".." / "lib"})
      for (const char* name : names)
        if (std::filesystem::exists(dir / name, ec))
          if (void* h = tryOpen((dir / name).string())) return h;
    // Bare names let dlopen search its default path, such as LD_LIBRARY_PATH and the loader cache.
    for (const char* name : names)
      if (void* h = tryOpen(name)) return h;
  }
  error = std::string("Cannot load ") + LibraryBinding::kLibraryName + ": " + reasons;
  return nullptr;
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
  // Stores the ordinal's function cast to the slot's own pointer type. A missing ordinal leaves
  // its slot null and only the first one names the error: if 7 and 26 were both missing, the error
  // cites 7, since binds run in this order.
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
  // Ordinal 37 does not count as missing: without it netSession stays null and ok_ is unaffected.
  if (QDX_Proc p = byOrdinal(37)) fns_.netSession = reinterpret_cast<decltype(fns_.netSession)>(p);
  ok_ = !missing;
}

}  // namespace ravlin::linkcontrol
