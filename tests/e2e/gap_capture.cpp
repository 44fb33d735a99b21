#include "tests/e2e/gap_capture.h"

#include <QMutex>
#include <QMutexLocker>

#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

namespace {

QMutex mutex;
QVector<qint16> captured;
GstClockTime endedAt = GST_CLOCK_TIME_NONE; // clock time at which the last buffer ended

struct ZarviGapSink {
    GstBaseSink parent;
};
struct ZarviGapSinkClass {
    GstBaseSinkClass parent;
};

G_DEFINE_TYPE(ZarviGapSink, zarvi_gap_sink, GST_TYPE_BASE_SINK)

GstFlowReturn render(GstBaseSink* sink, GstBuffer* buffer) {
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime running =
        GST_CLOCK_TIME_IS_VALID(pts)
            ? gst_segment_to_running_time(&sink->segment, GST_FORMAT_TIME, pts)
            : GST_CLOCK_TIME_NONE;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
    const auto* data = reinterpret_cast<const qint16*>(map.data);
    const qsizetype count = qsizetype(map.size / 2);
    QMutexLocker lock(&mutex);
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
    captured.append(QVector<qint16>(data, data + count));
    lock.unlock();
    gst_buffer_unmap(buffer, &map);
    return GST_FLOW_OK;
}

void zarvi_gap_sink_class_init(ZarviGapSinkClass* klass) {
    static GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
        "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
        GST_STATIC_CAPS("audio/x-raw,format=S16LE,channels=1,rate=44100,layout=interleaved"));
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "Gap capture", "Sink/Audio",
                                          "Keeps samples and the silence between them",
                                          "Zarvi tests");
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
    return QStringLiteral("audioconvert ! audioresample ! "
                          "audio/x-raw,format=S16LE,channels=1,rate=%1 ! zarvigapsink")
        .arg(kGapCaptureRate);
}

QVector<qint16> gapCaptureSamples() {
    QMutexLocker lock(&mutex);
    return captured;
}

} // namespace zarvi::e2e
