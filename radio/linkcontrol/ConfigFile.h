#pragma once
// QDXCCtl.cfg: fields of exactly five characters ("%05d" of a 16-bit value), no separators, no
// line ends: speed code, port, TimeOut, Synchro, Timer, Send2PC, TimeNotify, TimeGoingOn, Mode,
// N, M, then N station IDs and M terminal records of six fields.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ravlin::linkcontrol {

struct ConfigDevice {
  std::int16_t devId = 0, bufferSize = 0, rfMax = 0, rfMin = 0, pid = 0, enabled = 0;
};

struct ControlConfig {
  std::int16_t speedCode = 3, port = 1, timeOut = 100, synchro = 1, timer = 500, send2pc = 1, timeNotify = 1,
               timeGoingOn = 10, mode = 0;
  std::vector<std::int16_t> stations;
  std::vector<ConfigDevice> devices;
};

class ConfigFile {
 public:
  static constexpr const char* kName = "QDXCCtl.cfg";

  // The file in `folder` (a folder that exists or not), or in the data folder when none is given.
  static std::filesystem::path location(const std::optional<std::string>& folder);

  // The whole record as the file holds it.
  static std::string encode(const ControlConfig& c);
  // Written to a temporary file beside it and renamed into place: a failed save leaves the old
  // file whole. False when it cannot be written, with the reason in *error.
  static bool write(const std::filesystem::path& file, const ControlConfig& c, std::string* error = nullptr);

  enum class ReadStatus { Ok, NotFound, Short };
  struct ReadResult {
    ReadStatus status = ReadStatus::NotFound;
    ControlConfig config;
    // Fields read before the file ended (a short file still gives its first values).
    std::size_t fieldsRead = 0;
    // NotFound of a name that is there but cannot be read (a folder, a FIFO): why.
    std::string reason;
  };
  static ReadResult read(const std::filesystem::path& file);
  static ReadResult decode(const std::string& bytes);
};

}  // namespace ravlin::linkcontrol
