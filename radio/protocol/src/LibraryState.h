#pragma once
// Everything the parts of the library share: the line, the descriptors, the flags of the
// threads and the threads themselves. One instance per process (a library serves one line).

#include "LibraryTypes.h"

namespace qdx {

struct LibraryState {
    std::recursive_timed_mutex lineMutex_;  // every exchange on the line
    std::recursive_mutex descMutex_;        // descriptor lists and the fields host threads touch
    std::shared_mutex pipeMutex_;
    std::atomic<bool> mutexCreated_{false};
    std::atomic<bool> lineOpen_{false};
    std::atomic<bool> netOpen_{false};
    std::atomic<bool> initialising_{false};
    std::atomic<bool> pollingContinues_{false};
    std::atomic<bool> stopRequested_{false};
    // Networks are numbered as they start; one that is closing may still have threads at work
    // while the next one starts, and nothing of it may touch the next one.
    std::mutex sessionMutex_;  // a start and a stop request of a network
    std::atomic<uint64_t> session_{0};
    std::atomic<uint64_t> stoppedUpTo_{0};
    std::atomic<bool> lineCloseRequested_{false};
    std::atomic<bool> closeActive_{false};
    std::atomic<bool> releasePending_{false};
    std::atomic<Phase> phase_{Phase::Initial};
    std::atomic<uint16_t> pendingTerminal_{0};
    std::atomic<int32_t> send2pc_{1};
    std::atomic<int32_t> timeGoingOn_{0};
    std::mutex phaseMutex_;
    std::condition_variable phaseCv_;
    std::unique_ptr<ravlin::serial::PortLine> port_;  // the port's device, or a line given for it
    FrameLink link_;
    SerialTrace serialTrace_;
    int pipeRead_ = -1;
    int pipeWrite_ = -1;
    std::vector<uint16_t> netAddresses_;
    uint16_t currentStation_ = 0;
    std::vector<std::unique_ptr<StationDescriptor>> stations_;
    std::vector<std::unique_ptr<TerminalDescriptor>> terminals_;
    std::optional<PendingSync> pendingSync_;
    std::mutex threadsMutex_;
    std::condition_variable threadCv_;
    std::vector<Worker> pollThreads_;
    std::vector<Worker> commandThreads_;
    std::vector<Worker> sendThreads_;
    // Host threads inside an export; a release frees shared state only when none is.
    std::mutex gateMutex_;
    std::condition_variable gateCv_;
    int activeCalls_ = 0;
    bool freeing_ = false;
    std::thread::id freeingThread_;
    // Ends a long exchange on the caller's thread (a download) when the line is closed or
    // everything is released.
    std::atomic<bool> cancelLong_{false};
};

}  // namespace qdx
