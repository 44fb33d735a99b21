#pragma once
// Parsing of MCI command strings into a Command, apart from running them. The verbs and the
// keywords each accepts live in one table (command_parser.cpp); keywords match in any order
// and letter case, and several blanks count as one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvi::mci {

enum class Verb {
    Open,
    Close,
    Play,
    Pause,
    Resume,
    Stop,
    Seek,
    Set,
    Status,
    Info,
    Capability,
    Sysinfo
};

// The one item a status, info, capability, set or sysinfo command asks about.
enum class Item {
    None,
    // status
    Mode,
    TimeFormat,
    Position,
    Length,
    SamplesPerSec,
    BitsPerSample,
    Channels,
    BytesPerSec,
    FormatTag,
    Alignment,
    Tempo,
    Port,
    Ready,
    // info
    Product,
    Output,
    Name,
    Copyright,
    VideoAlgorithm,
    VideoQuality,
    // capability
    DeviceType,
    CanPlay,
    HasAudio,
    HasVideo,
    // set
    TimeFormatMilliseconds,
    TimeFormatSamples,
    TimeFormatFrames,
    TimeFormatBytes,
    // sysinfo
    Quantity,
    SysName,
};

enum class SeekTarget { None, Start, End, Position };

struct Command {
    Verb verb = Verb::Status;
    std::string device; // alias, device type name or "all"; for open the path
    bool notify = false;
    bool wait = false;
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    SeekTarget seek = SeekTarget::None;
    std::string alias; // open
    std::string type;  // open
    Item item = Item::None;
    std::int64_t number = 0; // sysinfo name N
};

struct ParseResult {
    int error = 0; // 0 or an MCI error code
    Command command;
};

ParseResult parseCommand(std::string_view text);

// ASCII case-insensitive comparison, as MCI compares keywords and aliases.
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace zarvi::mci
