#pragma once
// What a device answers about its file: the status, info and capability items that depend
// only on the facts found at open, and the time formats it counts in.

#include <cstdint>
#include <string>

#include "platform/mci/command_parser.h"
#include "platform/mci/device_types.h"
#include "platform/mci/media_facts.h"

namespace zarvi::mci {

enum class TimeFormat { Milliseconds, Samples, Frames, Bytes };

struct DeviceFacts {
    DeviceType type = DeviceType::MpegVideo;
    MediaFacts media;
    int tempo = 0;         // MIDI only
    std::string soundfont; // MIDI only
};

// 0 with the reply, or 274 when the device cannot tell this item for its file.
int answerFact(const DeviceFacts& device, Item item, std::string& reply);

// Whether the device can count in `format` (milliseconds always; samples with a sample rate;
// frames with a frame rate; bytes for a wave file's data).
bool supportsTimeFormat(const DeviceFacts& device, TimeFormat format);

std::int64_t msToFormat(const DeviceFacts& device, TimeFormat format, std::int64_t ms);
// The whole length in `format`: exact samples and bytes of a wave file's data chunk, else
// msToFormat of `lengthMs`.
std::int64_t lengthInFormat(const DeviceFacts& device, TimeFormat format, std::int64_t lengthMs);
std::int64_t formatToMs(const DeviceFacts& device, TimeFormat format, std::int64_t value);
const char* timeFormatName(TimeFormat format);

} // namespace zarvi::mci
