#include "qdxcli32.h"

// Placeholder exports until the library engine lands.
extern "C" {
QDX_API int32_t Do_Line_Open(QDXPH*) { return 0; }
QDX_API int32_t Do_Net_Open(QDXPH*) { return 0; }
QDX_API int32_t Do_Alive(QDXPH*) { return 0; }
QDX_API int32_t Do_Status(QDXPH*) { return 0; }
QDX_API int32_t Do_GetConfig(QDXPH*) { return 0; }
QDX_API int32_t Do_SendConfig(QDXPH*) { return 0; }
QDX_API int32_t Do_SetSatState(QDXPH*, int32_t) { return 0; }
QDX_API int32_t Do_GetSatState(QDXPH*, int32_t*) { return 0; }
QDX_API int32_t Do_Download(QDXPH*, const char*, int32_t) { return 0; }
QDX_API int32_t Do_Send(QDXPH*) { return 0; }
QDX_API int32_t Do_ReadData(QDXPH*, uint8_t*, uint16_t, uint32_t*) { return 0; }
QDX_API int32_t Do_HwTest(QDXPH*) { return 0; }
QDX_API int32_t Do_Single_Poll(QDXPH*, uint8_t*, uint16_t*) { return 0; }
QDX_API int32_t Do_Single_Data(QDXPH*, const uint8_t*, uint16_t) { return 0; }
QDX_API int32_t Do_LostFrame(QDXPH*, int32_t) { return 0; }
QDX_API int32_t Do_Get_Version(char*) { return 0; }
QDX_API int32_t Do_Line_Close(QDXPH*) { return 0; }
QDX_API int32_t Do_Net_Close(QDXPH*) { return 0; }
QDX_API void Do_Release_All(QDXPH*) {}
}
