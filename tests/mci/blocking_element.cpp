#include "blocking_element.h"

#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

namespace {

// Threads wait here while it is armed.
class Hold {
public:
    void wait() {
        g_mutex_lock(&mutex_);
        ++held_;
        while (armed_)
            g_cond_wait(&changed_, &mutex_);
        --held_;
        g_mutex_unlock(&mutex_);
    }
    void arm(bool armed) {
        g_mutex_lock(&mutex_);
        armed_ = armed;
        g_cond_broadcast(&changed_);
        g_mutex_unlock(&mutex_);
    }
    int held() {
        g_mutex_lock(&mutex_);
        const int n = held_;
        g_mutex_unlock(&mutex_);
        return n;
    }

private:
    GMutex mutex_{};
    GCond changed_{};
    bool armed_ = false;
    int held_ = 0;
};

Hold buffers;
Hold asyncDone;

void passThroughClass(GstElementClass* element, const char* name, const char* description,
                      GstFlowReturn (*onBuffer)(GstBaseTransform*, GstBuffer*)) {
    static GstStaticPadTemplate sink =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    static GstStaticPadTemplate src =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    gst_element_class_add_static_pad_template(element, &sink);
    gst_element_class_add_static_pad_template(element, &src);
    gst_element_class_set_static_metadata(element, name, "Filter", description, "Zarvi tests");
    auto* transform = reinterpret_cast<GstBaseTransformClass*>(element);
    transform->transform_ip = onBuffer;
    transform->passthrough_on_same_caps = FALSE;
}

struct ZarviBlock {
    GstBaseTransform parent;
};
struct ZarviBlockClass {
    GstBaseTransformClass parent;
};

G_DEFINE_TYPE(ZarviBlock, zarvi_block, GST_TYPE_BASE_TRANSFORM)

GstFlowReturn holdBuffer(GstBaseTransform*, GstBuffer*) {
    buffers.wait();
    return GST_FLOW_OK;
}

void zarvi_block_class_init(ZarviBlockClass* klass) {
    passThroughClass(GST_ELEMENT_CLASS(klass), "Blocker", "Holds every buffer", holdBuffer);
}

void zarvi_block_init(ZarviBlock* self) {
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(self), TRUE);
}

struct ZarviGate {
    GstBaseTransform parent;
    bool watching;
};
struct ZarviGateClass {
    GstBaseTransformClass parent;
};

G_DEFINE_TYPE(ZarviGate, zarvi_gate, GST_TYPE_BASE_TRANSFORM)

GstBusSyncReply holdAsyncDone(GstBus*, GstMessage* message, gpointer pipeline) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE &&
        GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline))
        asyncDone.wait();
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
    passThroughClass(GST_ELEMENT_CLASS(klass), "Gate", "Holds its pipeline's ASYNC_DONE",
                     watchOnFirstBuffer);
}

void zarvi_gate_init(ZarviGate* self) {
    self->watching = false;
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(self), TRUE);
}

void registerOnce(const char* name, GType type) {
    gst_init(nullptr, nullptr);
    if (GstElementFactory* known = gst_element_factory_find(name))
        gst_object_unref(known);
    else
        gst_element_register(nullptr, name, GST_RANK_NONE, type);
}

} // namespace

namespace blocking {

void registerAndArm() {
    registerOnce("zarviblock", zarvi_block_get_type());
    buffers.arm(true);
}

void release() {
    buffers.arm(false);
}

int blockedNow() {
    return buffers.held();
}

} // namespace blocking

namespace asyncgate {

void registerAndArm() {
    registerOnce("zarvigate", zarvi_gate_get_type());
    asyncDone.arm(true);
}

void release() {
    asyncDone.arm(false);
}

int heldNow() {
    return asyncDone.held();
}

} // namespace asyncgate
