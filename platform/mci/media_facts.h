#pragma once
// What discovery tells about a media file before it plays.

#include <cstdint>
#include <string>

namespace zarvi::mci {

struct MediaFacts {
    std::int64_t durationMs = 0;
    bool seekable = false;
    bool midi = false;
    bool hasAudio = false;
    int rate = 0; // samples per second of the audio stream
    int channels = 0;
    int bits = 0;                   // bits per sample; raw PCM and lossless codecs only
    bool pcm = false;               // raw (uncompressed) audio in the file
    std::string formatTag;          // "pcm", "float", "mp3", "alaw"...; empty when unknown
    std::uint64_t audioBitrate = 0; // bits per second, 0 when unknown
    bool hasVideo = false;
    int width = 0, height = 0;
    double framesPerSecond = 0;
    std::string videoCodec;
    std::uint64_t videoBitrate = 0;
    std::string title, copyright;
    // Exact counts from a wave file's own header (0 when not known): the length in samples
    // and in bytes of its data chunk.
    std::uint64_t samples = 0;
    std::uint64_t dataBytes = 0;

    int alignment() const { return pcm ? channels * ((bits + 7) / 8) : 0; }
    std::uint64_t bytesPerSecond() const {
        return pcm ? std::uint64_t(rate) * alignment() : audioBitrate / 8;
    }
};

// Longest time one attempt at discovery may take (milliseconds). A preroll that stalls (it
// happens now and then with GStreamer 1.22's parsers) gets one more attempt, so an open
// returns within about twice this.
inline constexpr int kDiscoveryTimeoutMs = 2000;
inline constexpr int kDiscoveryAttempts = 2;

// Examines `uri` with GstDiscoverer on a helper thread: the caller waits at most the bounds
// above plus a second, whatever the parsers do (a stuck helper is left behind). Returns 0 or
// 296 (corrupt, of a kind GStreamer cannot play, or no answer in time).
int discoverFacts(const std::string& uri, MediaFacts& facts);

// file:// URI for an absolute path; URIs pass unchanged.
std::string toUri(const std::string& path);

} // namespace zarvi::mci
