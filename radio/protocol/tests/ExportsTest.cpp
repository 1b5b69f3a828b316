// The shared library as a host loads it: every function by name, and the same function by its
// ordinal.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "qdxcli32.h"

namespace {

const char* const kByOrdinal[] = {
    "Do_Line_Open", "Do_Net_Open", "Do_Alive", "Do_Status", "Do_GetConfig", "Do_SendConfig",
    "Do_SetSatState", "Do_GetSatState", "Do_Download", "Do_Send", "Do_ReadData", "Do_HwTest",
    "Do_Single_Poll", "Do_Single_Data", "Do_LostFrame", "Do_Get_Version", "Do_Line_Close",
    "Do_Net_Close", "Do_Release_All", "QDXPH_New", "QDXPH_Delete", "QDXPH_Reset",
    "SetQDXPH_AddrPoll", "SetQDXPH_ComParam", "SetQDXPH_LostFrameBehaviour", "SetQDXPH_Buffer",
    "SetQDXPH_CmdSatAddr", "SetQDXPH_CmdTerm2W", "SetQDXPH_CmdArg", "SetQDXPH_Callback",
    "SetQDXPH_SerialLogFile", "GetQDXPH_AddrPoll", "GetQDXPH_ComParam", "GetQDXPH_Buffer",
    "QDXPH_Copy", "SetQDXPH_CmdSend", "Do_Net_Session"};

TEST(Exports, EveryFunctionByNameAndByOrdinal) {
    void* lib = ::dlopen(RAVLIN_QDXCLI32_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    using ByOrdinal = QDX_Proc (*)(int);
    auto byOrdinal = reinterpret_cast<ByOrdinal>(::dlsym(lib, "QDX_GetProcByOrdinal"));
    ASSERT_NE(byOrdinal, nullptr);
    for (int n = 1; n <= 37; ++n) {
        void* named = ::dlsym(lib, kByOrdinal[n - 1]);
        ASSERT_NE(named, nullptr) << kByOrdinal[n - 1];
        EXPECT_EQ(reinterpret_cast<void*>(byOrdinal(n)), named) << "ordinal " << n;
    }
    EXPECT_EQ(byOrdinal(0), nullptr);
    EXPECT_EQ(byOrdinal(38), nullptr);
    // Added for hosts that give the library its line: by name only, the ordinals unchanged.
    void* setLine = ::dlsym(lib, "QDX_SetPortLine");
    ASSERT_NE(setLine, nullptr);
    for (int n = 1; n <= 37; ++n) EXPECT_NE(reinterpret_cast<void*>(byOrdinal(n)), setLine) << "ordinal " << n;
    ::dlclose(lib);
}

}  // namespace
