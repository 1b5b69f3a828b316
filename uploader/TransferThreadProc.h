#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "TransferNotice.h"

namespace ravlin::serial {
class PortLine;
}

// What a transfer takes from its dialog when it starts.
struct TransferRequest {
    int comNumber = 0;  // 0 to 3 for COM1 to COM4
    int baudRate = 3;   // index of the speed used after the handshake
    std::string path;   // program file; a last character '0' makes it the first of several banks
};

// Pauses of the worker, in milliseconds.
using TransferSleeper = std::function<void(int ms)>;
void sleepMilliseconds(int ms);

// Sends a program to a terminal's loader; 0 when it ended with TN_FINISHED, -1 after an error
// notice. Every bank is checked before the first handshake. abort is read while the files are
// read, before and between handshake tries, and while a line waits for its acknowledgement.
// The line is the serial port of the request's COM number unless one is given.
int TransferThreadProc(TransferRequest request, const std::atomic<bool>& abort, TransferListener& listener,
                       const TransferSleeper& sleep = sleepMilliseconds, ravlin::serial::PortLine* given = nullptr);
