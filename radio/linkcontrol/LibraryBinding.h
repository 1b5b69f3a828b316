#pragma once
// The radio protocol library as the control binds it: loaded with dlopen by its versioned name
// libqdxcli32.so.1, else by libqdxcli32.so (from the program folder first, then the default
// search path), and each function taken by its ordinal through QDX_GetProcByOrdinal. A library
// stays loaded for the rest of the process: its threads may outlive a control for a moment.

#include "qdxcli32.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ravlin::linkcontrol {

// The functions the control uses, by their ordinals; netSession may be missing from an older
// library.
struct QdxFunctions {
  decltype(&Do_Line_Open) lineOpen = nullptr;              // 1
  decltype(&Do_Net_Open) netOpen = nullptr;                // 2
  decltype(&Do_Alive) alive = nullptr;                     // 3
  decltype(&Do_Status) status = nullptr;                   // 4
  decltype(&Do_GetConfig) getConfig = nullptr;             // 5
  decltype(&Do_SendConfig) sendConfig = nullptr;           // 6
  decltype(&Do_SetSatState) setSatState = nullptr;         // 7
  decltype(&Do_GetSatState) getSatState = nullptr;         // 8
  decltype(&Do_Send) send = nullptr;                       // 10
  decltype(&Do_ReadData) readData = nullptr;               // 11
  decltype(&Do_LostFrame) lostFrame = nullptr;             // 15
  decltype(&Do_Get_Version) getVersion = nullptr;          // 16
  decltype(&Do_Line_Close) lineClose = nullptr;            // 17
  decltype(&Do_Net_Close) netClose = nullptr;              // 18
  decltype(&Do_Release_All) releaseAll = nullptr;          // 19
  decltype(&QDXPH_New) newRecord = nullptr;                // 20
  decltype(&QDXPH_Delete) deleteRecord = nullptr;          // 21
  decltype(&QDXPH_Reset) resetRecord = nullptr;            // 22
  decltype(&SetQDXPH_AddrPoll) setAddrPoll = nullptr;      // 23
  decltype(&SetQDXPH_ComParam) setComParam = nullptr;      // 24
  decltype(&SetQDXPH_LostFrameBehaviour) setLostFrameBehaviour = nullptr;  // 25
  decltype(&SetQDXPH_Buffer) setBuffer = nullptr;          // 26
  decltype(&SetQDXPH_CmdSatAddr) setCmdSatAddr = nullptr;  // 27
  decltype(&SetQDXPH_CmdTerm2W) setCmdTerm2W = nullptr;    // 28
  decltype(&SetQDXPH_Callback) setCallback = nullptr;      // 30
  decltype(&Do_Net_Session) netSession = nullptr;          // 37, optional
};

class LibraryBinding {
 public:
  static constexpr const char* kLibraryName = "libqdxcli32.so";
  static constexpr const char* kVersionedName = "libqdxcli32.so.1";

  // Loads and binds. `path` empty: the program folder, then the default search path; a folder:
  // the library's names in it; else that file. On failure functions() is null and error() says
  // what was missing, with the loader's reasons.
  explicit LibraryBinding(const std::filesystem::path& path = {});

  const QdxFunctions* functions() const { return ok_ ? &fns_ : nullptr; }
  const std::string& error() const { return error_; }

 private:
  QdxFunctions fns_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace ravlin::linkcontrol
