/* Radio protocol library (libqdxcli32.so): C interface for hosts.
 *
 * A host allocates a handle record with QDXPH_New, fills it only through the
 * setters, calls the Do_ functions and hears back through its callback table.
 * Every function is exported with C linkage under the name below; a host that
 * binds by number uses QDX_GetProcByOrdinal (ordinals 1 to 37). QDX_SetPortLine
 * has no ordinal.
 */
#ifndef RAVLIN_QDXCLI32_H
#define RAVLIN_QDXCLI32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QDX_API __attribute__((visibility("default")))
#else
#define QDX_API
#endif

enum {
    QDX_MAX_STATIONS = 2048,
    QDX_BUFFER_SIZE = 504,
    QDX_MAX_SEND_DATA = 240,
    QDX_PIPE_SIZE = 16384,
    QDX_STATION_CONFIG_SIZE = 50,
    QDX_DEVICE_INFO_SIZE = 6,
    QDX_ADDRESS_OFFSET = 2048, /* wire address = station ID + 2048 */
    QDX_PIPE_KIND_TWO_WAY = 255
};

/* Error codes handed to the error callback (slot 1). */
enum {
    QDX_ERR_SYNC_OBJECT = 1000,
    QDX_ERR_OPEN_SERIAL = 1001,
    QDX_ERR_READ_DATA = 1002,
    QDX_ERR_NO_STATION = 1003,
    QDX_ERR_WRONG_STATION_ADDRESS_LIST = 1004,
    QDX_ERR_CREATE_THREAD = 1005,
    QDX_ERR_STATION_DESCRIPTOR = 1006,
    QDX_ERR_DEVICE_DESCRIPTOR = 1007,
    QDX_ERR_WRONG_STATION_ADDRESS = 1008,
    QDX_ERR_WRONG_DEVICE_ADDRESS = 1009,
    QDX_ERR_UNKNOWN_FRAME_TYPE = 1010,
    QDX_ERR_SHORT_POLL_ANSWER = 1011,
    QDX_ERR_NOT_POLLING = 1012,
    QDX_ERR_LINE_CLOSED = 1013,
    QDX_ERR_CREATE_COMMAND_THREAD = 1014,
    QDX_ERR_ALIVE = 1016,
    QDX_ERR_STATUS = 1017,
    QDX_ERR_SEND_CONFIG = 1018,
    QDX_ERR_GET_CONFIG = 1019,
    QDX_ERR_HW_TEST = 1020,
    QDX_ERR_UNKNOWN_COMMAND = 1021,
    QDX_ERR_SEND_DATA = 1022,
    QDX_ERR_INITIAL_GET_CONFIG = 1023,
    QDX_ERR_DOWNLOAD_FILE = 1024,
    QDX_ERR_DOWNLOAD_STATE = 1025,
    QDX_ERR_HW_EXCHANGE = 1026,
    QDX_ERR_INITIAL_PHASE = 1027,
    QDX_ERR_DEFAULT_ADDRESS = 1028,
    QDX_ERR_SERVER_BASE = 3000,    /* 3000 + refusal code (49 or more) */
    QDX_ERR_SERVER_PARAMETERS = 3000,
    QDX_ERR_SERVER_NO_TEXT = 3001,
    QDX_ERR_STATION_BROKEN = 4000,
    QDX_ERR_RECOVERY_FAILED = 4001
};

/* Failure ID of station 0 in the result callbacks: the negated ID would be 0,
 * the same as its success. Every other failure ID is the negated station ID. */
enum { QDX_FAILURE_ID_STATION0 = -32768 };

/* Station states given to the station-state callback and by Do_GetSatState. */
enum { QDX_STATION_ON = 1, QDX_STATION_OFF = 2, QDX_STATION_SLEEPING = 3 };

/* The callback table, 17 slots in this order; an empty slot is skipped.
 * A station ID is signed: a failure carries the negated ID. Pointers are valid
 * only during the call. Callbacks may come on several threads at once.
 * No function waits for a callback in progress: a host may hand any of them to
 * its own thread and wait there, and call the functions from it; from
 * netClosed it may open the network again.
 * netClosed tells the end of the network that was the latest when the library
 * decided to tell it. A Do_Net_Open on another thread is not held up by it, so
 * the notice may arrive after a newer network started: inside the callback,
 * Do_Net_Session names the network it tells of, to compare with the number
 * Do_Net_Session gave after that Do_Net_Open. */
