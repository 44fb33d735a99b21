#include "blocking_element.h"

#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

namespace {

GMutex mutex;
GCond released;
bool armed = false;
int blocked = 0;

struct ZarviBlock {
    GstBaseTransform parent;
};
struct ZarviBlockClass {
    GstBaseTransformClass parent;
};

G_DEFINE_TYPE(ZarviBlock, zarvi_block, GST_TYPE_BASE_TRANSFORM)

GstFlowReturn holdBuffer(GstBaseTransform*, GstBuffer*) {
    g_mutex_lock(&mutex);
    ++blocked;
    while (armed)
        g_cond_wait(&released, &mutex);
    --blocked;
    g_mutex_unlock(&mutex);
    return GST_FLOW_OK;
}

void zarvi_block_class_init(ZarviBlockClass* klass) {
    static GstStaticPadTemplate sink =
        GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    static GstStaticPadTemplate src =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sink);
    gst_element_class_add_static_pad_template(element, &src);
    gst_element_class_set_static_metadata(element, "Blocker", "Filter", "Holds every buffer",
                                          "Zarvi tests");
    GST_BASE_TRANSFORM_CLASS(klass)->transform_ip = holdBuffer;
    GST_BASE_TRANSFORM_CLASS(klass)->passthrough_on_same_caps = FALSE;
}

void zarvi_block_init(ZarviBlock* self) {
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(self), TRUE);
}

} // namespace

namespace blocking {

void registerAndArm() {
    static const bool registered = [] {
        gst_init(nullptr, nullptr);
        return gst_element_register(nullptr, "zarviblock", GST_RANK_NONE, zarvi_block_get_type());
    }();
    (void)registered;
    g_mutex_lock(&mutex);
    armed = true;
    g_mutex_unlock(&mutex);
}

void release() {
    g_mutex_lock(&mutex);
    armed = false;
    g_cond_broadcast(&released);
    g_mutex_unlock(&mutex);
}

int blockedNow() {
    g_mutex_lock(&mutex);
    const int n = blocked;
    g_mutex_unlock(&mutex);
    return n;
}

} // namespace blocking
