/*
 * Keeps the base stations as shared Sat objects in a vector, in list order. Every add and remove
 * is mirrored to the library by handing it the whole list of IDs again through SetPollAddresses.
 * Lookups by ID go through find, a linear scan that returns the first match or null.
 */
#include "radio/linkcontrol/Sats.h"

#include "radio/linkcontrol/IdArgument.h"

#include <algorithm>

namespace ravlin::linkcontrol {

using platform::HResult;

HResult Sats::Item(std::int32_t index, std::shared_ptr<Sat>& out) const {
  // An index of 0 or below is clamped to 1, so Item(0) on a non-empty list gives the first
  // station; only an index above Count, or an empty list, fails.
  if (items_.empty() || index > Count()) return HResult::Fail;
  out = items_[static_cast<std::size_t>(std::max(index, 1) - 1)];
  return HResult::Ok;
}

std::shared_ptr<Sat> Sats::Item(std::int32_t index) const {
  std::shared_ptr<Sat> out;
  Item(index, out);
  return out;
}

std::shared_ptr<Sat> Sats::find(std::int16_t id) const {
  for (const auto& s : items_)
    if (s->SatID() == id) return s;
  return nullptr;
}

HResult Sats::Add(const Variant& satId, std::shared_ptr<Sat>* out) {
  const auto id = idArgument(satId);
  if (!id || *id < 0 || *id > kMaxId) return HResult::False;
  if (auto existing = find(*id)) {
    if (out) *out = existing;
    return HResult::False;
  }
  auto sat = std::make_shared<Sat>(*id, ctx_);
  items_.push_back(sat);
  // The station is already in items_ here, so a refused or not-ready poll update leaves it listed
  // while Add reports False and leaves out unset.
  if (!SetPollAddresses()) return HResult::False;
  if (out) *out = sat;
  return HResult::Ok;
}

HResult Sats::Remove(const Variant& satId) {
  const auto id = idArgument(satId);
  if (!id) return HResult::False;
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& s) { return s->SatID() == *id; });
  if (it == items_.end()) return HResult::False;
  items_.erase(it);
  return SetPollAddresses() ? HResult::Ok : HResult::False;
}

std::shared_ptr<Sat> Sats::Satellite(const Variant& satId) const {
  const auto id = idArgument(satId);
  return id ? find(*id) : nullptr;
}

std::int32_t Sats::SetPollAddresses() const {
  // Returns 0 before the library is ready, which Add and Remove report as False even though the
  // list has already changed.
  if (!ctx_->ready()) return 0;
  std::vector<std::uint16_t> ids;
  for (const auto& s : items_) {
    // Only the first QDX_MAX_STATIONS IDs are handed over; any stations past that stay in the list
    // but are not in the poll list.
    if (ids.size() == QDX_MAX_STATIONS) break;
    ids.push_back(static_cast<std::uint16_t>(s->SatID()));
  }
  return ctx_->fns->setAddrPoll(ctx_->handle, ids.data(), static_cast<std::int16_t>(ids.size()));
}

}  // namespace ravlin::linkcontrol
