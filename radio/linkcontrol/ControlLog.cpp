/*
 * Appends time-stamped lines to a log file and records whether the last file operation worked.
 * Writing and clearing both pass their outcome to one place that holds the error text under a
 * mutex. That place prints to standard error only when the log goes from working to failing. The
 * clock is injectable so stamps can be fixed.
 */
#include "radio/linkcontrol/ControlLog.h"

#include "platform/files/RegularFile.h"
#include "platform/paths/Paths.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace ravlin::linkcontrol {

ControlLog::ControlLog() : ControlLog(platform::dataFile("QOVMARL.log")) {}

ControlLog::ControlLog(std::filesystem::path file, Now now) : file_(std::move(file)), now_(std::move(now)) {
  // An empty clock is replaced by the system clock, so now_ can always be called.
  if (!now_) now_ = [] { return std::chrono::system_clock::now(); };
}

void ControlLog::clear() const {
  std::string reason;
  result(platform::emptyFile(file_.string(), &reason), reason);
}

void ControlLog::result(bool written, const std::string& reason) const {
  std::lock_guard lock(mutex_);
  if (written) {
    error_.clear();
    return;
  }
  // Only the first failure after a success is printed; later failures replace the stored reason
  // silently until a write succeeds and clears it.
  if (error_.empty()) std::fprintf(stderr, "Control log: %s; its lines are lost\n", reason.c_str());
  error_ = reason;
}

std::string ControlLog::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::string ControlLog::stamp(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  ::gmtime_r(&secs, &tm);
  char buf[64];
  // The four-digit year comes from tm_year + 1900, and backslashes separate the date parts.
  std::snprintf(buf, sizeof buf, "%02d\\%02d\\%02d %02d:%02d:%02d : ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void ControlLog::write(const std::string& message) const {
  std::string text = message;
  // The size test guarantees a non-empty string before back() is read.
  if (text.size() > kMaxMessage) {
    const std::string mark = kCutMark;
    const bool lineFeed = text.back() == '\n';
    // For a 300-byte message ending in a line feed: 254 - 6 - 1 = 247 bytes kept, plus the 6-byte
    // mark and the line feed gives 254; without a line feed, 248 + 6 = 254.
    text.resize(kMaxMessage - mark.size() - (lineFeed ? 1 : 0));
    text += mark;
    if (lineFeed) text += '\n';
  }
  std::string line = stamp(now_()) + "\t" + text;
  // A line feed is added only when the message lacks one, so a message ending in one gets no blank
  // line.
  if (line.empty() || line.back() != '\n') line += '\n';
  std::string reason;
  result(platform::appendToFile(file_.string(), line, &reason), reason);
}

void ControlLog::writef(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // A null buffer only measures the length; the copy is needed because this call uses up its
  // va_list.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  // A negative result (a formatting error) or zero leaves the text empty, and a line with only the
  // stamp is still written.
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    text.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(args);
  write(text);
}

}  // namespace ravlin::linkcontrol
