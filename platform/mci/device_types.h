#pragma once
// The device types this layer installs, in "sysinfo all name N" order, and which type opens a
// file by its extension.

#include <array>
#include <optional>
#include <string_view>

namespace zarvi::mci {

enum class DeviceType { WaveAudio, Sequencer, AviVideo, MpegVideo };

inline constexpr std::array kDeviceTypes{DeviceType::WaveAudio, DeviceType::Sequencer,
                                         DeviceType::AviVideo, DeviceType::MpegVideo};

std::string_view deviceTypeName(DeviceType type);                  // "waveaudio", "sequencer", ...
std::optional<DeviceType> deviceTypeByName(std::string_view name); // any letter case

// The type for a path's extension (any letter case); none for an unknown extension.
std::optional<DeviceType> deviceTypeForPath(std::string_view path);

} // namespace zarvi::mci
