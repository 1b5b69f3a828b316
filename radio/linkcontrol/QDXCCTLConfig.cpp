// The control's settings kept outside it: QDXCCtl.cfg (Load, Save) and the persistence stream.
#include "radio/linkcontrol/ConfigFile.h"
#include "radio/linkcontrol/LinkBridge.h"
#include "radio/linkcontrol/QDXCCTL.h"

#include <algorithm>

namespace ravlin::linkcontrol {

using platform::HResult;
using platform::PersistStream;
using platform::Variant;

namespace {

// Index i is speed code i + 1 in the file; Save and Load both use this table, e.g. "57600" is
// index 3, code 4.
const char* const kSpeeds[] = {"9600", "19200", "38400", "57600", "115200"};
// Index i is port number i + 1 in the file, e.g. "COM3" is 3.
const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4"};

// Only a text variant names a folder; an empty or non-text variant gives nullopt, which selects
// the data folder.
std::optional<std::string> folderOf(const Variant& path) {
  if (auto p = path.asText()) return *p;
  return std::nullopt;
}

const char* trueFalse(bool v) { return v ? "TRUE" : "FALSE"; }

}  // namespace

bool QDXCCTL::Save(const Variant& path) {
  const auto file = ConfigFile::location(folderOf(path));
  ControlConfig c;
  // Code 3 ("38400") is the fallback when baudRate_ matches no entry; port 1 ("COM1") plays the
  // same role below.
  c.speedCode = 3;
  for (int i = 0; i < 5; ++i)
    if (baudRate_ == kSpeeds[i]) c.speedCode = static_cast<std::int16_t>(i + 1);
  c.port = 1;
  for (int i = 0; i < 4; ++i)
    if (commPort_ == kPorts[i]) c.port = static_cast<std::int16_t>(i + 1);
  c.timeOut = timeOut_;
  // Booleans are written as 0 or 1; Send2PC's automation true (-1) becomes 1, and Load turns it
  // back into -1.
  c.synchro = Synchro() ? 1 : 0;
  c.timer = Timer();
  c.send2pc = send2pc_ ? 1 : 0;
  c.timeNotify = timeNotify_;
  c.timeGoingOn = timeGoingOn_;
  c.mode = static_cast<std::int16_t>(mode_);
  // Collected (and logged) in collection order, written from the last item to the first.
  for (const auto& sat : *sats_) {
    c.stations.push_back(sat->SatID());
    context_->log.writef("Satellite %d saved...\n", sat->SatID());
  }
  for (const auto& d : *devices_) {
    c.devices.push_back({d->DevID(), d->BufferSize(), d->RFMaxProtocolVersion(), d->RFMinProtocolVersion(), d->PID(),
                         static_cast<std::int16_t>(d->Enabled())});
    context_->log.writef("Device %d saved: PID(%d) - RF(%d.%d) - BufSize(%d) - Enable(%s)\n", d->DevID(), d->PID(),
                         d->RFMaxProtocolVersion(), d->RFMinProtocolVersion(), d->BufferSize(),
                         trueFalse(d->Enabled() != 0));
  }
  std::reverse(c.stations.begin(), c.stations.end());
  std::reverse(c.devices.begin(), c.devices.end());
  std::string reason;
  // On failure the reason from ConfigFile is logged before ErrorEvent kWriteConfig is raised; the
  // control itself is unchanged.
  if (!ConfigFile::write(file, c, &reason)) {
    context_->log.writef("Error opening QDXCCtl.cfg for WRITE: %s\n", reason.c_str());
    raiseError(errors::kWriteConfig);
    return false;
  }
  return true;
}

// A missing file is only logged and returns false without ErrorEvent. A short file raises
// kReadConfig after the early fields are applied. Otherwise the settings are assigned directly,
// bypassing the setters' checks, and the stored stations and terminals are added to the existing
// collections.
bool QDXCCTL::Load(const Variant& path) {
  const auto file = ConfigFile::location(folderOf(path));
  context_->log.writef("Configuration file name: %s\n", file.c_str());
  const auto r = ConfigFile::read(file);
  if (r.status == ConfigFile::ReadStatus::NotFound) {
    context_->log.writef("Error opening QDXCCtl.cfg for READ: %s\n",
                         r.reason.empty() ? "File Not Found" : r.reason.c_str());
    return false;
  }
  const ControlConfig& c = r.config;
  // These four take effect as soon as they are read, even from a short file; no range checks
  // apply to values read from the file.
  if (r.fieldsRead > 2) timeOut_ = c.timeOut;
  // Example: a read that stopped after 5 fields sets TimeOut and Timer but leaves TimeNotify and
  // TimeGoingOn as they were.
  if (r.fieldsRead > 4) shared_->timerMs.store(c.timer);
  if (r.fieldsRead > 6) timeNotify_ = c.timeNotify;
  if (r.fieldsRead > 7) timeGoingOn_ = c.timeGoingOn;
  if (r.status == ConfigFile::ReadStatus::Short) {
    raiseError(errors::kReadConfig);
    return false;
  }
  // Reached only on a complete read; any nonzero synchro becomes 1 and any nonzero send2pc becomes
  // -1.
  shared_->synchro.store(c.synchro ? 1 : 0);
  send2pc_ = c.send2pc ? -1 : 0;
  mode_ = c.mode;
  // A code outside 1 to 5, e.g. 0 or 6, falls back to "38400"; a port outside 1 to 4 falls back to
  // "COM1".
  baudRate_ = c.speedCode >= 1 && c.speedCode <= 5 ? kSpeeds[c.speedCode - 1] : "38400";
  commPort_ = c.port >= 1 && c.port <= 4 ? kPorts[c.port - 1] : "COM1";
  const ControlLog& log = context_->log;
  log.write("Control Configuration:\n");
  log.writef("Baud Rate %s\n", baudRate_.c_str());
  log.writef("Comm Port %s\n", commPort_.c_str());
  log.writef("Time Out %d\n", timeOut_);
  log.writef("Synchro %s\n", trueFalse(Synchro() != 0));
  log.writef("Timer %d\n", Timer());
  log.writef("Send To PC %s\n", trueFalse(send2pc_ == -1));
  log.writef("Time Notify %d\n", timeNotify_);
  log.writef("Time Going On %d\n", timeGoingOn_);
  // Every mode other than 0 is logged as MODE_BINARY.
  log.writef("Mode %s\n", mode_ == 0 ? "MODE_TEXT" : "MODE_BINARY");
  for (auto id : c.stations) {
    sats_->Add(Variant::i2(id));
    log.writef("Satellite %d loaded ..\n", id);
  }
  for (const auto& d : c.devices) {
    devices_->Add(Variant::i2(d.devId));
    // The device is looked up again after Add; if that fails, its saved attributes are skipped
    // without an error.
    auto dev = devices_->Device(Variant::i2(d.devId));
    if (!dev) continue;
    dev->setBufferSize(d.bufferSize);
    dev->setRFMaxProtocolVersion(d.rfMax);
    dev->setRFMinProtocolVersion(d.rfMin);
    dev->setPID(d.pid);
    dev->setEnabled(d.enabled);
    log.writef("Device %d loaded: PID(%d) - RF(%d.%d) - BufSize(%d) - Enable(%s)\n", d.devId, d.pid, d.rfMax, d.rfMin,
               d.bufferSize, trueFalse(d.enabled != 0));
  }
  // Runs after the devices are added, so the loaded mode reaches the new Devices as well.
  devices_->setMode(mode_);
  return true;
}

namespace {
// PersistLoad accepts this version or an older one and refuses any newer one.
constexpr std::uint32_t kStreamVersion = 0x300;
constexpr std::uint32_t kExtent = 847;  // 32 pixels at 96 dpi in HIMETRIC
// Both PersistSave and PersistLoad walk this order, so it fixes the stream layout after the ID
// lists.
constexpr int kPersisted[] = {dispid::kBaudRate, dispid::kCommPort, dispid::kTimeOut, dispid::kSynchro,
                              dispid::kTimer};
}  // namespace

// Writes the counts as i4 and the IDs as i2. A property that cannot be read or written returns
// Fail and leaves dirty_ set.
HResult QDXCCTL::PersistSave(PersistStream& stream) const {
  stream.writeU32(kStreamVersion);
  stream.writeU32(kExtent);
  stream.writeU32(kExtent);
  stream.writeVariant(Variant::i4(sats_->Count()));
  for (const auto& sat : *sats_) {
    stream.writeVariant(Variant::i2(sat->SatID()));
    context_->log.writef("Satellite %d persisted...\n", sat->SatID());
  }
  stream.writeVariant(Variant::i4(devices_->Count()));
  for (const auto& d : *devices_) {
    stream.writeVariant(Variant::i2(d->DevID()));
    context_->log.writef("Device %d peristed...\n", d->DevID());
  }
  for (int id : kPersisted) {
    Variant v;
    if (dispatch_.get(id, v) != HResult::Ok || !stream.writeVariant(v)) return HResult::Fail;
  }
  dirty_ = false;
  return HResult::Ok;
}

// Both extent words are read and discarded. A count may be i4 or i2. Properties pass through
// dispatch puts, so the setters' range checks apply; a refused value fails the load after the
// collections have already been added to.
HResult QDXCCTL::PersistLoad(PersistStream& stream) {
  const auto version = stream.readU32();
  if (!version || *version > kStreamVersion) return HResult::Fail;
  if (!stream.readU32() || !stream.readU32()) return HResult::Fail;
  auto count = [&]() -> std::optional<std::int32_t> {
    auto v = stream.readVariant();
    if (!v) return std::nullopt;
    if (auto p = v->asI4()) return *p;
    if (auto p = v->asI2()) return *p;
    return std::nullopt;
  };
  const auto stations = count();
  if (!stations) return HResult::Fail;
  for (std::int32_t i = 0; i < *stations; ++i) {
    auto v = stream.readVariant();
    if (!v) return HResult::Fail;
    sats_->Add(*v);
    // The ID is logged only when the variant holds an i2.
    if (auto id = v->asI2()) context_->log.writef("Satellite %d loaded ..\n", *id);
  }
  context_->log.write("Load persist satellites collection\n");
  const auto terminals = count();
  if (!terminals) return HResult::Fail;
  for (std::int32_t i = 0; i < *terminals; ++i) {
    auto v = stream.readVariant();
    if (!v) return HResult::Fail;
    devices_->Add(*v);
    if (auto id = v->asI2()) context_->log.writef("Device %d loaded ..\n", *id);
  }
  context_->log.write("Load persist devices collection\n");
  for (int id : kPersisted) {
    auto v = stream.readVariant();
    if (!v) return HResult::Fail;
    if (dispatch_.put(id, *v) != HResult::Ok) return HResult::Fail;
  }
  dirty_ = false;
  return HResult::Ok;
}

}  // namespace ravlin::linkcontrol
