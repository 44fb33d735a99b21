#include "platform/mci/output.h"

#include <QString>
#include <cstdlib>
#include <mutex>

#include "platform/mci/gst_handles.h"
#include "platform/mci/mci.h"

namespace zarvi::mci {
namespace {

std::mutex warningMutex;
QString pendingWarning;
bool warned = false;
bool noOutput = false; // probed once; later pipelines skip the probe

GstElement* fromDescription(const char* description, std::string& error) {
    GError* e = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description, TRUE, &e);
    GErrorPtr owner(e);
    if (!bin && e) error = e->message;
    if (bin && e) { // partly parsed: refuse rather than guess
        gst_object_unref(gst_object_ref_sink(bin));
        bin = nullptr;
        error = e->message;
    }
    return bin;
}

GstElement* clockedFakeSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The factory of the sink autoaudiosink settled on, or "" when it found none.
std::string chosenChild(GstElement* autoSink) {
    std::string name;
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(autoSink));
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* child = GST_ELEMENT(g_value_get_object(&item));
        if (GstElementFactory* f = gst_element_get_factory(child))
            name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f));
        g_value_unset(&item);
    }
    gst_iterator_free(it);
    return name;
}

} // namespace

void noteNoSoundOutput(const std::string& why) {
    std::lock_guard lock(warningMutex);
    if (warned) return;
    warned = true;
    pendingWarning = QString::fromStdString(why);
}

QString takeOutputWarning() {
    std::lock_guard lock(warningMutex);
    return std::exchange(pendingWarning, QString());
}

Sink makeAudioSink() {
    if (const char* env = std::getenv("ZARVI_AUDIO_SINK"); env && *env) {
        std::string error;
        if (GstElement* bin = fromDescription(env, error)) return {bin, env};
        noteNoSoundOutput("ZARVI_AUDIO_SINK is not a usable GStreamer description (" + error +
                          "); playing without sound output.");
        return {clockedFakeSink(), "fakesink (no sound output)"};
    }
    if (!noOutput) {
        GstElement* autoSink = gst_element_factory_make("autoaudiosink", nullptr);
        if (autoSink) {
            gst_object_ref_sink(autoSink);
            const bool ready =
                gst_element_set_state(autoSink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            const std::string child = chosenChild(autoSink);
            if (ready && !child.empty() && child.rfind("fake", 0) != 0) {
                // Hand playbin a floating reference again, as a fresh element would be.
                g_object_force_floating(G_OBJECT(autoSink));
                return {autoSink, "autoaudiosink (" + child + ")"};
            }
            gst_element_set_state(autoSink, GST_STATE_NULL);
            gst_object_unref(autoSink);
        }
        noOutput = true;
        noteNoSoundOutput("No sound output is available: media plays silently.");
    }
    return {clockedFakeSink(), "fakesink (no sound output)"};
}

Sink makeConfiguredVideoSink() {
    const char* env = std::getenv("ZARVI_VIDEO_SINK");
    if (!env || !*env) return {};
    std::string error;
    if (GstElement* bin = fromDescription(env, error)) return {bin, env};
    return {clockedFakeSink(), "fakesink"};
}

} // namespace zarvi::mci
