#pragma once
// The control log QOVMARL.log in the data folder: one line per message, "YYYY\MM\DD hh:mm:ss : "
// in UTC, a TAB, the message and a line feed when it has none. Emptied when a control is made.
// Only a regular file of that name is written, never through a symbolic link: a log that cannot
// be written loses its line, and the reason goes once to the standard error stream (and stays in
// error()) until the log can be written again.

#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <functional>
#include <mutex>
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

  // Why the last write failed; empty once one succeeded.
  std::string error() const;

  // The time stamp as it begins each line.
  static std::string stamp(std::chrono::system_clock::time_point t);

 private:
  void result(bool written, const std::string& reason) const;

  std::filesystem::path file_;
  Now now_;
  mutable std::mutex mutex_;
  mutable std::string error_;
};

}  // namespace ravlin::linkcontrol
