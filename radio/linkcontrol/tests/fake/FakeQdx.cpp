// A stand-in for the radio protocol library, for failures the real one cannot be made to show.
// Tests steer it through FakeQdx_state(); FAKEQDX_MISSING_ORDINAL builds a variant without one
// ordinal.
#include "FakeQdx.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unistd.h>

namespace {

// Shared with the tests through FakeQdx_state(): they set the results the functions return and
// read the counters these functions raise.
FakeQdxState state;
// The one record: newRecord hands out this same one every time, which lets FakeQdx_tellHeldClose
// reach its callbacks directly.
QDXPH record;

// Pipe for an open line: bytes the test writes to its write end, published in state.pipeWrite,
// come back from readData.
int pipeFds[2] = {-1, -1};

// A held close: taken by the line's close (on the host's helper thread) or told by the test.
std::mutex heldMutex;
// closeHeld: a network close was answered but its netClosed callback is held back; closeCut: a
// line close came while it was held, so the callback later reports 0 instead of 1.
bool closeHeld = false;
bool closeCut = false;

// Marks both ends -1 in the record and the state, so the next successful lineOpen makes a new
// pipe.
void closePipe(QDXPH* h) {
  for (int& fd : pipeFds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  h->pipeRead = h->pipeWrite = -1;
  state.pipeWrite = -1;
}

int32_t lineOpen(QDXPH* h) {
  ++state.lineOpens;
  // The pipe is made only on a successful open and only when none exists; a failing pipe() turns
  // the open into 0, leaving the record's pipe fields as they were.
  if (state.lineOpenResult && pipeFds[0] < 0 && ::pipe(pipeFds) != 0) return 0;
  if (state.lineOpenResult) {
    h->pipeRead = pipeFds[0];
    h->pipeWrite = state.pipeWrite = pipeFds[1];
  }
  return state.lineOpenResult;
}
int32_t netOpen(QDXPH*) { return 0; }
int32_t alive(QDXPH*) { return 1; }
int32_t statusCmd(QDXPH*) { return 1; }
int32_t getConfig(QDXPH*) { return 1; }
int32_t sendConfig(QDXPH* h) {
  ++state.configsSent;
  // The answer callback runs synchronously, before sendConfig returns, and only when a nonzero
  // answer is set.
  if (state.sendConfigResult && h->callbacks.sendConfigResult && state.sendConfigAnswer != 0)
    h->callbacks.sendConfigResult(state.sendConfigAnswer);
  return state.sendConfigResult;
}
int32_t setSatState(QDXPH*, int32_t on) {
  ++state.satStatePuts;
  // Stored so getSatState reports back the last state put.
  state.satState = on ? QDX_STATION_ON : QDX_STATION_OFF;
  return 1;
}
int32_t getSatState(QDXPH*, int32_t* s) { *s = state.satState; return 1; }
int32_t send(QDXPH* h) {
  state.sent.assign(h->buffer, h->buffer + h->bufferLength);
  ++state.sends;
  return 1;
}
// Returns 0 with *n at 0 when there is no pipe or the read fails; otherwise 1 with the byte count,
// which is 0 at end of file.
int32_t readData(QDXPH* h, uint8_t* buffer, uint16_t size, uint32_t* n) {
  *n = 0;
  const ssize_t got = h->pipeRead >= 0 ? ::read(h->pipeRead, buffer, size) : -1;
  if (got < 0) return 0;
  *n = static_cast<uint32_t>(got);
  return 1;
}
int32_t lostFrame(QDXPH*, int32_t) { return 0; }
int32_t version(char* text) { std::strcpy(text, "fake"); return 4; }
int32_t lineClose(QDXPH* h) {
  {
    std::lock_guard<std::mutex> g(heldMutex);
    // Only the first line close during a held close counts as cutting it.
    if (closeHeld && !closeCut) {
      closeCut = true;
      ++state.lineClosesCuttingAClose;
    }
  }
  closePipe(h);
  return 1;
}
int32_t netClose(QDXPH* h) {
  // When held, no callback is made until FakeQdx_tellHeldClose; otherwise netClosed gets the
  // configured flag at once.
  if (state.holdNetClosed) {
    std::lock_guard<std::mutex> g(heldMutex);
    closeHeld = true;
    closeCut = false;
    return 1;
  }
  if (h->callbacks.netClosed) h->callbacks.netClosed(state.netClosedFlag);
  return 1;
}
void releaseAll(QDXPH* h) { closePipe(h); }
QDXPH* newRecord() {
  std::memset(&record, 0, sizeof record);
  state.record = &record;
  return &record;
}
void deleteRecord(QDXPH*) {}
// Clears the whole record, callbacks included, and leaves it without a pipe.
int32_t reset(QDXPH* h) {
  std::memset(h, 0, sizeof *h);
  h->pipeRead = h->pipeWrite = -1;
  return 0;
}
int32_t addrPoll(QDXPH*, const uint16_t*, int16_t count) { return count > 0; }
int32_t comParam(QDXPH* h, int16_t port, int16_t baud, uint32_t timeout) {
  if (!state.acceptComParam) return 0;
  h->port = port;
  h->baudIndex = baud;
  h->timeoutMs = timeout;
  return 1;
}
void lostFrameBehaviour(QDXPH*, int32_t, int16_t, int16_t) {}
int32_t setBuffer(QDXPH* h, const uint8_t* bytes, int16_t len) {
  // Refuses negative lengths, lengths above 240, or any buffer while acceptBuffer is false.
  if (len < 0 || len > 240 || !state.acceptBuffer) return 0;
  std::memcpy(h->buffer, bytes, static_cast<size_t>(len));
  h->bufferLength = len;
  return 1;
}
// A station id of 12 is stored as 2060; ids of 2048 and up are refused, as are terminals of 2000
// and up.
int32_t cmdSatAddr(QDXPH* h, uint16_t id) { if (id >= 2048) return 0; h->cmdTarget = id + 2048; return 1; }
int32_t cmdTerm(QDXPH* h, uint16_t t) { if (t >= 2000) return 0; h->sendTarget = t; return 1; }
void setCallback(QDXPH* h, const QDX_CallbackTable* t) { h->callbacks = *t; }

}  // namespace

extern "C" {

FAKEQDX_API FakeQdxState* FakeQdx_state() { return &state; }

FAKEQDX_API bool FakeQdx_heldCloseCut() {
  std::lock_guard<std::mutex> g(heldMutex);
  return closeCut;
}

// The callback runs after the lock is released, so it may call lineClose or FakeQdx_heldCloseCut,
// which take the same non-recursive mutex.
FAKEQDX_API void FakeQdx_tellHeldClose() {
  int32_t flag;
  {
    std::lock_guard<std::mutex> g(heldMutex);
    if (!closeHeld) return;
    closeHeld = false;
    flag = closeCut ? 0 : 1;
  }
  if (record.callbacks.netClosed) record.callbacks.netClosed(flag);
}

// Ordinals not listed, and with FAKEQDX_MISSING_ORDINAL defined that ordinal too, give nullptr.
FAKEQDX_API QDX_Proc QDX_GetProcByOrdinal(int32_t ordinal) {
#ifdef FAKEQDX_MISSING_ORDINAL
  if (ordinal == FAKEQDX_MISSING_ORDINAL) return nullptr;
#endif
  switch (ordinal) {
    case 1: return reinterpret_cast<QDX_Proc>(&lineOpen);
    case 2: return reinterpret_cast<QDX_Proc>(&netOpen);
    case 3: return reinterpret_cast<QDX_Proc>(&alive);
    case 4: return reinterpret_cast<QDX_Proc>(&statusCmd);
    case 5: return reinterpret_cast<QDX_Proc>(&getConfig);
    case 6: return reinterpret_cast<QDX_Proc>(&sendConfig);
    case 7: return reinterpret_cast<QDX_Proc>(&setSatState);
    case 8: return reinterpret_cast<QDX_Proc>(&getSatState);
    case 10: return reinterpret_cast<QDX_Proc>(&send);
    case 11: return reinterpret_cast<QDX_Proc>(&readData);
    case 15: return reinterpret_cast<QDX_Proc>(&lostFrame);
    case 16: return reinterpret_cast<QDX_Proc>(&version);
    case 17: return reinterpret_cast<QDX_Proc>(&lineClose);
    case 18: return reinterpret_cast<QDX_Proc>(&netClose);
    case 19: return reinterpret_cast<QDX_Proc>(&releaseAll);
    case 20: return reinterpret_cast<QDX_Proc>(&newRecord);
    case 21: return reinterpret_cast<QDX_Proc>(&deleteRecord);
    case 22: return reinterpret_cast<QDX_Proc>(&reset);
    case 23: return reinterpret_cast<QDX_Proc>(&addrPoll);
    case 24: return reinterpret_cast<QDX_Proc>(&comParam);
    case 25: return reinterpret_cast<QDX_Proc>(&lostFrameBehaviour);
    case 26: return reinterpret_cast<QDX_Proc>(&setBuffer);
    case 27: return reinterpret_cast<QDX_Proc>(&cmdSatAddr);
    case 28: return reinterpret_cast<QDX_Proc>(&cmdTerm);
    case 30: return reinterpret_cast<QDX_Proc>(&setCallback);
    default: return nullptr;
  }
}

}  // extern "C"
