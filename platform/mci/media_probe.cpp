#include "platform/mci/media_probe.h"

#include <cerrno>
#include <cmath>
#include <optional>

#include <glib.h>

#include "platform/mci/aiff_header.h"
#include "platform/mci/errors.h"
#include "platform/mci/gst_handles.h"
#include "platform/mci/midi_reader.h"
#include "platform/mci/mpeg_audio.h"
#include "platform/mci/wave_header.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::mci {
namespace {

constexpr std::size_t kHeadBytes = 64 * 1024;           // enough for nearly every wave header
constexpr std::size_t kLongHeadBytes = 1024 * 1024;     // waves with large chunks before data
constexpr std::size_t kMaxMidiBytes = 16 * 1024 * 1024; // far above any real song

// The local file a path or file:// URI names; nullopt for other schemes. An empty text means
// the URI cannot name a local file.
std::optional<std::string> localFile(const std::string& given) {
    if (given.find("://") == std::string::npos) return given;
    if (g_ascii_strncasecmp(given.c_str(), "file://", 7) != 0) return std::nullopt;
    gchar* host = nullptr;
    GCharPtr name(g_filename_from_uri(given.c_str(), &host, nullptr));
    GCharPtr hostOwner(host);
    if (!name || (host && *host && g_ascii_strcasecmp(host, "localhost") != 0)) return "";
    return std::string(name.get());
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Checks the file and reads up to `limit` bytes of it. A pipe, socket or device is refused
// before it is opened; it is opened without blocking in case it was swapped in since.
int readRegularFile(const std::string& path, std::size_t limit, std::string& head,
                    std::uint64_t& size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == EACCES ? err::kFileRead : err::kFileNotFound;
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return err::kInvalidFile;
    FileDescriptor f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) return errno == ENOENT ? err::kFileNotFound : err::kFileRead;
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return err::kInvalidFile;
    size = std::uint64_t(st.st_size);
    head.resize(std::size_t(std::min<std::uint64_t>(size, limit)));
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(f.fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return err::kFileRead;
        if (n == 0) break;
        got += std::size_t(n);
    }
    head.resize(got);
    return got ? 0 : err::kInvalidFile;
}

int probeMidi(const std::string& path, ProbedMedia& out) {
    std::string bytes;
    std::uint64_t size = 0;
    if (const int rc = readRegularFile(path, kMaxMidiBytes + 1, bytes, size)) return rc;
    const std::optional<MidiSummary> midi =
        bytes.size() <= kMaxMidiBytes ? readMidi(bytes) : std::nullopt;
    if (!midi) return err::kInvalidFile;
    out.facts.midi = true;
    out.facts.seekable = true;
    out.facts.durationMs = midi->lengthMs;
    out.tempo = midi->tempo;
    return 0;
}

const char* tagName(unsigned tag) {
    switch (tag) {
    case 1:
        return "pcm";
    case 3:
        return "float";
    case 6:
        return "alaw";
    case 7:
        return "mulaw";
    }
    return "";
}

// Plain-sample waves get every fact from their header; the rest keep the discoverer's codec
// facts, with the header's numbers where it has them.
void applyWave(const WaveHeader& h, MediaFacts& f) {
    f.hasAudio = true;
    f.seekable = true;
    f.rate = int(h.samplesPerSec);
    f.channels = int(h.channels);
    if (h.plainSamples() || h.lengthMs() > 0) f.durationMs = h.lengthMs();
    f.dataBytes = h.dataBytes;
    if (!h.title.empty()) f.title = h.title;
    if (!h.copyright.empty()) f.copyright = h.copyright;
    if (h.plainSamples()) {
        f.pcm = true;
        f.bits = int(h.bitsPerSample);
        f.formatTag = tagName(h.formatTag);
        f.samples = h.samples();
    } else if (h.avgBytesPerSec) {
        f.audioBitrate = std::uint64_t(h.avgBytesPerSec) * 8;
    }
}

int probeWave(const std::string& path, std::string head, std::uint64_t size, ProbedMedia& out) {
    std::optional<WaveHeader> h = readWaveHeader(head, size);
    if (!h && head.size() == kHeadBytes && size > kHeadBytes) {
        if (const int rc = readRegularFile(path, kLongHeadBytes, head, size)) return rc;
        h = readWaveHeader(head, size);
    }
    if (h && !h->plainSamples()) { // compressed: GStreamer must know the codec
        if (const int rc = discoverFacts(out.uri, out.facts)) return rc;
    }
    if (!h) return discoverFacts(out.uri, out.facts);
    if (h->dataBytes == 0) return err::kInvalidFile;
    applyWave(*h, out.facts);
    // wavparse 1.22 pulls nothing of a data chunk of odd size (a padded 8-bit file); pushed
    // bytes it parses well, so such a file is played through pushfilesrc.
    if (h->padded && h->plainSamples()) {
        if (GstElementFactory* push = gst_element_factory_find("pushfilesrc")) {
            gst_object_unref(push);
            out.uri = "push" + out.uri;
        }
    }
    return 0;
}

} // namespace

int probeMedia(const std::string& given, ProbedMedia& out) {
    out = {};
    const std::optional<std::string> local = localFile(given);
    if (!local) { // another scheme: only the bounded discoverer looks at it
        out.uri = given;
        return discoverFacts(given, out.facts);
    }
    if (local->empty() || local->front() != '/') return err::kFileNotFound;
    std::string head;
    std::uint64_t size = 0;
    if (const int rc = readRegularFile(*local, kHeadBytes, head, size)) return rc;
    GCharPtr uri(g_filename_to_uri(local->c_str(), nullptr, nullptr));
    if (!uri) return err::kFileNotFound;
    out.uri = uri.get();
    if (looksLikeMidi(head)) return probeMidi(*local, out);
    if (looksLikeWave(head)) return probeWave(*local, std::move(head), size, out);
    if (const std::optional<AiffHeader> aiff = readAiffHeader(head, size)) {
        MediaFacts& f = out.facts;
        f.hasAudio = f.seekable = f.pcm = true;
        f.rate = int(std::lround(aiff->rate));
        f.channels = int(aiff->channels);
        f.bits = int(aiff->bits);
        f.formatTag = "pcm";
        f.durationMs = aiff->lengthMs();
        return 0;
    }
    if (const int rc = discoverFacts(out.uri, out.facts)) return rc;
    // GStreamer tells the rate of the frames it saw first, or none for a variable-rate file.
    MediaFacts& f = out.facts;
    if (!f.hasVideo && (f.formatTag == "mp1" || f.formatTag == "mp2" || f.formatTag == "mp3"))
        if (const std::uint64_t rate = mpegAudioBytesPerSecond(head, size, f.durationMs))
            f.audioBitrate = rate * 8;
    // A sound file whose streams name no bitrate (FLAC, Opus, raw AAC...): the average over
    // the file, which is nearly all audio.
    if (f.hasAudio && !f.midi && !f.hasVideo && !f.audioBitrate && f.durationMs > 0)
        f.audioBitrate = size * 8 * 1000 / std::uint64_t(f.durationMs);
    return 0;
}

} // namespace zarvi::mci
