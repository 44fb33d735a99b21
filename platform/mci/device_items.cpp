#include "platform/mci/device_items.h"

#include <algorithm>
#include <cmath>

#include "platform/mci/errors.h"
#include "platform/mci/wave_header.h"

namespace zarvi::mci {
namespace {

std::string productName(const DeviceFacts& d) {
    if (d.media.midi) {
        const std::size_t slash = d.soundfont.rfind('/');
        std::string font = d.soundfont.substr(slash == std::string::npos ? 0 : slash + 1);
        if (const std::size_t dot = font.rfind('.'); dot != std::string::npos) font.erase(dot);
        return "FluidSynth " + font;
    }
    switch (d.type) {
    case DeviceType::WaveAudio:
        return "GStreamer Wave";
    case DeviceType::Sequencer:
        return "GStreamer Sequencer";
    case DeviceType::AviVideo:
        return "GStreamer AVI";
    case DeviceType::MpegVideo:
        return "GStreamer Media";
    }
    return {};
}

int give(std::string& reply, std::string text) {
    reply = std::move(text);
    return 0;
}

} // namespace

int answerFact(const DeviceFacts& d, Item item, std::string& reply) {
    const MediaFacts& m = d.media;
    const bool audio = m.hasAudio && !m.midi;
    switch (item) {
    case Item::SamplesPerSec:
        if (audio && m.rate > 0) return give(reply, std::to_string(m.rate));
        break;
    case Item::Channels:
        if (audio && m.channels > 0) return give(reply, std::to_string(m.channels));
        break;
    case Item::BitsPerSample:
        if (audio && m.bits > 0) return give(reply, std::to_string(m.bits));
        break;
    case Item::Alignment:
        if (audio && m.alignment() > 0) return give(reply, std::to_string(m.alignment()));
        break;
    case Item::BytesPerSec:
        if (audio && m.bytesPerSecond() > 0) return give(reply, std::to_string(m.bytesPerSecond()));
        break;
    case Item::FormatTag:
        if (audio && !m.formatTag.empty()) return give(reply, m.formatTag);
        break;
    case Item::Tempo:
        if (m.midi && d.tempo > 0) return give(reply, std::to_string(d.tempo));
        break;
    case Item::Port:
        if (m.midi) return give(reply, "0"); // the one synthesizer
        break;
    case Item::Ready:
        return give(reply, "true");
    case Item::Product:
        return give(reply, productName(d));
    case Item::Name:
        if (!m.title.empty()) return give(reply, m.title);
        break;
    case Item::Copyright:
        if (!m.copyright.empty()) return give(reply, m.copyright);
        break;
    case Item::VideoAlgorithm:
        if (m.hasVideo && !m.videoCodec.empty()) return give(reply, m.videoCodec);
        break;
    case Item::VideoQuality:
        if (m.hasVideo && m.videoBitrate > 0)
            return give(reply, std::to_string((m.videoBitrate + 500) / 1000) + " kbps");
        break;
    case Item::DeviceType:
        return give(reply, std::string(deviceTypeName(d.type)));
    case Item::CanPlay:
        return give(reply, "true");
    case Item::HasAudio:
        return give(reply, m.hasAudio || m.midi ? "true" : "false");
    case Item::HasVideo:
        return give(reply, m.hasVideo ? "true" : "false");
    default:
        break;
    }
    return err::kUnsupportedFunction;
}

bool supportsTimeFormat(const DeviceFacts& d, TimeFormat format) {
    switch (format) {
    case TimeFormat::Milliseconds:
        return true;
    case TimeFormat::Samples:
        return d.media.hasAudio && !d.media.midi && d.media.rate > 0;
    case TimeFormat::Frames:
        return d.media.hasVideo && d.media.framesPerSecond > 0;
    case TimeFormat::Bytes:
        return d.type == DeviceType::WaveAudio && d.media.dataBytes > 0 && d.media.durationMs > 0;
    }
    return false;
}

std::int64_t msToFormat(const DeviceFacts& d, TimeFormat format, std::int64_t ms) {
    switch (format) {
    case TimeFormat::Samples:
        return ms * d.media.rate / 1000;
    case TimeFormat::Frames:
        return std::int64_t(std::floor(ms * d.media.framesPerSecond / 1000));
    case TimeFormat::Bytes: {
        const std::int64_t bytes = mulDiv(ms, std::int64_t(d.media.dataBytes), d.media.durationMs);
        const int align = std::max(d.media.alignment(), 1);
        return std::min(bytes - bytes % align, std::int64_t(d.media.dataBytes));
    }
    case TimeFormat::Milliseconds:
        break;
    }
    return ms;
}

std::int64_t lengthInFormat(const DeviceFacts& d, TimeFormat format, std::int64_t lengthMs) {
    if (format == TimeFormat::Samples && d.media.samples > 0) return std::int64_t(d.media.samples);
    if (format == TimeFormat::Bytes) return std::int64_t(d.media.dataBytes);
    return msToFormat(d, format, lengthMs);
}

std::int64_t formatToMs(const DeviceFacts& d, TimeFormat format, std::int64_t value) {
    switch (format) {
    case TimeFormat::Samples:
        return d.media.rate ? value * 1000 / d.media.rate : value;
    case TimeFormat::Frames:
        return d.media.framesPerSecond > 0
                   ? std::int64_t(std::llround(value * 1000 / d.media.framesPerSecond))
                   : value;
    case TimeFormat::Bytes:
        return d.media.dataBytes
                   ? mulDiv(value, d.media.durationMs, std::int64_t(d.media.dataBytes))
                   : value;
    case TimeFormat::Milliseconds:
        break;
    }
    return value;
}

const char* timeFormatName(TimeFormat format) {
    switch (format) {
    case TimeFormat::Samples:
        return "samples";
    case TimeFormat::Frames:
        return "frames";
    case TimeFormat::Bytes:
        return "bytes";
    case TimeFormat::Milliseconds:
        break;
    }
    return "milliseconds";
}

} // namespace zarvi::mci
