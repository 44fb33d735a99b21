#include "platform/sound/sound.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <memory>

#include <gst/gst.h>

#include "platform/shell/local_name.h"

namespace zarvi::sound {
namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct MessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ElementPtr = std::unique_ptr<GstElement, ObjectUnref>;
using BusPtr = std::unique_ptr<GstBus, ObjectUnref>;
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// How long playLoop waits for the file to preroll before calling it unplayable.
constexpr GstClockTime kPrerollTimeout = 2 * GST_SECOND;

// The running loop. The bus watch carries the generation it was made for, so a message
// queued for a loop that has since been replaced is never applied to its successor.
struct Loop {
    ElementPtr pipeline;
    guint watchId = 0;
    guint generation = 0;

    ~Loop() {
        if (watchId != 0) g_source_remove(watchId);
        if (pipeline) gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    }
};

std::unique_ptr<Loop> current;
guint lastGeneration = 0;

void ensureGstreamer() {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
}

ElementPtr makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) gst_object_ref_sink(element);
    return ElementPtr(element);
}

ElementPtr makeSink() {
    const QByteArray description = qgetenv("ZARVI_AUDIO_SINK");
    if (description.trimmed().isEmpty()) return makeElement("autoaudiosink");
    GError* rawError = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.constData(), TRUE, &rawError);
    ErrorPtr error(rawError);
    if (!bin) {
        qWarning("zarvi::sound: bad ZARVI_AUDIO_SINK \"%s\": %s", description.constData(),
                 error ? error->message : "unknown error");
        return {};
    }
    gst_object_ref_sink(bin);
    return ElementPtr(bin);
}

// decodebin exposes its pad once it knows the stream: PCM passes straight through, A-law,
// mu-law or ADPCM waves get their decoder.
void linkDecoded(GstElement*, GstPad* pad, gpointer convert) {
    std::unique_ptr<GstPad, ObjectUnref> sinkPad(
        gst_element_get_static_pad(GST_ELEMENT(convert), "sink"));
    if (sinkPad && !gst_pad_is_linked(sinkPad.get())) gst_pad_link(pad, sinkPad.get());
}

// filesrc ! wavparse ! decodebin ! audioconvert ! audioresample ! sink. The path goes into
// the "location" property, never into a parsed description, so no file name can change the
// graph.
ElementPtr buildPipeline(const QString& wavePath) {
    ElementPtr pipeline(gst_pipeline_new("zarvi-sound-loop"));
    if (!pipeline) return {};
    gst_object_ref_sink(pipeline.get());
    ElementPtr source = makeElement("filesrc");
    ElementPtr parser = makeElement("wavparse");
    ElementPtr decoder = makeElement("decodebin");
    ElementPtr convert = makeElement("audioconvert");
    ElementPtr resample = makeElement("audioresample");
    ElementPtr sink = makeSink();
    if (!source || !parser || !decoder || !convert || !resample || !sink) return {};
    g_object_set(source.get(), "location", shell::encodeLocalName(wavePath).constData(), nullptr);

    GstBin* bin = GST_BIN(pipeline.get());
    // gst_bin_add takes its own reference; ours are dropped when the pointers go.
    for (GstElement* element :
         {source.get(), parser.get(), decoder.get(), convert.get(), resample.get(), sink.get()})
        gst_bin_add(bin, element);
    if (!gst_element_link_many(source.get(), parser.get(), decoder.get(), nullptr) ||
        !gst_element_link_many(convert.get(), resample.get(), sink.get(), nullptr))
        return {};
    // The pipeline outlives the signal: audioconvert is one of its children.
    g_signal_connect(decoder.get(), "pad-added", G_CALLBACK(linkDecoded), convert.get());
    return pipeline;
}

// Waits for the pipeline to finish an asynchronous state change (preroll). An error on the
// bus wins over anything the state-change call returned.
bool waitForPreroll(GstElement* pipeline, GstStateChangeReturn change) {
    if (change == GST_STATE_CHANGE_FAILURE) return false;
    BusPtr bus(gst_element_get_bus(pipeline));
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
    ErrorPtr error(rawError);
    qWarning("zarvi::sound: loop stopped: %s", error ? error->message : "unknown error");
    g_free(debug);
}

gboolean onBusMessage(GstBus*, GstMessage* message, gpointer data) {
    const guint generation = GPOINTER_TO_UINT(data);
    if (!current || current->generation != generation) return G_SOURCE_REMOVE;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_SEGMENT_DONE:
        if (!seekToStart(current->pipeline.get(), false)) {
            qWarning("zarvi::sound: cannot seek back to the start; loop stopped");
            current->watchId = 0; // removed by returning G_SOURCE_REMOVE
            current.reset();
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_EOS:
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) logError(message);
        current->watchId = 0;
        current.reset();
        return G_SOURCE_REMOVE;
    default:
        return G_SOURCE_CONTINUE;
    }
}

} // namespace

bool playLoop(const QString& wavePath) {
    purge();
    ensureGstreamer();
    if (wavePath.isEmpty()) return false;

    auto loop = std::make_unique<Loop>();
    loop->pipeline = buildPipeline(wavePath);
    if (!loop->pipeline) return false;
    GstElement* pipeline = loop->pipeline.get();

    if (!waitForPreroll(pipeline, gst_element_set_state(pipeline, GST_STATE_PAUSED))) return false;
    if (!seekToStart(pipeline, true)) return false;
    // The flushing seek makes the pipeline preroll again from the start.
    if (!waitForPreroll(pipeline, gst_element_get_state(pipeline, nullptr, nullptr, 0)))
        return false;

    loop->generation = ++lastGeneration;
    BusPtr bus(gst_element_get_bus(pipeline));
    loop->watchId = gst_bus_add_watch(bus.get(), onBusMessage, GUINT_TO_POINTER(loop->generation));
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
