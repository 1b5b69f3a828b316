/*
 * Keeps the known terminals as shared pointers in insertion order, looked up by ID through
 * idArgument. Add creates each new terminal with the collection's mode and the shared link
 * context. setMode pushes a new mode into the collection and into every terminal already held.
 */
#include "radio/linkcontrol/Devices.h"

#include "radio/linkcontrol/IdArgument.h"

#include <algorithm>

namespace ravlin::linkcontrol {

using platform::HResult;

HResult Devices::Item(std::int32_t index, std::shared_ptr<linkcontrol::Device>& out) const {
  // With three items, index 4 fails, and indexes 1, 0 and -5 all give the first; an empty
  // collection always fails.
  if (items_.empty() || index > Count()) return HResult::Fail;
  out = items_[static_cast<std::size_t>(std::max(index, 1) - 1)];
  return HResult::Ok;
}

std::shared_ptr<linkcontrol::Device> Devices::Item(std::int32_t index) const {
  std::shared_ptr<linkcontrol::Device> out;
  Item(index, out);
  return out;
}

std::shared_ptr<linkcontrol::Device> Devices::find(std::int16_t id) const {
  for (const auto& d : items_)
    if (d->DevID() == id) return d;
  return nullptr;
}

HResult Devices::Add(const Variant& devId, std::shared_ptr<linkcontrol::Device>* out) {
  const auto id = idArgument(devId);
  // An ID that cannot be converted or lies outside 0 to 1999 gives False with no error event and
  // leaves out untouched.
  if (!id || *id < 0 || *id > kMaxId) return HResult::False;
  if (auto existing = find(*id)) {
    if (out) *out = existing;
    return HResult::False;
  }
  // The new terminal takes the current mode_, so terminals added after setMode match those already
  // held.
  auto dev = std::make_shared<linkcontrol::Device>(*id, mode_, ctx_);
  items_.push_back(dev);
  if (out) *out = dev;
  return HResult::Ok;
}

HResult Devices::Remove(const Variant& devId) {
  const auto id = idArgument(devId);
  if (!id) return HResult::False;
  // Only the first terminal with the ID is removed; an unknown or unconvertible ID gives False.
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& d) { return d->DevID() == *id; });
  if (it == items_.end()) return HResult::False;
  items_.erase(it);
  return HResult::Ok;
}

std::shared_ptr<linkcontrol::Device> Devices::Device(const Variant& devId) const {
  const auto id = idArgument(devId);
  return id ? find(*id) : nullptr;
}

void Devices::setMode(std::int32_t mode) {
  mode_ = mode;
  for (const auto& d : items_) d->setMode(mode);
}

}  // namespace ravlin::linkcontrol
