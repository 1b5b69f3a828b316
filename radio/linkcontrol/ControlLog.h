#pragma once
// The control log QOVMARL.log in the data folder: one line per message, "YYYY\MM\DD hh:mm:ss : "
// in UTC, a TAB, the message and a line feed when it has none. Emptied when a control is made;
// a log that cannot be opened loses its line and nothing else happens.

#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <functional>
#include <string>

namespace ravlin::linkcontrol {

class ControlLog {
 public:
  // Messages are cut to this many bytes; a cut message ends with kCutMark.
  static constexpr std::size_t kMaxMessage = 254;
  static constexpr const char* kCutMark = " [...]";
  using Now = std::function<std::chrono::system_clock::time_point()>;

  // The log of the data folder.
  ControlLog();
  explicit ControlLog(std::filesystem::path file, Now now = {});

  const std::filesystem::path& file() const { return file_; }
  void clear() const;
  void write(const std::string& message) const;
  // printf-style; the formatted text is bounded like any other message.
  void writef(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // The time stamp as it begins each line.
  static std::string stamp(std::chrono::system_clock::time_point t);

 private:
  std::filesystem::path file_;
  Now now_;
};

}  // namespace ravlin::linkcontrol
