#include "platform/sound/sound.h"

#include <QFile>
#include <QtGlobal>
#include <memory>

#include <gst/gst.h>

#include "platform/gst/bus_watch.h"
#include "platform/gst/handles.h"
#include "platform/gst/init.h"
#include "platform/gst/signal_connection.h"
#include "platform/gst/sinks.h"
#include "platform/shell/local_name.h"

namespace zarvi::sound {
namespace {

using gst::GErrorPtr;
using gst::GstMiniPtr;
using gst::GstPtr;
using ElementPtr = GstPtr<GstElement>;
using MessagePtr = GstMiniPtr<GstMessage>;

// How long playLoop waits for the file to preroll before calling it unplayable.
constexpr GstClockTime kPrerollTimeout = 2 * GST_SECOND;

// The running loop. Its bus watch carries the generation it was made for, so a message
// handed over for a loop that has since been replaced is never applied to its successor.
struct Loop {
    ElementPtr pipeline;
    gst::SignalConnection padAdded;
    std::unique_ptr<gst::BusWatch> watch;
    guint generation = 0;

    ~Loop() {
        // Stops the streaming threads before the watch and the connection go.
        if (pipeline) gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    }
};

std::unique_ptr<Loop> current;
guint lastGeneration = 0;

// The override when one is set (a bad one plays to a silent clocked sink, as the media
// engine does), otherwise the automatic sink.
ElementPtr makeSink() {
    if (auto configured = gst::overrideSink(gst::Output::Audio)) {
        gst_object_ref_sink(configured->element);
        return ElementPtr(configured->element);
    }
    return gst::makeElement("autoaudiosink");
}

// decodebin exposes its pad once it knows the stream: PCM passes straight through, A-law,
// mu-law or ADPCM waves get their decoder.
void linkDecoded(GstElement*, GstPad* pad, gpointer convert) {
    GstPtr<GstPad> sinkPad(gst_element_get_static_pad(GST_ELEMENT(convert), "sink"));
    if (sinkPad && !gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
}

// filesrc ! wavparse ! decodebin ! audioconvert ! audioresample ! sink. The path goes into
// the "location" property, never into a parsed description, so no file name can change the
// graph.
bool buildPipeline(Loop& loop, const QString& wavePath) {
    loop.pipeline.reset(gst_pipeline_new("zarvi-sound-loop"));
    if (!loop.pipeline) return false;
    gst_object_ref_sink(loop.pipeline.get());
    ElementPtr source = gst::makeElement("filesrc");
    ElementPtr parser = gst::makeElement("wavparse");
    ElementPtr decoder = gst::makeElement("decodebin");
    ElementPtr convert = gst::makeElement("audioconvert");
    ElementPtr resample = gst::makeElement("audioresample");
    ElementPtr sink = makeSink();
    if (!source || !parser || !decoder || !convert || !resample || !sink) return false;
    g_object_set(source.get(), "location", shell::encodeLocalName(wavePath).constData(), nullptr);

    GstBin* bin = GST_BIN(loop.pipeline.get());
    // gst_bin_add takes its own reference; ours are dropped when the pointers go.
    for (GstElement* element :
         {source.get(), parser.get(), decoder.get(), convert.get(), resample.get(), sink.get()})
        gst_bin_add(bin, element);
    if (!gst_element_link_many(source.get(), parser.get(), decoder.get(), nullptr) ||
        !gst_element_link_many(convert.get(), resample.get(), sink.get(), nullptr))
        return false;
    // audioconvert is one of the pipeline's children, so it outlives the connection.
    loop.padAdded =
        gst::SignalConnection(decoder.get(), "pad-added", G_CALLBACK(linkDecoded), convert.get());
    return true;
}

// Waits for the pipeline to finish an asynchronous state change (preroll). An error on the
// bus wins over anything the state-change call returned.
bool waitForPreroll(GstElement* pipeline, GstStateChangeReturn change) {
    if (change == GST_STATE_CHANGE_FAILURE) return false;
    GstPtr<GstBus> bus(gst_element_get_bus(pipeline));
    if (change == GST_STATE_CHANGE_ASYNC) {
        MessagePtr message(
            gst_bus_timed_pop_filtered(bus.get(), kPrerollTimeout,
                                       GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR)));
        if (!message || GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) return false;
    }
    MessagePtr error(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
    return !error;
}

// Segment seeks make the source post SEGMENT_DONE instead of EOS at the end of the file; the
// non-flushing seek back to 0 on that message queues the next pass right behind the last
// samples of this one, so the loop has no gap and no click.
bool seekToStart(GstElement* pipeline, bool flush) {
    const auto flags = GstSeekFlags(GST_SEEK_FLAG_SEGMENT | (flush ? GST_SEEK_FLAG_FLUSH : 0));
    return gst_element_seek(pipeline, 1.0, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, 0,
                            GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
}

void logError(GstMessage* message) {
    GError* rawError = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &rawError, &debug);
    GErrorPtr error(rawError);
    qWarning("zarvi::sound: loop stopped: %s", error ? error->message : "unknown error");
    g_free(debug);
}

// Runs from the event loop. Ending the loop destroys the watch that calls this, which the
// watch allows.
void onBusMessage(guint generation, GstMessage* message) {
    if (!current || current->generation != generation) return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_SEGMENT_DONE:
        if (!seekToStart(current->pipeline.get(), false)) {
            qWarning("zarvi::sound: cannot seek back to the start; loop stopped");
            current.reset();
        }
        break;
    case GST_MESSAGE_ERROR:
        logError(message);
        current.reset();
        break;
    case GST_MESSAGE_EOS:
        current.reset();
        break;
    default:
        break;
    }
}

} // namespace

bool playLoop(const QString& wavePath) {
    purge();
    if (!gst::ensureInitialized() || wavePath.isEmpty()) return false;

    auto loop = std::make_unique<Loop>();
    if (!buildPipeline(*loop, wavePath)) return false;
    GstElement* pipeline = loop->pipeline.get();

    if (!waitForPreroll(pipeline, gst_element_set_state(pipeline, GST_STATE_PAUSED))) return false;
    if (!seekToStart(pipeline, true)) return false;
    // The flushing seek makes the pipeline preroll again from the start.
    if (!waitForPreroll(pipeline, gst_element_get_state(pipeline, nullptr, nullptr, 0)))
        return false;

    const guint generation = loop->generation = ++lastGeneration;
    GstPtr<GstBus> bus(gst_element_get_bus(pipeline));
    loop->watch = std::make_unique<gst::BusWatch>(
        bus.get(), [generation](GstMessage* message) { onBusMessage(generation, message); });
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return false;
    current = std::move(loop);
    return true;
}

void purge() {
    current.reset();
}

bool isLooping() {
    return current != nullptr;
}

} // namespace zarvi::sound
