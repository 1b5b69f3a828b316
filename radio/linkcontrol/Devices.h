#pragma once
// The radio terminals the control knows, in the order they were added. Terminals that send data
// without being known still reach the host through DataEvent.

#include "platform/automation/Variant.h"
#include "radio/linkcontrol/Device.h"
#include "radio/linkcontrol/LinkContext.h"

#include <memory>
#include <vector>

namespace ravlin::linkcontrol {

class Devices {
 public:
  using HResult = platform::HResult;
  using Variant = platform::Variant;
  static constexpr std::int16_t kMaxId = 1999;

  explicit Devices(std::shared_ptr<LinkContext> context) : ctx_(std::move(context)) {}

  // As for Sats: 1-based, an index of 1 or less gives the first, Fail beyond Count.
  HResult Item(std::int32_t index, std::shared_ptr<linkcontrol::Device>& out) const;
  std::shared_ptr<linkcontrol::Device> Item(std::int32_t index) const;
  // Adds a terminal 0 to 1999; an existing ID gives that terminal and False.
  HResult Add(const Variant& devId, std::shared_ptr<linkcontrol::Device>* out = nullptr);
  HResult Remove(const Variant& devId);
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The terminal with that ID, or null.
  std::shared_ptr<linkcontrol::Device> Device(const Variant& devId) const;
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  std::int32_t mode() const { return mode_; }
  // Copies the control's Mode into the collection and every terminal.
  void setMode(std::int32_t mode);

 private:
  std::shared_ptr<linkcontrol::Device> find(std::int16_t id) const;
  std::shared_ptr<LinkContext> ctx_;
  std::vector<std::shared_ptr<linkcontrol::Device>> items_;
  std::int32_t mode_ = 0;
};

}  // namespace ravlin::linkcontrol
