/*
 * C entry points that create, fill, read and copy a QDXPH parameter record, plus a table that
 * hands out the library's exported functions by ordinal. QDXPH_New sets the fields that Reset
 * leaves alone and then applies Reset's defaults. Setters that check ranges return 0 and change
 * nothing when a check fails. Station ids are stored with QDX_ADDRESS_OFFSET added and have it
 * subtracted again when read back.
 */
#include "qdxcli32.h"

#include <cstring>
#include <new>

extern "C" {

// The nothrow form returns null to the C caller instead of letting an exception out.
QDX_API QDXPH* QDXPH_New(void) {
    auto* h = new (std::nothrow) QDXPH{};
    if (!h) return nullptr;
    // The pipe ends, cmdCode and cmdArg are set only here. QDXPH_Reset does not touch them, so
    // they keep their values across a reset.
    h->pipeRead = -1;
    h->pipeWrite = -1;
    h->cmdCode = 0;
    h->cmdArg = 0;
    QDXPH_Reset(h);
    return h;
}

QDX_API void QDXPH_Delete(QDXPH* h) { delete h; }

// Returns 0 both for a null record and after a completed reset.
QDX_API int32_t QDXPH_Reset(QDXPH* h) {
    if (!h) return 0;
    std::memset(h->addresses, 0, sizeof h->addresses);
    h->count = 0;
    h->port = 1;
    h->baudIndex = 7;
    h->timeoutMs = 100;
    h->cmdTarget = 4095;
    h->sendTarget = 0;
    h->cmdSend = 0;
    h->callbacks = QDX_CallbackTable{};
    h->send2pc = 1;
    h->timeNotify = 5;
    h->timeGoingOn = 0;
    h->serialTrace = 0;
    std::memset(h->buffer, 0, sizeof h->buffer);
    h->bufferLength = 0;
    h->cmdRetries = 1;
    return 0;
}

// Ids at or above QDX_ADDRESS_OFFSET are dropped without error, and the rest keep their order with
// the offset added. The old list is replaced even when nothing is kept, and the result is 1 only
// if at least one id was stored. For example, ids {3, QDX_ADDRESS_OFFSET} store a single address,
// 3 + QDX_ADDRESS_OFFSET, with count 1 and result 1. A count of 0 needs no array, empties the list
// and returns 0.
QDX_API int32_t SetQDXPH_AddrPoll(QDXPH* h, const uint16_t* stationIds, int16_t count) {
    if (!h || count < 0 || count > QDX_MAX_STATIONS) return 0;
    if (count > 0 && !stationIds) return 0;
    int16_t n = 0;
    for (int i = 0; i < count; ++i) {
        if (stationIds[i] < QDX_ADDRESS_OFFSET)
            h->addresses[n++] = static_cast<uint16_t>(stationIds[i] + QDX_ADDRESS_OFFSET);
    }
    h->count = n;
    return n > 0 ? 1 : 0;
}

// All ranges are checked before anything is stored, so one bad value leaves port, baud index and
// timeout as they were.
QDX_API int32_t SetQDXPH_ComParam(QDXPH* h, int16_t port, int16_t baudIndex, uint32_t timeoutMs) {
    if (!h || port < 1 || port > 4 || baudIndex < 0 || baudIndex > 9 || timeoutMs < 25 || timeoutMs > 2000)
        return 0;
    h->port = port;
    h->baudIndex = baudIndex;
    h->timeoutMs = timeoutMs;
    return 1;
}

// No range checks are made; the three values are stored as given.
QDX_API void SetQDXPH_LostFrameBehaviour(QDXPH* h, int32_t send2pc, int16_t timeNotify, int16_t timeGoingOn) {
    if (!h) return;
    h->send2pc = send2pc;
    h->timeNotify = timeNotify;
    h->timeGoingOn = timeGoingOn;
}

// A length of 0 empties the buffer without reading bytes. Bytes beyond the new length stay in the
// array but are no longer counted.
QDX_API int32_t SetQDXPH_Buffer(QDXPH* h, const uint8_t* bytes, int16_t length) {
    if (!h || length < 0 || length > QDX_MAX_SEND_DATA) return 0;
    if (length > 0 && !bytes) return 0;
    if (length > 0) std::memcpy(h->buffer, bytes, static_cast<size_t>(length));
    h->bufferLength = length;
    return 1;
}

// Accepts only ids below QDX_ADDRESS_OFFSET and stores them shifted, in the same way as the poll
// list.
QDX_API int32_t SetQDXPH_CmdSatAddr(QDXPH* h, uint16_t stationId) {
    if (!h || stationId >= QDX_ADDRESS_OFFSET) return 0;
    h->cmdTarget = static_cast<uint16_t>(stationId + QDX_ADDRESS_OFFSET);
    return 1;
}

QDX_API int32_t SetQDXPH_CmdTerm2W(QDXPH* h, uint16_t terminal) {
    if (!h || terminal >= 2000) return 0;
    h->sendTarget = terminal;
    return 1;
}

QDX_API void SetQDXPH_CmdArg(QDXPH* h, uint8_t arg) {
    if (h) h->cmdArg = arg;
}

QDX_API void SetQDXPH_Callback(QDXPH* h, const QDX_CallbackTable* table) {
    if (h && table) h->callbacks = *table;
}

QDX_API void SetQDXPH_SerialLogFile(QDXPH* h, int32_t on) {
    if (h) h->serialTrace = on;
}

// The array must hold count entries. A stored count outside 1 to 2000 copies nothing and writes 0
// through count, but the raw stored count is still returned.
QDX_API int32_t GetQDXPH_AddrPoll(QDXPH* h, uint16_t* stationIds, int16_t* count) {
    if (!h) return 0;
    const int16_t n = h->count;
    if (n >= 1 && n <= 2000) {
        if (stationIds)
            for (int i = 0; i < n; ++i) stationIds[i] = static_cast<uint16_t>(h->addresses[i] - QDX_ADDRESS_OFFSET);
        if (count) *count = n;
    } else if (count) {
        *count = 0;
    }
    return n;
}

// Any out-pointer may be null. The timeout doubles as the result, and 0 means a null record.
QDX_API uint32_t GetQDXPH_ComParam(QDXPH* h, int16_t* port, int16_t* baudIndex, uint32_t* timeoutMs) {
    if (!h) return 0;
    if (port) *port = h->port;
    if (baudIndex) *baudIndex = h->baudIndex;
    if (timeoutMs) *timeoutMs = h->timeoutMs;
    return h->timeoutMs;
}

// A null record or an empty buffer leaves both outputs as the caller set them.
QDX_API void GetQDXPH_Buffer(QDXPH* h, uint8_t* bytes, int16_t* length) {
    if (!h || h->bufferLength < 1 || h->bufferLength > QDX_BUFFER_SIZE) return;
    if (bytes) std::memcpy(bytes, h->buffer, static_cast<size_t>(h->bufferLength));
    if (length) *length = h->bufferLength;
}

// Both counts are clamped to their array sizes before memcpy, so an out-of-range count cannot make
// the copy run past them. The pipe ends, cmdCode and cmdArg are not copied and stay the
// destination's own.
QDX_API void QDXPH_Copy(QDXPH* d, const QDXPH* s) {
    if (!d || !s || d == s) return;
    d->port = s->port;
    d->baudIndex = s->baudIndex;
    d->timeoutMs = s->timeoutMs;
    const int n = s->count < 0 ? 0 : (s->count > QDX_MAX_STATIONS ? int(QDX_MAX_STATIONS) : int(s->count));
    d->count = static_cast<int16_t>(n);
    std::memcpy(d->addresses, s->addresses, static_cast<size_t>(n) * sizeof(uint16_t));
    const int b = s->bufferLength < 0 ? 0 : (s->bufferLength > QDX_BUFFER_SIZE ? int(QDX_BUFFER_SIZE) : int(s->bufferLength));
    d->bufferLength = static_cast<int16_t>(b);
    std::memcpy(d->buffer, s->buffer, static_cast<size_t>(b));
    d->send2pc = s->send2pc;
    d->timeNotify = s->timeNotify;
    d->timeGoingOn = s->timeGoingOn;
    d->cmdTarget = s->cmdTarget;
    d->sendTarget = s->sendTarget;
    d->cmdRetries = s->cmdRetries;
    d->cmdSend = s->cmdSend;
    d->serialTrace = s->serialTrace;
    d->callbacks = s->callbacks;
}

QDX_API void SetQDXPH_CmdSend(QDXPH* h, int32_t direction) {
    if (h) h->cmdSend = direction;
}

// Ordinal n gives the nth entry, from 1 for Do_Line_Open to 37 for Do_Net_Session, and any other
// ordinal gives null. Callers index by this order, so reordering the entries changes what each
// ordinal returns.
QDX_API QDX_Proc QDX_GetProcByOrdinal(int32_t ordinal) {
    static const QDX_Proc table[37] = {
        reinterpret_cast<QDX_Proc>(&Do_Line_Open),
        reinterpret_cast<QDX_Proc>(&Do_Net_Open),
        reinterpret_cast<QDX_Proc>(&Do_Alive),
        reinterpret_cast<QDX_Proc>(&Do_Status),
        reinterpret_cast<QDX_Proc>(&Do_GetConfig),
        reinterpret_cast<QDX_Proc>(&Do_SendConfig),
        reinterpret_cast<QDX_Proc>(&Do_SetSatState),
        reinterpret_cast<QDX_Proc>(&Do_GetSatState),
        reinterpret_cast<QDX_Proc>(&Do_Download),
        reinterpret_cast<QDX_Proc>(&Do_Send),
        reinterpret_cast<QDX_Proc>(&Do_ReadData),
        reinterpret_cast<QDX_Proc>(&Do_HwTest),
        reinterpret_cast<QDX_Proc>(&Do_Single_Poll),
        reinterpret_cast<QDX_Proc>(&Do_Single_Data),
        reinterpret_cast<QDX_Proc>(&Do_LostFrame),
        reinterpret_cast<QDX_Proc>(&Do_Get_Version),
        reinterpret_cast<QDX_Proc>(&Do_Line_Close),
        reinterpret_cast<QDX_Proc>(&Do_Net_Close),
        reinterpret_cast<QDX_Proc>(&Do_Release_All),
        reinterpret_cast<QDX_Proc>(&QDXPH_New),
        reinterpret_cast<QDX_Proc>(&QDXPH_Delete),
        reinterpret_cast<QDX_Proc>(&QDXPH_Reset),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_AddrPoll),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_ComParam),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_LostFrameBehaviour),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_Buffer),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_CmdSatAddr),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_CmdTerm2W),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_CmdArg),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_Callback),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_SerialLogFile),
        reinterpret_cast<QDX_Proc>(&GetQDXPH_AddrPoll),
        reinterpret_cast<QDX_Proc>(&GetQDXPH_ComParam),
        reinterpret_cast<QDX_Proc>(&GetQDXPH_Buffer),
        reinterpret_cast<QDX_Proc>(&QDXPH_Copy),
        reinterpret_cast<QDX_Proc>(&SetQDXPH_CmdSend),
        reinterpret_cast<QDX_Proc>(&Do_Net_Session),
    };
    if (ordinal < 1 || ordinal > 37) return nullptr;
    return table[ordinal - 1];
}

}  // extern "C"
