#include "latency_sink.h"

#include <algorithm>

#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

namespace {

struct ZarviLatencySink {
    GstBaseSink parent;
    GstClockTime latency;
    GstClockTime received; // stream time of the end of the last buffer
};
struct ZarviLatencySinkClass {
    GstBaseSinkClass parent;
};

G_DEFINE_TYPE(ZarviLatencySink, zarvi_latency_sink, GST_TYPE_BASE_SINK)

enum { kPropLatency = 1 };

GstFlowReturn render(GstBaseSink* sink, GstBuffer* buffer) {
    auto* self = reinterpret_cast<ZarviLatencySink*>(sink);
    if (GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer)) {
        const GstClockTime end = gst_segment_to_stream_time(
            &sink->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer));
        GST_OBJECT_LOCK(sink);
        if (GST_CLOCK_TIME_IS_VALID(end)) self->received = end;
        GST_OBJECT_UNLOCK(sink);
    }
    return GST_FLOW_OK;
}

// The element's query (the pipeline's position query reaches it here, not the pad's).
gboolean query(GstElement* element, GstQuery* query) {
    if (!GST_ELEMENT_CLASS(zarvi_latency_sink_parent_class)->query(element, query)) return FALSE;
    GstBaseSink* sink = GST_BASE_SINK(element);
    if (GST_QUERY_TYPE(query) != GST_QUERY_POSITION) return TRUE;
    GstFormat format;
    gint64 position = 0;
    gst_query_parse_position(query, &format, &position);
    auto* self = reinterpret_cast<ZarviLatencySink*>(sink);
    GST_OBJECT_LOCK(sink);
    const GstClockTime received = self->received, latency = self->latency;
    GST_OBJECT_UNLOCK(sink);
    if (format == GST_FORMAT_TIME && position >= 0 && GST_CLOCK_TIME_IS_VALID(received)) {
        const gint64 played = received > latency ? gint64(received - latency) : 0;
        gst_query_set_position(query, format, std::min(position, played));
    }
    return TRUE;
}

gboolean event(GstBaseSink* sink, GstEvent* event) {
    // Its drain at the end never completes: no EOS is posted (the output holds what it has).
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
        gst_event_unref(event);
        return TRUE;
    }
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        GST_OBJECT_LOCK(sink);
        reinterpret_cast<ZarviLatencySink*>(sink)->received = GST_CLOCK_TIME_NONE;
        GST_OBJECT_UNLOCK(sink);
    }
    return GST_BASE_SINK_CLASS(zarvi_latency_sink_parent_class)->event(sink, event);
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* spec) {
    if (id != kPropLatency) {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        return;
    }
    reinterpret_cast<ZarviLatencySink*>(object)->latency =
        GstClockTime(g_value_get_uint(value)) * GST_MSECOND;
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* spec) {
    if (id != kPropLatency) {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, spec);
        return;
    }
    g_value_set_uint(value,
                     guint(reinterpret_cast<ZarviLatencySink*>(object)->latency / GST_MSECOND));
}

void zarvi_latency_sink_class_init(ZarviLatencySinkClass* klass) {
    static GstStaticPadTemplate sink = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
                                                               GST_STATIC_CAPS("audio/x-raw"));
    GObjectClass* object = G_OBJECT_CLASS(klass);
    object->set_property = setProperty;
    object->get_property = getProperty;
    g_object_class_install_property(
        object, kPropLatency,
        g_param_spec_uint("latency", "Latency", "What the device holds (ms)", 0, 1000, 10,
                          GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sink);
    element->query = query;
    gst_element_class_set_static_metadata(element, "Device-like sink", "Sink/Audio",
                                          "Tells what it received less a latency", "Zarvi tests");
    GstBaseSinkClass* base = GST_BASE_SINK_CLASS(klass);
    base->render = render;
    base->event = event;
}

void zarvi_latency_sink_init(ZarviLatencySink* self) {
    self->latency = 10 * GST_MSECOND;
    self->received = GST_CLOCK_TIME_NONE;
    gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
}

} // namespace

namespace latency {

void registerSink() {
    static const bool registered = [] {
        gst_init(nullptr, nullptr);
        return gst_element_register(nullptr, "zarvilatencysink", GST_RANK_NONE,
                                    zarvi_latency_sink_get_type());
    }();
    (void)registered;
}

} // namespace latency
