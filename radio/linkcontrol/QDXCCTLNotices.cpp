// The library's notices as the control handles them on its owner thread: reading the data pipe,
// storing answers in the collections and raising the events.
#include "radio/linkcontrol/LinkBridge.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <poll.h>
#include <sys/ioctl.h>

namespace ravlin::linkcontrol {

using platform::Variant;

void QDXCCTL::onDataTimer() {
  if (shared_->pendingNotice.load())
    loop_.post([shared = shared_] {
      if (shared->control) shared->control->onDataMessage();
    });
  std::lock_guard lock(shared_->timerMutex);
  if (shared_->dataTimer) loop_.stopTimer(shared_->dataTimer);
  shared_->dataTimer = 0;
}

void QDXCCTL::onDataMessage() {
  // Cleared before the read: a notice held back during the read is served by the next one.
  shared_->pendingNotice.store(false);
  // A host serving its loop inside a DataEvent may bring the next notice while records of the
  // read under way are still being walked: that read takes it up when it is done.
  if (readingData_) {
    readAgain_ = true;
    return;
  }
  readingData_ = true;
  do {
    readAgain_ = false;
    readPipeOnce();
  } while (readAgain_);
  readingData_ = false;
}

void QDXCCTL::readPipeOnce() {
  if (!context_->usable() || !lineOpen_ || lineClosing_) return;
  const int fd = context_->handle->pipeRead;
  if (fd < 0) return;
  // Only what the pipe holds: a read must not wait on this thread for data to come.
  int available = 0;
  if (::ioctl(fd, FIONREAD, &available) != 0 || available <= 0) return;
  const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(available), pipe_.room());
  std::uint32_t got = 0;
  if (!context_->fns->readData(context_->handle, pipe_.readPlace(), static_cast<std::uint16_t>(want), &got)) {
    raiseError(errors::kReadData);
    return;
  }
  pipe_.consume(got, [this](const qdx::PipeRecordView& rec) {
    const auto satId = static_cast<std::int16_t>(rec.stationId);
    const auto devId = static_cast<std::int16_t>(rec.terminal);
    auto dev = devices_->Device(Variant::i2(devId));
    if (dev && dev->Enabled() == 0) return;
    if (dev) {
      if (!dev->storeData(rec.data, rec.size))
        context_->log.writef("Data of Device %d cut to %zu bytes\n", devId, Device::kMaxData);
      dev->setInDataEvent(true);
    }
    fire([&](IQDXCCTLEvents& l) { l.DataEvent(satId, devId, rec.kind); });
    if (dev) dev->setInDataEvent(false);
  });
}

void QDXCCTL::onLibError(std::int32_t code, const std::string& text) {
  context_->log.writef("Error: %d Description: %s\n", code, text.c_str());
  fire([&](IQDXCCTLEvents& l) { l.ErrorEvent(static_cast<std::int16_t>(code), text); });
}

void QDXCCTL::onStationState(std::int16_t satId, std::int32_t state) {
  fire([&](IQDXCCTLEvents& l) { l.SleepSatEvent(satId, static_cast<std::int16_t>(state)); });
  context_->log.writef("Base station %d is %s\n", satId,
                       state == 3 ? "sleeping" : state == 2 ? "in OFF state" : "in ON state");
}

void QDXCCTL::onLostFrame(std::int16_t devId, std::int32_t count) {
  fire([&](IQDXCCTLEvents& l) { l.LostFrameEvent(devId, count); });
  context_->log.writef("Lost frame on Device %d - Number %d frames lost", devId, count);
}

void QDXCCTL::onDeviceInfo(std::int16_t devId, const std::uint8_t* info) {
  if (!info) return;
  auto dev = devices_->Device(Variant::i2(devId));
  if (!dev && devices_->Add(Variant::i2(devId), &dev) != HResult::Ok) {
    raiseError(errors::kAddDevice);
    return;
  }
  dev->setBufferSize(static_cast<std::int16_t>(info[0] | (info[1] << 8)));
  dev->setRFMinProtocolVersion(info[2]);
  dev->setRFMaxProtocolVersion(info[3]);
  dev->setPID(static_cast<std::int16_t>(info[4] | (info[5] << 8)));
  fire([&](IQDXCCTLEvents& l) { l.DeviceInfoEvent(devId); });
  context_->log.writef("Device Info Catched : DevID (%d) - RF Versione(%d.%d) - PID (%d)\n", devId,
                       dev->RFMaxProtocolVersion(), dev->RFMinProtocolVersion(), dev->PID());
}

