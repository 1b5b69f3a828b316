/*
 * Converts a control configuration to and from fixed-width decimal text and reads or writes it on
 * disk. Encoding turns each 16-bit value into a five-character field, in this order: the nine
 * settings, the two counts, then the station IDs and the device records. Decoding walks the same
 * order with one cursor and stops at the first field that does not fit, keeping the values read so
 * far. Reading loads the whole file through the platform text reader and hands the bytes to
 * decode. Writing goes through the atomic file writer.
 */
#include "radio/linkcontrol/ConfigFile.h"

#include "platform/paths/Paths.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/TextFile.h"

#include <cstdio>
#include <cstdlib>

namespace ravlin::linkcontrol {

namespace fs = std::filesystem;

fs::path ConfigFile::location(const std::optional<std::string>& folder) {
  // With no folder given, the name is resolved in the platform data folder; a given folder is used
  // as is, whether or not it exists.
  if (!folder) return platform::dataFile(kName);
  return fs::path(*folder) / kName;
}

std::string ConfigFile::encode(const ControlConfig& c) {
  std::string out;
  auto field = [&](std::int16_t v) {
    char buf[16];
    // Zero-padded to width five, so 100 becomes "00100" and -12 becomes "-0012"; appending exactly
    // five bytes keeps every field the width that decode steps through.
    std::snprintf(buf, sizeof buf, "%05d", v);
    out.append(buf, 5);
  };
  for (std::int16_t v : {c.speedCode, c.port, c.timeOut, c.synchro, c.timer, c.send2pc, c.timeNotify, c.timeGoingOn,
                         c.mode})
    field(v);
  // The two counts come before both lists, so decode knows how many station IDs and device records
  // follow.
  field(static_cast<std::int16_t>(c.stations.size()));
  field(static_cast<std::int16_t>(c.devices.size()));
  for (auto id : c.stations) field(id);
  for (const auto& d : c.devices)
    for (std::int16_t v : {d.devId, d.bufferSize, d.rfMax, d.rfMin, d.pid, d.enabled}) field(v);
  return out;
}

bool ConfigFile::write(const fs::path& file, const ControlConfig& c, std::string* error) {
  return platform::writeFileAtomically(file.string(), encode(c), error);
}

ConfigFile::ReadResult ConfigFile::decode(const std::string& bytes) {
  ReadResult r;
  // The status starts as Short, so every early return reports a short file together with the
  // config and fieldsRead reached so far.
  r.status = ReadStatus::Short;
  std::size_t at = 0;
  auto next = [&](std::int16_t& v) {
    // The cursor only moves after this check passes, so it never passes the end and the
    // subtraction cannot wrap.
    if (bytes.size() - at < 5) return false;
    const std::string text = bytes.substr(at, 5);
    at += 5;
    // strtol reads "00100" as 100 and "-0012" as -12; a field with no digits gives 0.
    v = static_cast<std::int16_t>(std::strtol(text.c_str(), nullptr, 10));
    ++r.fieldsRead;
    return true;
  };
  ControlConfig& c = r.config;
  std::int16_t n = 0, m = 0;
  for (std::int16_t* v : {&c.speedCode, &c.port, &c.timeOut, &c.synchro, &c.timer, &c.send2pc, &c.timeNotify,
                          &c.timeGoingOn, &c.mode, &n, &m})
    if (!next(*v)) return r;
  // Counts beyond what the file can hold end as a short file, not as a huge allocation.
  for (std::int16_t i = 0; i < n; ++i) {
    std::int16_t id = 0;
    if (!next(id)) return r;
    c.stations.push_back(id);
  }
  for (std::int16_t i = 0; i < m; ++i) {
    ConfigDevice d;
    for (std::int16_t* v : {&d.devId, &d.bufferSize, &d.rfMax, &d.rfMin, &d.pid, &d.enabled})
      if (!next(*v)) return r;
    c.devices.push_back(d);
  }
  // Bytes after the last expected field are ignored; the file is still Ok.
  r.status = ReadStatus::Ok;
  return r;
}

ConfigFile::ReadResult ConfigFile::read(const fs::path& file) {
  // No file of 16-bit counts is longer than the text-file cap: 11 header fields, then stations
  // and terminals.
  static_assert(5 * (11 + 32767 + 6 * 32767) <= platform::kMaxTextFileBytes);
  std::string bytes, reason;
  if (!platform::readTextFile(file.string(), bytes, &reason)) {
    ReadResult r;
    std::error_code ec;
    // symlink_status does not follow links, so any entry at the path keeps the reader's reason; a
    // path with nothing at it gives NotFound with an empty reason.
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) r.reason = reason;
    return r;
  }
  return decode(bytes);
}

}  // namespace ravlin::linkcontrol
