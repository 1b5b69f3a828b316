#pragma once

#include <cstdint>
#include <string>

// What the transfer worker reports to its dialog.
enum TransferNotifyCode : int {
    TN_FINISHED = 0,
    TN_ABORTED = 1,
    TN_PROGRESS = 2,
    TN_ERR_OPEN_LINE = 3,
    TN_ERR_HANDSHAKE = 4,
    TN_ERR_OPEN_FILE = 5,
    TN_FILE_LINES = 6,
    TN_FILE_BYTES = 7,
    TN_FILE_NAME = 8,
    TN_ERR_WRITE = 9,
    TN_ERR_TIMEOUT = 10,
    TN_BANK_COUNT = 11,
    TN_BANK_START = 12,
};

struct TransferNotice {
    int code = TN_FINISHED;
    std::int64_t value = 0;
    std::string text;  // TN_FILE_NAME: the bank file; TN_ERR_OPEN_FILE: the file that failed
    std::string reason;  // TN_ERR_OPEN_FILE: why ("is a folder, not a regular file", ...)
};

// Receiver of the worker's notices. sent() returns once the notice has been handled; posted()
// only queues it. Both are called on the worker's thread.
class TransferListener {
public:
    virtual ~TransferListener() = default;
    virtual void sent(const TransferNotice& notice) = 0;
    virtual void posted(const TransferNotice& notice) = 0;
};
