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
    if (auto configured = gst::overrideSink(gst::Output::Audio)) {
        if (configured->error.empty()) return {configured->element, configured->description};
        noteNoSoundOutput(std::string(gst::overrideVariable(gst::Output::Audio)) +
                          " is not a usable GStreamer description (" + configured->error +
                          "); playing without sound output.");
        return {configured->element, "fakesink (no sound output)"};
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
    return {gst::clockedFakeSink(), "fakesink (no sound output)"};
}

Sink makeConfiguredVideoSink() {
    auto configured = gst::overrideSink(gst::Output::Video);
    if (!configured) return {};
    return {configured->element, configured->description};
}

} // namespace zarvi::mci
