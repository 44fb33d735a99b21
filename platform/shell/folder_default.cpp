#include "platform/shell/folder_default.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include <glib.h>

#include "platform/glib/handles.h"
#include "platform/shell/xdg_dirs.h"
#include <gio/gio.h>

namespace zarvi::shell {
namespace {

constexpr const char* kDefaultsGroup = "Default Applications";

using KeyFile = glib::GKeyFilePtr;

// The user's mimeapps.list as a key file; an absent file reads as an empty one. Null when the
// file exists but cannot be read or parsed: such a file is never rewritten.
KeyFile loadMimeApps() {
    KeyFile file(g_key_file_new());
    const QByteArray path = QFile::encodeName(userMimeAppsPath());
    if (!QFileInfo::exists(QFile::decodeName(path))) return file;
    GError* error = nullptr;
    const auto flags = GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    if (!g_key_file_load_from_file(file.get(), path.constData(), flags, &error)) {
        g_error_free(error);
        return nullptr;
    }
    return file;
}

// g_key_file_save_to_file writes a temporary file and renames it over the old one.
bool saveMimeApps(GKeyFile* file) {
    const QString path = userMimeAppsPath();
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    GError* error = nullptr;
    if (!g_key_file_save_to_file(file, QFile::encodeName(path).constData(), &error)) {
        g_error_free(error);
        return false;
    }
    return true;
}

// The default as written: "id" or "id;other;" (the first usable one counts).
QString firstId(GKeyFile* file) {
    gchar* raw = g_key_file_get_string(file, kDefaultsGroup, kFolderType, nullptr);
    if (!raw) return {};
    const QString value = QString::fromUtf8(raw);
    g_free(raw);
    for (const QString& id : value.split(';'))
        if (!id.trimmed().isEmpty()) return id.trimmed();
    return {};
}

QString idOf(GAppInfo* info) {
    const char* id = info ? g_app_info_get_id(info) : nullptr;
    return id ? QString::fromUtf8(id) : QString();
}

} // namespace

QString userMimeAppsPath() {
    return xdgConfigHome() + "/mimeapps.list";
}

QString userFolderDefault() {
    KeyFile file = loadMimeApps();
    return file ? firstId(file.get()) : QString();
}

QString currentFolderDefault(const QString& excludedId) {
    glib::GObjectPtr<GAppInfo> def(g_app_info_get_default_for_type(kFolderType, FALSE));
    const QString id = idOf(def.get());
    if (!id.isEmpty() && id != excludedId) return id;
    // GIO may still see an entry of ours that was just removed; the next registered
    // application is then what opens folders.
    GList* all = g_app_info_get_all_for_type(kFolderType);
    QString other;
    for (GList* l = all; l; l = l->next) {
        const QString candidate = idOf(G_APP_INFO(l->data));
        if (other.isEmpty() && !candidate.isEmpty() && candidate != excludedId) other = candidate;
    }
    g_list_free_full(all, g_object_unref);
    return other;
}

PinResult pinFolderDefault(const QString& appId) {
    KeyFile file = loadMimeApps();
    if (!file) return PinResult::Failed;
    if (!firstId(file.get()).isEmpty()) return PinResult::AlreadySet;
    g_key_file_set_string(file.get(), kDefaultsGroup, kFolderType, appId.toUtf8().constData());
    return saveMimeApps(file.get()) ? PinResult::Pinned : PinResult::Failed;
}

bool unpinFolderDefault(const QString& appId) {
    KeyFile file = loadMimeApps();
    if (!file) return false;
    if (appId.isEmpty() || firstId(file.get()) != appId) return true;
    g_key_file_remove_key(file.get(), kDefaultsGroup, kFolderType, nullptr);
    gsize left = 0;
    gchar** keys = g_key_file_get_keys(file.get(), kDefaultsGroup, &left, nullptr);
    g_strfreev(keys);
    if (left == 0) g_key_file_remove_group(file.get(), kDefaultsGroup, nullptr);
    return saveMimeApps(file.get());
}

} // namespace zarvi::shell
