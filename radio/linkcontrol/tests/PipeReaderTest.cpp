/*
 * Checks how PipeReader cuts raw pipe bytes into records, including a record split across reads,
 * records without data, and a reset dropping a partial record.
 */
#include "radio/linkcontrol/PipeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravlin::linkcontrol {
namespace {

// Copies bytes into the reader's read place, then writes each record as
// kind/station/terminal:data.
std::string walk(PipeReader& r, const std::vector<std::uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), r.readPlace());
  std::string out;
  r.consume(bytes.size(), [&](const qdx::PipeRecordView& rec) {
    out += std::to_string(rec.kind) + "/" + std::to_string(rec.stationId) + "/" + std::to_string(rec.terminal) + ":" +
           std::string(reinterpret_cast<const char*>(rec.data), rec.size) + " ";
  });
  return out;
}

TEST(PipeReader, RecordsSplitAcrossReadsAreCompletedByTheNextRead) {
  PipeReader r;
  // Two records; the read ends inside the second one.
  EXPECT_EQ(walk(r, {7, 255, 2, 0, 12, 0, 'H', 'I', 7, 0, 1}), "255/2/12:HI ");
  // The carried bytes are 7, 0, 1: the next record's length, kind and half its station.
  EXPECT_EQ(r.carried(), 3u);
  EXPECT_EQ(walk(r, {0, 0x34, 0x12}), "");
  EXPECT_EQ(walk(r, {'O', 'K'}), "0/1/4660:OK ");
  EXPECT_EQ(r.carried(), 0u);
}

TEST(PipeReader, RecordsWithoutDataAreSkipped) {
  PipeReader r;
  EXPECT_EQ(walk(r, {5, 0, 1, 0, 2, 0, 0, 6, 0, 1, 0, 2, 0, 'Z'}), "0/1/2:Z ");
  EXPECT_EQ(r.carried(), 0u);
}

TEST(PipeReader, ResetDropsAPartialRecord) {
  PipeReader r;
  walk(r, {7, 255, 2});
  r.reset();
  EXPECT_EQ(walk(r, {6, 0, 1, 0, 2, 0, 'Q'}), "0/1/2:Q ");
}

}  // namespace
}  // namespace ravlin::linkcontrol
