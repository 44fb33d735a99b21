#include "platform/mci/output.h"

#include <QString>
#include <atomic>
#include <mutex>

#include "platform/gst/sinks.h"
#include "platform/mci/mci.h"

namespace zarvi::mci {
namespace {

std::mutex warningMutex;
QString pendingWarning;
bool warned = false;
std::atomic<bool> noOutput{false}; // probed once; later pipelines skip the probe

// The best sound output that opens, chosen as autoaudiosink chooses (audio sinks of raw sound
// by rank), and left open for the pipeline. autoaudiosink opens its choice to test it, closes
// it and opens it again: a second connection to the sound server for every file.
GstElement* openBestAudioSink(std::string& name) {
    GList* factories = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    factories = g_list_sort(factories, gst_plugin_feature_rank_compare_func);
    GstCaps* raw = gst_caps_new_empty_simple("audio/x-raw");
    GstElement* chosen = nullptr;
    for (GList* item = factories; item && !chosen; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        if (!gst_element_factory_can_sink_any_caps(factory, raw)) continue;
        GstElement* sink = gst_element_factory_create(factory, nullptr);
        if (!sink) continue;
        gst_object_ref_sink(sink);
        if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            chosen = sink;
            name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
        } else {
            gst_element_set_state(sink, GST_STATE_NULL);
            gst_object_unref(sink);
        }
    }
    gst_caps_unref(raw);
    gst_plugin_feature_list_free(factories);
    return chosen;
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
    if (auto configured = gst::overrideSink(gst::Output::Audio)) {
        if (configured->error.empty()) return {configured->element, configured->description};
        noteNoSoundOutput(std::string(gst::overrideVariable(gst::Output::Audio)) +
                          " is not a usable GStreamer description (" + configured->error +
                          "); playing without sound output.");
        return {configured->element, "fakesink (no sound output)"};
    }
    if (!noOutput) {
        std::string name;
        if (GstElement* sink = openBestAudioSink(name)) {
            // Hand playbin a floating reference again, as a fresh element would be.
            g_object_force_floating(G_OBJECT(sink));
            return {sink, name};
        }
        noOutput = true;
        noteNoSoundOutput("No sound output is available: media plays silently.");
    }
    return {gst::clockedFakeSink(), "fakesink (no sound output)"};
}

Sink makeConfiguredVideoSink() {
    auto configured = gst::overrideSink(gst::Output::Video);
    if (!configured) return {};
    return {configured->element, configured->description};
}

} // namespace zarvi::mci