typedef struct QDX_CallbackTable {
    void (*dataReady)(void);                                            /* 0 */
    void (*error)(int32_t code, const char* text);                      /* 1 */
    void (*stationState)(int32_t stationId, int32_t state);             /* 2 */
    void (*lostFrame)(int32_t terminal, int32_t missing);               /* 3 */
    void (*deviceInfo)(int32_t terminal, const uint8_t* info6);         /* 4 */
    void (*stationConfig)(int32_t stationId, const uint8_t* config50);  /* 5 */
    void (*sendResult)(int32_t value);                                  /* 6 */
    void (*aliveResult)(int32_t stationId, const char* text);           /* 7 */
    void (*getConfigResult)(int32_t stationId, const uint8_t* config50);/* 8 */
    void (*sendConfigResult)(int32_t stationId);                        /* 9 */
    void (*statusResult)(int32_t stationId, const uint8_t* status);     /* 10 */
    void (*netClosed)(int32_t flag);                                    /* 11 */
    void (*trace)(const char* text);                                    /* 12 */
    void (*unused13)(int32_t a, int32_t b);                             /* 13, never called */
    void (*hwTestResult)(int32_t stationId);                            /* 14 */
    void (*downloadProgress)(int32_t stationId, int32_t sent, int32_t total); /* 15 */
    int32_t (*continuePolling)(void);                                   /* 16 */
} QDX_CallbackTable;

/* The handle record. Hosts pass its address only; fields change through the
 * setters. Pipe ends are file descriptors (-1 when closed). */
typedef struct QDXPH {
    uint16_t addresses[QDX_MAX_STATIONS]; /* wire addresses, polling order */
    int16_t count;
    int16_t port;          /* 1 to 4 */
    int16_t baudIndex;     /* 0 to 9 */
    uint32_t timeoutMs;    /* 25 to 2000 */
    uint16_t cmdTarget;    /* wire address */
    uint16_t sendTarget;   /* terminal number */
    int32_t cmdSend;       /* 0 read configuration, 1 send it */
    QDX_CallbackTable callbacks;
    int32_t send2pc;
    int32_t timeNotify;
    int32_t timeGoingOn;   /* minutes, 0 waits without limit */
    int32_t serialTrace;
    uint8_t buffer[QDX_BUFFER_SIZE];
    int16_t bufferLength;
    int32_t pipeRead;
    int32_t pipeWrite;
    int32_t cmdCode;
    uint8_t cmdArg;
    int32_t cmdRetries;
} QDXPH;

/* Ordinals 1 to 19 */
QDX_API int32_t Do_Line_Open(QDXPH* h);
QDX_API int32_t Do_Net_Open(QDXPH* h);
QDX_API int32_t Do_Alive(QDXPH* h);
QDX_API int32_t Do_Status(QDXPH* h);
QDX_API int32_t Do_GetConfig(QDXPH* h);
QDX_API int32_t Do_SendConfig(QDXPH* h);
QDX_API int32_t Do_SetSatState(QDXPH* h, int32_t on);
QDX_API int32_t Do_GetSatState(QDXPH* h, int32_t* state);
QDX_API int32_t Do_Download(QDXPH* h, const char* fileName, int32_t setDownloadState);
QDX_API int32_t Do_Send(QDXPH* h);
QDX_API int32_t Do_ReadData(QDXPH* h, uint8_t* buffer, uint16_t size, uint32_t* bytesRead);
QDX_API int32_t Do_HwTest(QDXPH* h);
QDX_API int32_t Do_Single_Poll(QDXPH* h, uint8_t* buffer, uint16_t* length); /* buffer of 245 bytes */
QDX_API int32_t Do_Single_Data(QDXPH* h, const uint8_t* bytes, uint16_t length);
QDX_API int32_t Do_LostFrame(QDXPH* h, int32_t send2pc);
QDX_API int32_t Do_Get_Version(char* text); /* needs room for 64 characters */
QDX_API int32_t Do_Line_Close(QDXPH* h);
QDX_API int32_t Do_Net_Close(QDXPH* h);
QDX_API void Do_Release_All(QDXPH* h);

