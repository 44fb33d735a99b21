#include "platform/mci/media_facts.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gst/audio/audio.h>
#include <gst/pbutils/pbutils.h>

#include "platform/mci/errors.h"
#include "platform/mci/gst_handles.h"

namespace zarvi::mci {
namespace {

std::string tagString(const GstTagList* tags, const char* tag) {
    gchar* value = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &value)) return {};
    GCharPtr owned(value);
    return value;
}

bool isContainer(const std::string& caps) {
    return caps == "audio/x-wav" || caps == "audio/x-aiff" || caps == "audio/x-au";
}

// Short codec name for the format tag, from the caps of the deepest audio stream. A raw
// stream straight out of a wave, AIFF or AU file shows with the container's caps and a depth.
std::string formatTagFor(const GstStructure* s, const std::string& codec, int depth,
                         MediaFacts& facts) {
    const std::string name = gst_structure_get_name(s);
    if (name == "audio/x-raw" || (isContainer(name) && depth > 0)) {
        facts.pcm = depth > 0;
        facts.bits = depth;
        if (const char* format = gst_structure_get_string(s, "format")) {
            const GstAudioFormatInfo* info =
                gst_audio_format_get_info(gst_audio_format_from_string(format));
            if (info && info->format != GST_AUDIO_FORMAT_UNKNOWN) {
                facts.pcm = true;
                facts.bits = info->width;
                if (GST_AUDIO_FORMAT_INFO_IS_FLOAT(info)) return "float";
            }
        }
        return codec.find("float") != std::string::npos ? "float" : "pcm";
    }
    if (name == "audio/x-alaw" || name == "audio/x-mulaw") {
        facts.pcm = true; // companded, yet a fixed 8 bits a sample
        facts.bits = 8;
        return name == "audio/x-alaw" ? "alaw" : "mulaw";
    }
    if (name == "audio/mpeg") {
        int version = 0, layer = 0;
        gst_structure_get_int(s, "mpegversion", &version);
        gst_structure_get_int(s, "layer", &layer);
        if (version == 1) return layer ? "mp" + std::to_string(layer) : "mpeg";
        return "aac";
    }
    if (name.rfind("audio/x-adpcm", 0) == 0) return "adpcm";
    // Lossless codecs keep the depth of the samples they were made from; a lossy codec's
    // "depth" is only its decoder's output and tells nothing of the file.
    if (name == "audio/x-flac" || name == "audio/x-wavpack" || name == "audio/x-alac" ||
        name == "audio/x-tta" || name == "audio/x-ffmpeg-parsed-ape" || name == "audio/x-ape")
        facts.bits = depth;
    std::string rest = name.substr(name.find('/') + 1);
    if (rest.rfind("x-", 0) == 0) rest.erase(0, 2);
    return rest;
}

std::string capsName(GstDiscovererStreamInfo* info) {
    GstMiniPtr<GstCaps> caps(gst_discoverer_stream_info_get_caps(info));
    return caps && gst_caps_get_size(caps.get())
               ? gst_structure_get_name(gst_caps_get_structure(caps.get(), 0))
               : "";
}

// `streams` lists a file's audio streams, a container's own caps among them.
void readAudio(GList* streams, MediaFacts& facts) {
    GstDiscovererAudioInfo* deepest = nullptr;
    for (GList* l = streams; l; l = l->next) {
        auto* audio = GST_DISCOVERER_AUDIO_INFO(l->data);
        const std::string name = capsName(GST_DISCOVERER_STREAM_INFO(audio));
        if (name == "audio/midi" || name == "audio/x-midi-event")
            facts.midi = true;
        else if (!deepest || !isContainer(name))
            deepest = audio;
    }
    if (!deepest || facts.midi) return;
    facts.hasAudio = true;
    for (GList* l = streams; l; l = l->next) {
        auto* audio = GST_DISCOVERER_AUDIO_INFO(l->data);
        if (!facts.rate) facts.rate = int(gst_discoverer_audio_info_get_sample_rate(audio));
        if (!facts.channels) facts.channels = int(gst_discoverer_audio_info_get_channels(audio));
        if (!facts.audioBitrate) facts.audioBitrate = gst_discoverer_audio_info_get_bitrate(audio);
    }
    if (deepest) {
        facts.rate = std::max(facts.rate, int(gst_discoverer_audio_info_get_sample_rate(deepest)));
        auto* info = GST_DISCOVERER_STREAM_INFO(deepest);
        GstMiniPtr<GstCaps> caps(gst_discoverer_stream_info_get_caps(info));
        const std::string codec =
            tagString(gst_discoverer_stream_info_get_tags(info), GST_TAG_AUDIO_CODEC);
        if (caps && gst_caps_get_size(caps.get()))
            facts.formatTag =
                formatTagFor(gst_caps_get_structure(caps.get(), 0), codec,
                             int(gst_discoverer_audio_info_get_depth(deepest)), facts);
    }
}

