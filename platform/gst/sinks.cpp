#include "platform/gst/sinks.h"

#include <QByteArray>
#include <QtGlobal>
#include <mutex>

#include "platform/gst/handles.h"

namespace zarvi::gst {
namespace {

// A partly parsed description is refused rather than guessed at.
GstElement* fromDescription(const char* description, std::string& error) {
    GError* raw = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description, TRUE, &raw);
    GErrorPtr owner(raw);
    if (raw) {
        error = raw->message;
        if (bin) gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    if (!bin) error = "no element";
    return bin;
}

// Once per output and bad value: the same mistake is not repeated for every file played.
void warnOnce(Output output, const std::string& value, const std::string& error) {
    static std::mutex mutex;
    static std::string lastWarned[2];
    std::lock_guard lock(mutex);
    std::string& last = lastWarned[output == Output::Audio ? 0 : 1];
    if (last == value) return;
    last = value;
    qWarning("zarvi: %s=\"%s\" is not a usable GStreamer description (%s); using a silent "
             "fakesink instead",
             overrideVariable(output), value.c_str(), error.c_str());
}

} // namespace

const char* overrideVariable(Output output) {
    return output == Output::Audio ? "ZARVI_AUDIO_SINK" : "ZARVI_VIDEO_SINK";
}

GstElement* clockedFakeSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

std::optional<OverrideSink> overrideSink(Output output) {
    const QByteArray value = qgetenv(overrideVariable(output));
    if (value.trimmed().isEmpty()) return std::nullopt;
    OverrideSink sink;
    sink.element = fromDescription(value.constData(), sink.error);
    if (sink.element) {
        sink.description = value.toStdString();
        return sink;
    }
    warnOnce(output, value.toStdString(), sink.error);
    sink.element = clockedFakeSink();
    sink.description = "fakesink";
    return sink;
}

} // namespace zarvi::gst
