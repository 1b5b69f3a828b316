#pragma once
// The control's string table and the errors it raises itself.

#include <cstdint>
#include <string>

namespace ravlin::linkcontrol {

// Text of a string id; empty for an unknown id.
std::string controlString(int id);

// ErrorEvent identifiers with their text ids.
struct ControlError {
  std::int16_t id;
  int textId;
};
namespace errors {
constexpr ControlError kCloseNetwork{1, 201};
constexpr ControlError kOpenLine{2, 202};
constexpr ControlError kOpenNetwork{3, 203};
constexpr ControlError kNetworkAlreadyOpen{5, 205};
constexpr ControlError kTimeOut{6, 206};
constexpr ControlError kBaudRate{7, 207};
constexpr ControlError kCommPort{8, 208};
constexpr ControlError kSendData{14, 214};
constexpr ControlError kGetConfig{16, 216};
constexpr ControlError kGetStatus{16, 226};
constexpr ControlError kSendConfig{19, 219};
constexpr ControlError kTimer{22, 228};
constexpr ControlError kHandle{23, 230};
constexpr ControlError kReadData{24, 231};
constexpr ControlError kAddDevice{25, 232};
constexpr ControlError kAddStation{26, 233};
constexpr ControlError kReadConfig{27, 234};
constexpr ControlError kWriteConfig{28, 235};
constexpr ControlError kOpenNetworkLine{30, 203};
constexpr ControlError kOpenNetworkStations{31, 203};
constexpr ControlError kOpenNetworkThread{32, 203};
constexpr ControlError kCloseLine{33, 237};
}  // namespace errors

constexpr int kTextStationNotConnected = 222;

}  // namespace ravlin::linkcontrol
