// The data pipe read in two pieces gives the same records as read whole.
#include "radio/linkcontrol/PipeReader.h"

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <string>

using ravlin::linkcontrol::PipeReader;

namespace {
// Copies n bytes into the reader's buffer, then consumes them, appending each record as kind,
// station, terminal and data to out so that two runs compare as strings.
std::string feed(PipeReader& r, const uint8_t* data, size_t n, std::string& out) {
  std::copy(data, data + n, r.readPlace());
  r.consume(n, [&](const qdx::PipeRecordView& rec) {
    out += std::to_string(rec.kind) + "," + std::to_string(rec.stationId) + "," + std::to_string(rec.terminal) + ":" +
           std::string(reinterpret_cast<const char*>(rec.data), rec.size) + ";";
  });
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte only picks the cut, and the rest is capped at kReadSize so that a single feed
  // fits the read place.
  size = std::min(size - 1, PipeReader::kReadSize);
  // The cut ranges from 0 to size inclusive; for example, size 10 and a first byte of 25 give a
  // cut of 3.
  const size_t cut = size ? data[0] % (size + 1) : 0;
  const uint8_t* bytes = data + 1;
  auto whole = std::make_unique<PipeReader>();
  auto split = std::make_unique<PipeReader>();
  std::string a, b;
  feed(*whole, bytes, size, a);
  feed(*split, bytes, cut, b);
  feed(*split, bytes + cut, size - cut, b);
  // Both the records and the bytes carried over for the next read must match between the whole and
  // the split feed.
  if (a != b || whole->carried() != split->carried()) std::abort();
  return 0;
}
