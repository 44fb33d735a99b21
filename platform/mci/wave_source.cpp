#include "platform/mci/wave_source.h"

#include <atomic>
#include <string_view>

#include <gst/gst.h>

#include "platform/mci/gst_handles.h"

namespace zarvi::mci {
namespace {

constexpr std::string_view kScheme = "zarvi-wave";
constexpr std::string_view kFileScheme = "file";

struct WaveSource {
    GstBin parent;
    GstElement* file; // the bin's
    GstPad* output;   // ours until the first buffer adds it to the bin
    gchar* uri;
};

struct WaveSourceClass {
    GstBinClass parent;
};

GstStaticPadTemplate outputTemplate =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_SOMETIMES, GST_STATIC_CAPS_ANY);
GstElementClass* parentClass = nullptr;
std::atomic<bool> registered{false};

WaveSource* self(gpointer object) {
    return static_cast<WaveSource*>(object);
}

// The format event has reached the output by now (it comes before the first buffer), so the
// pad is announced with its caps: raw sound is taken as it is.
GstPadProbeReturn announceOutput(GstPad*, GstPadProbeInfo*, gpointer source) {
    WaveSource* s = self(source);
    gst_element_add_pad(GST_ELEMENT(s), GST_PAD(gst_object_ref(s->output)));
    gst_element_no_more_pads(GST_ELEMENT(s));
    return GST_PAD_PROBE_REMOVE;
}

// Active before it is added, so that the events wavparse sends before its first buffer stay
// on it.
GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED)
        gst_pad_set_active(self(element)->output, TRUE);
    const GstStateChangeReturn result = parentClass->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY)
        gst_pad_set_active(self(element)->output, FALSE);
    return result;
}

void finalize(GObject* object) {
    WaveSource* s = self(object);
    gst_object_unref(s->output);
    g_free(s->uri);
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

void initInstance(GTypeInstance* instance, gpointer) {
    WaveSource* s = self(instance);
    s->uri = nullptr;
    s->file = gst_element_factory_make("filesrc", nullptr);
    GstElement* parse = gst_element_factory_make("wavparse", nullptr);
    for (GstElement* part : {s->file, parse})
        if (part) gst_bin_add(GST_BIN(s), part);
    // The output's target is set once wavparse is in the bin: only then does it link.
    GstPad* parsed = parse ? gst_element_get_static_pad(parse, "src") : nullptr;
    GstPadTemplate* pads = gst_static_pad_template_get(&outputTemplate);
    s->output =
        GST_PAD(gst_object_ref_sink(parsed ? gst_ghost_pad_new_from_template("src", parsed, pads)
                                           : gst_pad_new_from_template(pads, "src")));
    gst_object_unref(pads);
    if (!parsed) return;
    if (s->file) gst_element_link(s->file, parse);
    gst_pad_add_probe(parsed, GST_PAD_PROBE_TYPE_BUFFER, announceOutput, s, nullptr);
    gst_object_unref(parsed);
}

void initClass(gpointer klass, gpointer) {
    parentClass = GST_ELEMENT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    element->change_state = changeState;
    gst_element_class_add_static_pad_template(element, &outputTemplate);
    gst_element_class_set_static_metadata(element, "Zarvi wave source", "Source/File",
                                          "Reads a wave file and parses it", "Zarvi");
}

GstURIType uriType(GType) {
    return GST_URI_SRC;
}

const gchar* const* protocols(GType) {
    static const gchar* const names[] = {kScheme.data(), nullptr};
    return names;
}

gchar* currentUri(GstURIHandler* handler) {
    return g_strdup(self(handler)->uri);
}

gboolean takeUri(GstURIHandler* handler, const gchar* uri, GError** error) {
    WaveSource* s = self(handler);
    GCharPtr path(g_filename_from_uri(fileUriOf(uri).c_str(), nullptr, error));
    if (!path || !s->file) return FALSE;
    g_object_set(s->file, "location", path.get(), nullptr);
    g_free(s->uri);
    s->uri = g_strdup(uri);
    return TRUE;
}

void initUriHandler(gpointer iface, gpointer) {
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = uriType;
    handler->get_protocols = protocols;
    handler->get_uri = currentUri;
    handler->set_uri = takeUri;
}

GType waveSourceType() {
    static const GType type = [] {
        const GTypeInfo info{
            sizeof(WaveSourceClass), nullptr, nullptr,      initClass, nullptr, nullptr,
            sizeof(WaveSource),      0,       initInstance, nullptr};
        const GType t =
            g_type_register_static(GST_TYPE_BIN, "ZarviWaveSource", &info, GTypeFlags(0));
        const GInterfaceInfo uri{initUriHandler, nullptr, nullptr};
        g_type_add_interface_static(t, GST_TYPE_URI_HANDLER, &uri);
        return t;
    }();
    return type;
}

gboolean registerElement(GstPlugin* plugin) {
    return gst_element_register(plugin, "zarviwavesrc", GST_RANK_PRIMARY, waveSourceType());
}

bool installed(const char* factory) {
    GstElementFactory* found = gst_element_factory_find(factory);
    if (found) gst_object_unref(found);
    return found != nullptr;
}

} // namespace

bool registerWaveSource() {
    static const bool done = [] {
        const bool ok =
            installed("filesrc") && installed("wavparse") &&
            gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "zarviwave",
                                       "Waves whose header Zarvi has read", registerElement, "1.0",
                                       "GPL", "zarvi", "Zarvi", "https://zarvi.example.org/");
        registered = ok;
        return ok;
    }();
    return done;
}

std::string waveSourceUri(const std::string& fileUri) {
    if (!registered || fileUri.rfind("file://", 0) != 0) return fileUri;
    return std::string(kScheme) + fileUri.substr(kFileScheme.size());
}

std::string fileUriOf(const std::string& uri) {
    for (const std::string_view prefix : {kScheme, std::string_view("pushfile")})
        if (uri.size() > prefix.size() && uri.compare(0, prefix.size(), prefix) == 0 &&
            uri.compare(prefix.size(), 3, "://") == 0)
            return std::string(kFileScheme) + uri.substr(prefix.size());
    return uri;
}

} // namespace zarvi::mci
