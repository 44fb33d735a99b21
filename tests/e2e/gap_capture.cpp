#include "tests/e2e/gap_capture.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

#include <gst/audio/audio.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

namespace {

QMutex mutex;
QVector<qint16> captured;
GstClockTime endedAt = GST_CLOCK_TIME_NONE; // clock time at which the last buffer ended
GstAudioInfo format;                        // of the buffers that come
int formatChanges = 0;

struct ZarviGapSink {
    GstBaseSink parent;
};
struct ZarviGapSinkClass {
    GstBaseSinkClass parent;
};

G_DEFINE_TYPE(ZarviGapSink, zarvi_gap_sink, GST_TYPE_BASE_SINK)

// A change after the first buffer is where a sound server's stream would be opened anew.
gboolean setCaps(GstBaseSink*, GstCaps* caps) {
    GstAudioInfo info;
    if (!gst_audio_info_from_caps(&info, caps)) return FALSE;
    QMutexLocker lock(&mutex);
    if (!captured.isEmpty() && !gst_audio_info_is_equal(&info, &format)) ++formatChanges;
    format = info;
    return TRUE;
}

// The buffer's frames as mono 16-bit samples, the channels averaged.
QVector<qint16> monoSamples(const GstMapInfo& map, const GstAudioInfo& info) {
    const int channels = GST_AUDIO_INFO_CHANNELS(&info);
    const bool isFloat = GST_AUDIO_INFO_FORMAT(&info) == GST_AUDIO_FORMAT_F32LE;
    const qsizetype frames = qsizetype(map.size) / GST_AUDIO_INFO_BPF(&info);
    QVector<qint16> mono(frames);
    for (qsizetype f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            const qsizetype i = f * channels + c;
            sum += isFloat ? double(reinterpret_cast<const float*>(map.data)[i]) * 32767
                           : double(reinterpret_cast<const qint16*>(map.data)[i]);
        }
        mono[f] = qint16(std::clamp(std::lround(sum / channels), -32768L, 32767L));
    }
    return mono;
}

GstFlowReturn render(GstBaseSink* sink, GstBuffer* buffer) {
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime running =
        GST_CLOCK_TIME_IS_VALID(pts)
            ? gst_segment_to_running_time(&sink->segment, GST_FORMAT_TIME, pts)
            : GST_CLOCK_TIME_NONE;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
    QMutexLocker lock(&mutex);
    const QVector<qint16> samples = monoSamples(map, format);
    const qsizetype count = samples.size();
    if (GST_CLOCK_TIME_IS_VALID(running)) {
        const GstClockTime due = gst_element_get_base_time(GST_ELEMENT(sink)) + running +
                                 gst_base_sink_get_latency(sink);
        if (GST_CLOCK_TIME_IS_VALID(endedAt) && due > endedAt) {
            const guint64 gap =
                gst_util_uint64_scale_round(due - endedAt, zarvi::e2e::kGapCaptureRate, GST_SECOND);
            captured.resize(captured.size() + qsizetype(gap), 0);
        }
        endedAt = due + gst_util_uint64_scale_round(guint64(count), GST_SECOND,
                                                    zarvi::e2e::kGapCaptureRate);
    }
    captured.append(samples);
    lock.unlock();
    gst_buffer_unmap(buffer, &map);
    return GST_FLOW_OK;
}

void zarvi_gap_sink_class_init(ZarviGapSinkClass* klass) {
    static GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
        "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
        GST_STATIC_CAPS("audio/x-raw,format={S16LE,F32LE},channels=[1,2],rate=44100,"
                        "layout=interleaved"));
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "Gap capture", "Sink/Audio",
                                          "Keeps samples and the silence between them",
                                          "Zarvi tests");
    GST_BASE_SINK_CLASS(klass)->set_caps = setCaps;
    GST_BASE_SINK_CLASS(klass)->render = render;
}

void zarvi_gap_sink_init(ZarviGapSink* self) {
    gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
}

} // namespace

namespace zarvi::e2e {

QString gapCaptureSinkDescription() {
    static const bool registered = [] {
        gst_init(nullptr, nullptr);
        return gst_element_register(nullptr, "zarvigapsink", GST_RANK_NONE,
                                    zarvi_gap_sink_get_type());
    }();
    (void)registered;
    QMutexLocker lock(&mutex);
    captured.clear();
    endedAt = GST_CLOCK_TIME_NONE;
    formatChanges = 0;
    return QStringLiteral("zarvigapsink");
}

int gapCaptureFormatChanges() {
    QMutexLocker lock(&mutex);
    return formatChanges;
}

QVector<qint16> gapCaptureSamples() {
    QMutexLocker lock(&mutex);
    return captured;
}

} // namespace zarvi::e2e