namespace {
// Applies a received block to a station: the block's ID when no other station has it.
void storeStationConfig(Sats& sats, Sat& sat, const std::uint8_t* block) {
  const StationConfig c = decodeStationConfig(block);
  if (!sats.Satellite(Variant::i2(c.stationId))) sat.setSatID(c.stationId);
  sat.storeConfig(c);
}
}  // namespace

void QDXCCTL::onStationConfig(std::int16_t satId, const std::uint8_t* config) {
  if (!config) return;
  auto sat = sats_->Satellite(Variant::i2(satId));
  if (!sat) {
    sats_->Add(Variant::i2(satId), &sat);
    if (!sat) {
      raiseError(errors::kAddStation);
      return;
    }
  }
  storeStationConfig(*sats_, *sat, config);
}

void QDXCCTL::onSendResult(std::int32_t result) {
  if (result == 0) raiseError(errors::kSendData);
}

void QDXCCTL::onAlive(std::int16_t satId, const std::string* text) {
  if (satId > 0 || text) {
    const std::string info = text ? *text : std::string();
    fire([&](IQDXCCTLEvents& l) { l.AliveEvent(satId, info); });
  } else {
    const std::string info = controlString(kTextStationNotConnected);
    // Station 0's failure comes as the lowest 16-bit value: it is reported as station 0.
    const std::int16_t id = satId == QDX_FAILURE_ID_STATION0 ? 0 : satId;
    fire([&](IQDXCCTLEvents& l) { l.AliveEvent(id, info); });
  }
}

void QDXCCTL::onGetConfig(std::int16_t satId, const std::uint8_t* config) {
  auto sat = (satId >= 0 && config) ? sats_->Satellite(Variant::i2(satId)) : nullptr;
  if (!sat) {
    raiseError(errors::kGetConfig);
    return;
  }
  storeStationConfig(*sats_, *sat, config);
  const std::int16_t reported = decodeStationConfig(config).stationId;
  fire([&](IQDXCCTLEvents& l) { l.SatCfgEvent(reported); });
}

void QDXCCTL::onSendConfig(std::int32_t result) {
  // A failure is a negated ID; station 0's failure the lowest 16-bit value.
  const auto value = static_cast<std::int16_t>(result);
  const bool failed = value < 0;
  const std::int16_t id = value == QDX_FAILURE_ID_STATION0 ? 0 : static_cast<std::int16_t>(failed ? -value : value);
  for (const auto& sat : *sats_) {
    if (sat->SatID() == id && sat->writePending()) {
      if (failed)
        sat->failWrite();
      else
        sat->confirmWrite();
      break;
    }
  }
  if (failed) raiseError(errors::kSendConfig);
}

void QDXCCTL::onStatus(std::int16_t satId, const std::uint8_t* status) {
  if (satId < 0 || !status) {
    raiseError(errors::kGetStatus);
    return;
  }
  auto sat = sats_->Satellite(Variant::i2(satId));
  if (!sat) {
    raiseError(errors::kGetConfig);
    return;
  }
  auto word = [&](int i) { return static_cast<std::int16_t>(status[2 * i] | (status[2 * i + 1] << 8)); };
  sat->setRxFree(word(0));
  sat->setTxFree(word(1));
  sat->setRxTotal(word(2));
  sat->setTxTotal(word(3));
  fire([&](IQDXCCTLEvents& l) { l.StatusEvent(satId); });
}

void QDXCCTL::onNetClosed(std::int32_t flag, std::uint64_t epoch) {
  // The end of a network that a newer one has replaced.
  if (epoch != shared_->netEpoch.load()) return;
  if (flag == 0) {
    // The close is over, though it failed: a CloseLine waiting for it goes on.
    closeRequested_ = false;
    raiseError(errors::kCloseNetwork);
    return;
  }
  // A close before any open changes nothing; the library ending polling by itself does.
  if (networkStatus_ == kNetworkOpen || closeRequested_) networkStatus_ = kNetworkClosedByLibrary;
  closeRequested_ = false;
}

}  // namespace ravlin::linkcontrol
