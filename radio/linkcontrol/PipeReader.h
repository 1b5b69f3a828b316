#pragma once
// Walks the records of the library's data pipe. A read may end inside a record: its first bytes
// are kept and completed by the next read. Records without a data byte are skipped. One fixed
// buffer serves every read.

#include "qdx_pipe_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ravlin::linkcontrol {

class PipeReader {
 public:
  static constexpr std::size_t kReadSize = 16384;

  // Where the next read goes, and how many bytes it may bring.
  std::uint8_t* readPlace() { return buffer_.data() + carried_; }
  std::size_t room() const { return kReadSize; }
  std::size_t carried() const { return carried_; }
  void reset() { carried_ = 0; }

  // Takes n bytes just read into readPlace() and calls onRecord(const qdx::PipeRecordView&) for
  // each whole record with data.
  template <class OnRecord>
  void consume(std::size_t n, OnRecord&& onRecord) {
    const std::size_t total = carried_ + n;
    std::size_t at = 0;
    while (at < total) {
      const std::size_t l = buffer_[at];
      if (total - at < l + 1) break;  // the rest comes with the next read
      qdx::PipeRecordView rec;
      std::size_t used = 0;
      if (qdx::nextPipeRecord(buffer_.data() + at, total - at, rec, used) == qdx::PipeParse::Record) onRecord(rec);
      at += l + 1;
    }
    carried_ = total - at;
    if (carried_ > 0) std::memmove(buffer_.data(), buffer_.data() + at, carried_);
  }

 private:
  // A carried tail is at most one record less a byte: 255 bytes.
  std::array<std::uint8_t, kReadSize + 256> buffer_{};
  std::size_t carried_ = 0;
};

}  // namespace ravlin::linkcontrol