void readVideo(GstDiscovererVideoInfo* video, MediaFacts& facts) {
    if (facts.hasVideo || gst_discoverer_video_info_is_image(video)) return;
    facts.hasVideo = true;
    facts.width = int(gst_discoverer_video_info_get_width(video));
    facts.height = int(gst_discoverer_video_info_get_height(video));
    const unsigned denominator = gst_discoverer_video_info_get_framerate_denom(video);
    if (denominator)
        facts.framesPerSecond =
            double(gst_discoverer_video_info_get_framerate_num(video)) / denominator;
    facts.videoBitrate = gst_discoverer_video_info_get_bitrate(video);
    const GstTagList* tags = gst_discoverer_stream_info_get_tags(GST_DISCOVERER_STREAM_INFO(video));
    facts.videoCodec = tagString(tags, GST_TAG_VIDEO_CODEC);
    if (facts.videoCodec.empty()) {
        GstMiniPtr<GstCaps> caps(
            gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(video)));
        if (caps) {
            GCharPtr description(gst_pb_utils_get_codec_description(caps.get()));
            if (description) facts.videoCodec = description.get();
        }
    }
}

} // namespace

std::string toUri(const std::string& path) {
    if (path.find("://") != std::string::npos) return path;
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    return uri ? uri.get() : std::string();
}

namespace {

int discoverOnce(const std::string& uri, MediaFacts& facts) {
    GObjectPtr<GstDiscovererInfo> info;
    for (int attempt = 0; attempt < kDiscoveryAttempts; ++attempt) {
        GError* error = nullptr;
        GObjectPtr<GstDiscoverer> discoverer(
            gst_discoverer_new(GstClockTime(kDiscoveryTimeoutMs) * GST_MSECOND, &error));
        GErrorPtr errorOwner(error);
        if (!discoverer) return err::kCannotLoadDriver;
        error = nullptr;
        info.reset(gst_discoverer_discover_uri(discoverer.get(), uri.c_str(), &error));
        errorOwner.reset(error);
        if (!info) break;
        // A parser that estimates the length from its first frames (MPEG video, for one)
        // may not have one yet when a starved pipeline prerolls: that counts as a time-out.
        const GstDiscovererResult result = gst_discoverer_info_get_result(info.get());
        const GstClockTime length = gst_discoverer_info_get_duration(info.get());
        const bool lengthMissing =
            result == GST_DISCOVERER_OK && (length == 0 || !GST_CLOCK_TIME_IS_VALID(length));
        if (result != GST_DISCOVERER_TIMEOUT && !lengthMissing) break;
    }
    if (!info || gst_discoverer_info_get_result(info.get()) != GST_DISCOVERER_OK)
        return err::kInvalidFile;

    facts = {};
    // An unknown duration reads as none, never as GST_CLOCK_TIME_NONE in milliseconds.
    const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
    facts.durationMs = GST_CLOCK_TIME_IS_VALID(duration) ? std::int64_t(duration / GST_MSECOND) : 0;
    facts.seekable = gst_discoverer_info_get_seekable(info.get());
    GList* audio = gst_discoverer_info_get_audio_streams(info.get());
    readAudio(audio, facts);
    gst_discoverer_stream_info_list_free(audio);
    GList* video = gst_discoverer_info_get_video_streams(info.get());
    for (GList* l = video; l; l = l->next)
        readVideo(GST_DISCOVERER_VIDEO_INFO(l->data), facts);
    gst_discoverer_stream_info_list_free(video);

    const GstTagList* tags = gst_discoverer_info_get_tags(info.get());
    facts.title = tagString(tags, GST_TAG_TITLE);
    facts.copyright = tagString(tags, GST_TAG_COPYRIGHT);
    if (!facts.hasAudio && !facts.hasVideo && !facts.midi) return err::kInvalidFile;
    return 0;
}

// What the helper thread hands back; shared, as the helper may outlive the wait.
struct Discovery {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int rc = err::kInvalidFile;
    MediaFacts facts;
};

} // namespace

int discoverFacts(const std::string& uri, MediaFacts& facts) {
    auto shared = std::make_shared<Discovery>();
    std::thread([shared, uri] {
        MediaFacts found;
        const int rc = discoverOnce(uri, found);
        std::lock_guard lock(shared->mutex);
        shared->rc = rc;
        shared->facts = std::move(found);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    const auto bound = std::chrono::milliseconds(kDiscoveryTimeoutMs * kDiscoveryAttempts + 1000);
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, bound, [&] { return shared->finished; }))
        return err::kInvalidFile;
    if (shared->rc == 0) facts = std::move(shared->facts);
    return shared->rc;
}

} // namespace zarvi::mci
