#pragma once
// The base stations of the network, in the order the library polls them. Every change of the
// list hands the library the new poll list; a change of an item's SatID does not.

#include "platform/automation/Variant.h"
#include "radio/linkcontrol/LinkContext.h"
#include "radio/linkcontrol/Sat.h"

#include <memory>
#include <vector>

namespace ravlin::linkcontrol {

class Sats {
 public:
  using HResult = platform::HResult;
  using Variant = platform::Variant;
  static constexpr std::int16_t kMaxId = 2047;

  explicit Sats(std::shared_ptr<LinkContext> context) : ctx_(std::move(context)) {}

  // 1-based; an index of 1 or less gives the first. Fail (null) beyond Count or when empty.
  HResult Item(std::int32_t index, std::shared_ptr<Sat>& out) const;
  std::shared_ptr<Sat> Item(std::int32_t index) const;
  // Adds a station 0 to 2047. An existing ID gives that station and False; False without a
  // result when the library refused the new poll list (the station stays in the list).
  HResult Add(const Variant& satId, std::shared_ptr<Sat>* out = nullptr);
  // Ok while the library still holds at least one address; False when the list became empty
  // or no station has that ID.
  HResult Remove(const Variant& satId);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The station with that ID, or null.
  std::shared_ptr<Sat> Satellite(const Variant& satId) const;
  // Empties the list; the library's poll list stays as it was.
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Hands the library the SatIDs in list order; the library's result.
  std::int32_t SetPollAddresses() const;

 private:
  std::shared_ptr<Sat> find(std::int16_t id) const;
  std::shared_ptr<LinkContext> ctx_;
  std::vector<std::shared_ptr<Sat>> items_;
};

}  // namespace ravlin::linkcontrol
