#include "platform/mci/steady_format.h"

namespace zarvi::mci {
namespace {

GstCaps* unsettledCaps() {
    return gst_caps_from_string("audio/x-raw, channels=(int)[2, 2147483647]; audio/x-raw");
}

} // namespace

GstElement* SteadyFormat::wrap(GstElement* sink) {
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    if (!filter || !sink) {
        if (filter) gst_object_unref(gst_object_ref_sink(filter));
        return sink;
    }
    GstCaps* caps = unsettledCaps();
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(bin), filter, sink, nullptr);
    gst_element_link(filter, sink);
    GstPtr<GstPad> pad(gst_element_get_static_pad(filter, "sink"));
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", pad.get()));
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &SteadyFormat::onEvent,
                      filter, nullptr);
    filter_.reset(GST_ELEMENT(gst_object_ref(filter)));
    return bin;
}

// On the streaming thread: the first format that reaches the output is kept from then on.
GstPadProbeReturn SteadyFormat::onEvent(GstPad*, GstPadProbeInfo* info, gpointer filter) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
    GstCaps* settled = nullptr;
    g_object_get(filter, "caps", &settled, nullptr);
    const bool open = !settled || !gst_caps_is_fixed(settled);
    if (settled) gst_caps_unref(settled);
    if (open) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        g_object_set(filter, "caps", caps, nullptr);
    }
    return GST_PAD_PROBE_OK;
}

void SteadyFormat::release() {
    if (!filter_) return;
    GstCaps* caps = unsettledCaps();
    g_object_set(filter_.get(), "caps", caps, nullptr);
    gst_caps_unref(caps);
}

} // namespace zarvi::mci
