#include "platform/mci/device_types.h"

#include "platform/mci/command_parser.h"

namespace zarvi::mci {
namespace {

struct ExtensionRow {
    std::string_view extension;
    DeviceType type;
};

constexpr std::array kExtensions{
    ExtensionRow{"wav", DeviceType::WaveAudio}, ExtensionRow{"mid", DeviceType::Sequencer},
    ExtensionRow{"midi", DeviceType::Sequencer}, ExtensionRow{"rmi", DeviceType::Sequencer},
    ExtensionRow{"avi", DeviceType::AviVideo}, ExtensionRow{"aif", DeviceType::MpegVideo},
    ExtensionRow{"aiff", DeviceType::MpegVideo}, ExtensionRow{"aifc", DeviceType::MpegVideo},
    ExtensionRow{"au", DeviceType::MpegVideo}, ExtensionRow{"snd", DeviceType::MpegVideo},
    ExtensionRow{"mp2", DeviceType::MpegVideo}, ExtensionRow{"mp3", DeviceType::MpegVideo},
    ExtensionRow{"mpa", DeviceType::MpegVideo}, ExtensionRow{"mpe", DeviceType::MpegVideo},
    ExtensionRow{"mpeg", DeviceType::MpegVideo}, ExtensionRow{"mpg", DeviceType::MpegVideo},
    ExtensionRow{"m1v", DeviceType::MpegVideo}, ExtensionRow{"m3u", DeviceType::MpegVideo},
    ExtensionRow{"mov", DeviceType::MpegVideo}, ExtensionRow{"qt", DeviceType::MpegVideo},
    ExtensionRow{"enc", DeviceType::MpegVideo}, ExtensionRow{"asf", DeviceType::MpegVideo},
    ExtensionRow{"asx", DeviceType::MpegVideo}, ExtensionRow{"wma", DeviceType::MpegVideo},
    ExtensionRow{"wmv", DeviceType::MpegVideo},
    // today's sound and video files
    ExtensionRow{"flac", DeviceType::MpegVideo}, ExtensionRow{"ogg", DeviceType::MpegVideo},
    ExtensionRow{"oga", DeviceType::MpegVideo}, ExtensionRow{"opus", DeviceType::MpegVideo},
    ExtensionRow{"spx", DeviceType::MpegVideo}, ExtensionRow{"wv", DeviceType::MpegVideo},
    ExtensionRow{"ape", DeviceType::MpegVideo}, ExtensionRow{"mka", DeviceType::MpegVideo},
    ExtensionRow{"m4a", DeviceType::MpegVideo}, ExtensionRow{"m4b", DeviceType::MpegVideo},
    ExtensionRow{"aac", DeviceType::MpegVideo}, ExtensionRow{"mkv", DeviceType::MpegVideo},
    ExtensionRow{"mp4", DeviceType::MpegVideo}, ExtensionRow{"m4v", DeviceType::MpegVideo},
    ExtensionRow{"webm", DeviceType::MpegVideo}, ExtensionRow{"ogv", DeviceType::MpegVideo},
    ExtensionRow{"flv", DeviceType::MpegVideo}, ExtensionRow{"3gp", DeviceType::MpegVideo},
    ExtensionRow{"ts", DeviceType::MpegVideo}};

} // namespace

std::string_view deviceTypeName(DeviceType type) {
    switch (type) {
    case DeviceType::WaveAudio:
        return "waveaudio";
    case DeviceType::Sequencer:
        return "sequencer";
    case DeviceType::AviVideo:
        return "avivideo";
    case DeviceType::MpegVideo:
        return "MPEGVideo";
    }
    return {};
}

std::optional<DeviceType> deviceTypeByName(std::string_view name) {
    for (DeviceType t : kDeviceTypes)
        if (equalsNoCase(name, deviceTypeName(t))) return t;
    return std::nullopt;
}

std::optional<DeviceType> deviceTypeForPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    const std::string_view extension = path.substr(dot + 1);
    for (const ExtensionRow& row : kExtensions)
        if (equalsNoCase(extension, row.extension)) return row.type;
    return std::nullopt;
}

} // namespace zarvi::mci
