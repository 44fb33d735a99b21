#include "async_done_gate.h"

#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

namespace {

GMutex mutex;
GCond changed;
bool armed = false;
int held = 0;

struct ZarviGate {
    GstBaseTransform parent;
    bool watching;
};
struct ZarviGateClass {
    GstBaseTransformClass parent;
};

G_DEFINE_TYPE(ZarviGate, zarvi_gate, GST_TYPE_BASE_TRANSFORM)

GstBusSyncReply holdAsyncDone(GstBus*, GstMessage* message, gpointer pipeline) {
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ASYNC_DONE ||
        GST_MESSAGE_SRC(message) != GST_OBJECT(pipeline))
        return GST_BUS_PASS;
    g_mutex_lock(&mutex);
    ++held;
    while (armed)
        g_cond_wait(&changed, &mutex);
    --held;
    g_mutex_unlock(&mutex);
    return GST_BUS_PASS;
}

// The first buffer comes before the sink behind can preroll, so before the ASYNC_DONE.
GstFlowReturn watchOnFirstBuffer(GstBaseTransform* transform, GstBuffer*) {
    auto* self = reinterpret_cast<ZarviGate*>(transform);
    if (self->watching) return GST_FLOW_OK;
    self->watching = true;
    auto* top = GST_OBJECT(gst_object_ref(transform));
    while (GstObject* parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    GstBus* bus = gst_element_get_bus(GST_ELEMENT(top));
    // The pipeline outlives its bus's handler; the pointer is only compared.
    gst_bus_set_sync_handler(bus, holdAsyncDone, top, nullptr);
    gst_object_unref(bus);
    gst_object_unref(top);
    return GST_FLOW_OK;
}

void zarvi_gate_class_init(ZarviGateClass* klass) {
    static GstStaticPadTemplate sink =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    static GstStaticPadTemplate src =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sink);
    gst_element_class_add_static_pad_template(element, &src);
    gst_element_class_set_static_metadata(element, "Gate", "Filter",
                                          "Holds its pipeline's ASYNC_DONE", "Zarvi tests");
    GST_BASE_TRANSFORM_CLASS(klass)->transform_ip = watchOnFirstBuffer;
    GST_BASE_TRANSFORM_CLASS(klass)->passthrough_on_same_caps = FALSE;
}

void zarvi_gate_init(ZarviGate* self) {
    self->watching = false;
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(self), TRUE);
}

} // namespace

namespace asyncgate {

void registerAndArm() {
    static const bool registered = [] {
        gst_init(nullptr, nullptr);
        return gst_element_register(nullptr, "zarvigate", GST_RANK_NONE, zarvi_gate_get_type());
    }();
    (void)registered;
    g_mutex_lock(&mutex);
    armed = true;
    g_mutex_unlock(&mutex);
}

void release() {
    g_mutex_lock(&mutex);
    armed = false;
    g_cond_broadcast(&changed);
    g_mutex_unlock(&mutex);
}

int heldNow() {
    g_mutex_lock(&mutex);
    const int n = held;
    g_mutex_unlock(&mutex);
    return n;
}

} // namespace asyncgate