/* Ordinals 20 to 36 */
QDX_API QDXPH* QDXPH_New(void);
QDX_API void QDXPH_Delete(QDXPH* h);
QDX_API int32_t QDXPH_Reset(QDXPH* h);
QDX_API int32_t SetQDXPH_AddrPoll(QDXPH* h, const uint16_t* stationIds, int16_t count);
QDX_API int32_t SetQDXPH_ComParam(QDXPH* h, int16_t port, int16_t baudIndex, uint32_t timeoutMs);
QDX_API void SetQDXPH_LostFrameBehaviour(QDXPH* h, int32_t send2pc, int16_t timeNotify, int16_t timeGoingOn);
QDX_API int32_t SetQDXPH_Buffer(QDXPH* h, const uint8_t* bytes, int16_t length);
QDX_API int32_t SetQDXPH_CmdSatAddr(QDXPH* h, uint16_t stationId);
QDX_API int32_t SetQDXPH_CmdTerm2W(QDXPH* h, uint16_t terminal);
QDX_API void SetQDXPH_CmdArg(QDXPH* h, uint8_t arg);
QDX_API void SetQDXPH_Callback(QDXPH* h, const QDX_CallbackTable* table);
QDX_API void SetQDXPH_SerialLogFile(QDXPH* h, int32_t on);
QDX_API int32_t GetQDXPH_AddrPoll(QDXPH* h, uint16_t* stationIds, int16_t* count); /* room for 2000 IDs */
QDX_API uint32_t GetQDXPH_ComParam(QDXPH* h, int16_t* port, int16_t* baudIndex, uint32_t* timeoutMs);
QDX_API void GetQDXPH_Buffer(QDXPH* h, uint8_t* bytes, int16_t* length); /* room for 504 bytes */
QDX_API void QDXPH_Copy(QDXPH* destination, const QDXPH* source);
QDX_API void SetQDXPH_CmdSend(QDXPH* h, int32_t direction);

/* Ordinal 37. Every network Do_Net_Open starts takes the next number, from 1.
 * Inside netClosed, on the thread the library calls it on, the number of the
 * network whose end is told; elsewhere that of the network started last (0
 * before any). h may be null. */
QDX_API uint32_t Do_Net_Session(QDXPH* h);

/* A line given in place of a port's device, such as a simulated network that a
 * test serves in the thread that reads it. The library treats it as it treats a
 * real port: the same read time-outs, retries and input flushes. */
enum { QDX_LINE_OK = 0, QDX_LINE_TIMEOUT = 1, QDX_LINE_ERROR = 2 };
typedef struct QDX_LineOps {
    void* context; /* handed to each function */
    /* Up to n bytes into buffer, waiting at most timeoutMs for the first one:
     * QDX_LINE_OK with *got from 1 to n, QDX_LINE_TIMEOUT, or QDX_LINE_ERROR. */
    int32_t (*read)(void* context, uint8_t* buffer, uint32_t n, int32_t timeoutMs, uint32_t* got);
    /* All n bytes: QDX_LINE_OK or QDX_LINE_ERROR. */
    int32_t (*write)(void* context, const uint8_t* bytes, uint32_t n);
    /* Drops what was received and not read yet: QDX_LINE_OK or QDX_LINE_ERROR. */
    int32_t (*flushInput)(void* context);
} QDX_LineOps;

/* No ordinal. From the next Do_Line_Open on port (1 to 4) the library uses a copy
 * of ops instead of the port's device; NULL gives the port its device back. A
 * line still open on the ops replaced fails every call from then on. Once this
 * returns, the library calls none of the replaced functions again: it waits for
 * a call in progress, so never call it from inside one of them. 1 when done, 0
 * for a port out of range or ops without its three functions. */
QDX_API int32_t QDX_SetPortLine(int32_t port, const QDX_LineOps* ops);

/* Function of an ordinal from 1 to 37, or null; cast to its real type. */
typedef void (*QDX_Proc)(void);
QDX_API QDX_Proc QDX_GetProcByOrdinal(int32_t ordinal);

#ifdef __cplusplus
}
#endif

#endif
